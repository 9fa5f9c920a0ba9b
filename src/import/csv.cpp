/*
 * Turns the bytes of a CSV bank statement into dated amounts with their labels. LitCsv cuts the
 * text with each possible separator through Decoupe, keeps the one giving the most regular table,
 * then looks for a header and settles which column holds what. With the columns known, each record
 * becomes an operation or joins the refused lines with its line number and a reason, so one bad
 * line does not stop the import. With the columns unknown, it returns early with what is needed to
 * choose them.
 */
#include "import/csv.h"

#include "import/normalise.h"

#include <algorithm>
#include <map>

namespace {

struct Enregistrement
{
    // The line of the file where the record starts, counted from 1. A quoted field may carry the
    // record over several lines.
    int ligne = 0;
    std::vector<std::string> champs; // raw bytes, quotes removed
};

// Splits the text into records; a quoted field may hold separators, doubled quotes and line
// ends. A quote left open at the end throws with its line.
std::vector<Enregistrement> Decoupe(std::string_view t, char sep)
{
    std::vector<Enregistrement> r;
    int ligne = 1;
    std::size_t i = 0;
    while (i < t.size()) {
        Enregistrement e;
        e.ligne = ligne;
        std::string champ;
        bool fin = false;
        while (!fin) {
            // A quote opens a quoted field only as its first character; further in, it is kept as
            // ordinary text.
            if (i < t.size() && t[i] == '"' &&
                std::all_of(champ.begin(), champ.end(), [](char c) { return c == ' '; })) {
                champ.clear();
                const int debut = ligne;
                ++i;
                while (true) {
                    // The error names the line where the quote was opened, since the end of the
                    // text says nothing about where the trouble began.
                    if (i >= t.size())
                        throw ErreurReleve(AvecLigne(debut,
                                                     "un guillemet n'est jamais ferm\xE9 : le fichier est "
                                                     "peut-\xEAtre tronqu\xE9."));
                    if (t[i] == '"') {
                        // Two quotes in a row stand for one: "a ""b""" is read as a "b".
                        if (i + 1 < t.size() && t[i + 1] == '"') {
                            champ += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // CR LF is counted once, at its LF; a CR alone counts as a line end too. The
                    // line ends themselves stay in the field.
                    if (t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n')))
                        ++ligne;
                    champ += t[i++];
                }
            }
            // Reads a plain field, and also any text between a closing quote and the next
            // separator, which is added to the quoted part.
            while (i < t.size() && t[i] != sep && t[i] != '\r' && t[i] != '\n')
                champ += t[i++];
            e.champs.push_back(std::move(champ));
            champ.clear();
            if (i >= t.size()) {
                fin = true;
            } else if (t[i] == sep) {
                // The loop goes on after a separator, so a line ending with one yields a last,
                // empty field: "a;" has two.
                ++i;
            } else {
                if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
                    ++i;
                ++i;
                ++ligne;
                fin = true;
            }
        }
        r.push_back(std::move(e));
    }
    return r;
}

bool Vide(const Enregistrement& e)
{
    // A blank line is a record with one empty field, and a line of separators alone has several;
    // both count as empty.
    return std::all_of(e.champs.begin(), e.champs.end(),
                       [](const std::string& c) { return c.find_first_not_of(" \t") == std::string::npos; });
}

// The number of fields most records have, and how many have it.
std::pair<int, int> Mode(const std::vector<Enregistrement>& r)
{
    std::map<int, int> n;
    for (const auto& e : r)
        if (!Vide(e))
            ++n[static_cast<int>(e.champs.size())];
    std::pair<int, int> best{0, 0};
    // Widths below 2 are no table. The map is read in ascending order, so a tie goes to the wider
    // one: three records of 2 fields and three of 5 give {5, 3}. With no usable width the result
    // stays {0, 0}.
    for (const auto& [champs, fois] : n)
        if (champs >= 2 && fois >= best.second)
            best = {champs, fois};
    return best;
}

bool Contient(const std::string& n, std::string_view mot)
{
    for (const auto m : Mots(n))
        if (m == mot)
            return true;
    return false;
}

// Columns from the header's texts, normalised.
ColonnesCsv Reconnait(const std::vector<std::string>& titres)
{
    ColonnesCsv c;
    auto premier = [&](auto&& test) {
        for (std::size_t i = 0; i < titres.size(); ++i)
            if (test(titres[i]))
                return static_cast<int>(i);
        return -1;
    };
    // The value date is taken just when there is no other: with "DATE VALEUR" before "DATE
    // OPERATION", the second column is chosen.
    c.date = premier([](const std::string& t) { return Contient(t, "DATE") && !Contient(t, "VALEUR"); });
    if (c.date < 0)
        c.date = premier([](const std::string& t) { return Contient(t, "DATE"); });
    c.debit = premier([](const std::string& t) {
        return Contient(t, "DEBIT") || Contient(t, "DEPENSE") || Contient(t, "DEPENSES");
    });
    c.credit = premier([](const std::string& t) {
        return Contient(t, "CREDIT") || Contient(t, "RECETTE") || Contient(t, "RECETTES");
    });
    // LitCsv adds the signed amount to credit minus debit, so taking a total column beside these
    // would count the money twice.
    if (c.debit < 0 && c.credit < 0)
        c.montant =
            premier([](const std::string& t) { return Contient(t, "MONTANT") || Contient(t, "SOMME"); });
    // The order of these words decides, not that of the columns: "LIBELLE" wins over an
    // "OPERATION" placed before it. A title with "DATE" is passed over, so "DATE OPERATION" is not
    // taken for the label.
    for (std::string_view mot : {"LIBELLE", "DESCRIPTION", "INTITULE", "DETAIL", "DETAILS", "NATURE",
                                 "OPERATION", "BENEFICIAIRE", "TIERS"}) {
        c.libelle = premier([&](const std::string& t) { return Contient(t, mot) && !Contient(t, "DATE"); });
        if (c.libelle >= 0)
            break;
    }
    return c;
}

// Reads at most maxChiffres digits and moves i past them; -1 means there was none. A digit beyond
// the limit is left for the caller, who refuses it as a separator.
int Nombre(std::string_view t, std::size_t& i, int maxChiffres)
{
    int v = 0, n = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && n < maxChiffres) {
        v = v * 10 + (t[i++] - '0');
        ++n;
    }
    return n == 0 ? -1 : v;
}

} // namespace

bool LitDateReleve(std::string_view texte, Date& date, std::string& message)
{
    const auto debut = texte.find_first_not_of(' ');
    const auto fin = texte.find_last_not_of(' ');
    const std::string_view t =
        debut == std::string_view::npos ? std::string_view() : texte.substr(debut, fin - debut + 1);
    // Set before parsing so that each early return carries it. It stays set on success too, so the
    // returned value alone tells the outcome.
    message = "date illisible \xAB " + std::string(t.substr(0, 40)) + " \xBB";
    std::size_t i = 0;
    const int a = Nombre(t, i, 4);
    if (a < 0 || i >= t.size())
        return false;
    const char sep = t[i];
    if (sep != '/' && sep != '-' && sep != '.')
        return false;
    // The length of the first number tells the order: four digits put the year first.
    const std::size_t longueurA = i;
    ++i;
    const int b = Nombre(t, i, 2);
    if (b < 0 || i >= t.size() || t[i] != sep)
        return false;
    ++i;
    const std::size_t debutC = i;
    const int c = Nombre(t, i, 4);
    // A time after the date ("05/03/2024 10:12") is left out.
    if (c < 0 || (i < t.size() && t[i] != ' ' && t[i] != 'T'))
        return false;
    const std::size_t longueurC = i - debutC;
    int jour, mois, annee;
    // "2024-03-05" starts with four digits and is read year first. "05/03/24" is read day first,
    // and 24 is below 70, so the year is 2024; "05/03/85" gives 1985.
    if (longueurA == 4) {
        annee = a, mois = b, jour = c;
        if (longueurC > 2)
            return false;
    } else {
        if (longueurA > 2 || (longueurC != 4 && longueurC != 2))
            return false;
        jour = a, mois = b, annee = longueurC == 2 ? (c < 70 ? 2000 + c : 1900 + c) : c;
    }
    if (!DateExiste(annee, mois, jour)) {
        message = "date impossible \xAB " + std::string(t.substr(0, 40)) + " \xBB";
        return false;
    }
    date = {annee, mois, jour};
    return true;
}

LectureCsv LitCsv(std::string_view octets, const MemoireImport& memoire, const ColonnesCsv* choisies)
{
    VerifieContenu(octets);
    LectureCsv l;
    l.releve.format = "CSV";
    const Encodage enc = DetecteEncodage(octets);
    const std::string_view texte = octets.substr(enc.debut);

    // The separator that gives the most records of one width.
    std::vector<Enregistrement> enregistrements;
    // Below any possible count, so it also tells afterwards that no separator gave a table.
    int meilleur = -1;
    std::string erreur;
    for (char sep : {';', ',', '\t'}) {
        std::vector<Enregistrement> r;
        try {
            r = Decoupe(texte, sep);
        } catch (const ErreurReleve& e) {
            // A separator may fail on a quote that another reads as plain text. The first error is
            // kept and thrown only if no separator works.
            if (erreur.empty())
                erreur = e.what();
            continue;
        }
        const auto [largeur, fois] = Mode(r);
        // A tie keeps the earlier separator. Lines such as "05/03/2024;Loyer;-650,00" also split
        // in two at the decimal comma, on just as many lines, but ";" was tried first.
        if (largeur >= 2 && fois > meilleur) {
            meilleur = fois;
            l.separateur = sep;
            enregistrements = std::move(r);
        }
    }
    if (meilleur < 0)
        throw ErreurReleve(!erreur.empty() ? erreur
                                           : std::string("Ce fichier n'a pas de colonnes : ce n'est pas un "
                                                         "relev\xE9 au format CSV."));
    const int largeur = Mode(enregistrements).first;
    l.nbColonnes = largeur;

    auto texte1252 = [&](const std::string& champ, bool& approche) {
        return Texte1252(champ, enc.utf8, approche);
    };

    // The header: the first record of the table's width that names a date column.
    std::size_t premier = enregistrements.size();
    std::size_t entete = enregistrements.size();
    for (std::size_t k = 0; k < enregistrements.size(); ++k) {
        const auto& e = enregistrements[k];
        // Lines of another width, such as an account name above the table, cannot be the header.
        if (static_cast<int>(e.champs.size()) != largeur)
            continue;
        if (premier == enregistrements.size())
            premier = k;
        std::vector<std::string> n;
        bool approche = false;
        for (const auto& c : e.champs)
            n.push_back(NormaliseLibelle(texte1252(c, approche)));
        if (Reconnait(n).date >= 0) {
            entete = k;
            break;
        }
        Date d;
        std::string m;
        if (std::any_of(e.champs.begin(), e.champs.end(),
                        [&](const std::string& c) { return LitDateReleve(c, d, m); }))
            break; // the table started without a header
    }
    std::size_t debutDonnees = premier;
    ColonnesCsv trouvees;
    if (entete < enregistrements.size()) {
        std::vector<std::string> n;
        bool approche = false;
        // The titles are joined with ";" whatever the file's separator, so the same titles find
        // the same remembered columns.
        for (const auto& c : enregistrements[entete].champs) {
            l.titres.push_back(texte1252(c, approche));
            n.push_back(NormaliseLibelle(l.titres.back()));
            l.entete += (l.entete.empty() ? "" : ";") + n.back();
        }
        trouvees = Reconnait(n);
        debutDonnees = entete + 1;
    } else {
        // Without titles the width alone makes the key, so all such files of one width share a
        // remembered choice.
        l.entete = "sans en-t\xEAte, " + std::to_string(largeur) + " colonnes";
    }
    // An explicit choice comes before the remembered columns, and these before what the header
    // suggests.
    if (choisies)
        l.colonnes = *choisies;
    else if (const ColonnesCsv* memo = memoire.Colonnes(l.entete))
        l.colonnes = *memo;
    else
        l.colonnes = trouvees;
    // Chosen or remembered columns may lie beyond this table's width and would be read out of
    // bounds below. A negative index passes here, as it marks a column that is not there.
    auto dans = [&](int c) { return c < largeur; };
    l.connues = l.colonnes.Complet() && dans(l.colonnes.date) && dans(l.colonnes.libelle) &&
                dans(l.colonnes.montant) && dans(l.colonnes.debit) && dans(l.colonnes.credit);
    if (!l.connues)
        return l;

    for (std::size_t k = debutDonnees; k < enregistrements.size(); ++k) {
        const auto& e = enregistrements[k];
        if (Vide(e))
            continue;
        // Reading such a record by position could take a label for an amount, for instance when a
        // label holds an unquoted separator.
        if (static_cast<int>(e.champs.size()) != largeur) {
            l.releve.refusees.push_back(
                {e.ligne, std::to_string(e.champs.size()) + " champs au lieu de " + std::to_string(largeur)});
            continue;
        }
        Operation op;
        op.ligne = e.ligne;
        std::string message;
        if (!LitDateReleve(e.champs[static_cast<std::size_t>(l.colonnes.date)], op.date, message)) {
            l.releve.refusees.push_back({e.ligne, message});
            continue;
        }
        // An absent column or a blank cell is no error and leaves v unset; false is kept for text
        // that is not an amount.
        auto montant = [&](int col, std::optional<std::int64_t>& v) {
            if (col < 0)
                return true;
            const std::string& c = e.champs[static_cast<std::size_t>(col)];
            if (c.find_first_not_of(" ") == std::string::npos)
                return true;
            v = LitCentimes(c);
            if (!v) {
                bool a = false;
                message = "montant illisible \xAB " + texte1252(c, a).substr(0, 40) + " \xBB";
                return false;
            }
            return true;
        };
        // With a debit column, "650,00" and "-650,00" both come out as -65000, while a single
        // signed column keeps its own sign.
        std::optional<std::int64_t> signe, debit, credit;
        if (!montant(l.colonnes.montant, signe) || !montant(l.colonnes.debit, debit) ||
            !montant(l.colonnes.credit, credit)) {
            l.releve.refusees.push_back({e.ligne, message});
            continue;
        }
        if (!signe && !debit && !credit) {
            l.releve.refusees.push_back({e.ligne, "montant absent"});
            continue;
        }
        // A debit column may hold its amounts with or without a minus sign.
        op.centimes = signe.value_or(0) + (credit ? (*credit < 0 ? -*credit : *credit) : 0) -
                      (debit ? (*debit < 0 ? -*debit : *debit) : 0);
        op.libelle = texte1252(e.champs[static_cast<std::size_t>(l.colonnes.libelle)], op.approche);
        l.releve.operations.push_back(std::move(op));
    }
    return l;
}
