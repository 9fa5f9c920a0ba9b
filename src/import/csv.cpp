#include "import/csv.h"

#include "import/normalise.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>

namespace {

struct Enregistrement
{
    // The line of the file where the record starts, counted from 1. A quoted field may carry the
    // record over several lines.
    int ligne = 0;
    std::vector<std::string> champs; // raw bytes, quotes removed
};

// Splits the text into records, one at a time; a quoted field may hold separators, doubled
// quotes and line ends. A quote left open at the end throws with its line.
class Decoupeur
{
public:
    Decoupeur(std::string_view t, char sep) : t_(t), sep_(sep) {}
    bool Suivant(Enregistrement& e)
    {
        if (i_ >= t_.size())
            return false;
        e.ligne = ligne_;
        e.champs.clear();
        std::string champ;
        bool fin = false;
        while (!fin) {
            if (i_ < t_.size() && t_[i_] == '"' &&
                std::all_of(champ.begin(), champ.end(), [](char c) { return c == ' '; })) {
                champ.clear();
                const int debut = ligne_;
                ++i_;
                while (true) {
                    if (i_ >= t_.size())
                        throw ErreurReleve(AvecLigne(debut,
                                                     "un guillemet n'est jamais ferm\xE9 : le fichier est "
                                                     "peut-\xEAtre tronqu\xE9."));
                    if (t_[i_] == '"') {
                        if (i_ + 1 < t_.size() && t_[i_ + 1] == '"') {
                            champ += '"';
                            i_ += 2;
                            continue;
                        }
                        ++i_;
                        break;
                    }
                    if (t_[i_] == '\n' || (t_[i_] == '\r' && (i_ + 1 >= t_.size() || t_[i_ + 1] != '\n')))
                        ++ligne_;
                    champ += t_[i_++];
                }
            }
            // The rest of the field at once.
            const std::size_t debut = i_;
            while (i_ < t_.size() && t_[i_] != sep_ && t_[i_] != '\r' && t_[i_] != '\n')
                ++i_;
            champ.append(t_.substr(debut, i_ - debut));
            e.champs.push_back(std::move(champ));
            champ.clear();
            if (i_ >= t_.size()) {
                fin = true;
            } else if (t_[i_] == sep_) {
                ++i_;
            } else {
                if (t_[i_] == '\r' && i_ + 1 < t_.size() && t_[i_ + 1] == '\n')
                    ++i_;
                ++i_;
                ++ligne_;
                fin = true;
            }
        }
        return true;
    }

private:
    std::string_view t_;
    char sep_;
    std::size_t i_ = 0;
    int ligne_ = 1;
};

std::vector<Enregistrement> Decoupe(std::string_view t, char sep)
{
    std::vector<Enregistrement> r;
    Decoupeur d(t, sep);
    Enregistrement e;
    while (d.Suivant(e))
        r.push_back(std::move(e));
    return r;
}

bool Vide(const Enregistrement& e)
{
    // A blank line is a record with one empty field, and a line of separators alone has several;
    // both count as empty.
    return std::all_of(e.champs.begin(), e.champs.end(),
                       [](const std::string& c) { return c.find_first_not_of(" \t") == std::string::npos; });
}

bool Contient(const std::string& n, std::string_view mot)
{
    for (const auto m : Mots(n))
        if (m == mot)
            return true;
    return false;
}

bool ContientUn(const std::string& n, std::initializer_list<std::string_view> mots)
{
    for (const auto m : Mots(n))
        for (const auto mot : mots)
            if (m == mot)
                return true;
    return false;
}

// Columns from the header's texts, normalised: the titles French banks write, and the English
// ones of the online banks.
ColonnesCsv Reconnait(const std::vector<std::string>& titres)
{
    ColonnesCsv c;
    auto premier = [&](auto&& test) {
        for (std::size_t i = 0; i < titres.size(); ++i)
            if (test(titres[i]))
                return static_cast<int>(i);
        return -1;
    };
    // The day of the operation, not its value date.
    c.date = premier([](const std::string& t) {
        return Contient(t, "DATE") && !ContientUn(t, {"VALEUR", "VAL", "VALUE", "VALUTA"});
    });
    if (c.date < 0)
        c.date = premier([](const std::string& t) { return Contient(t, "DATE"); });
    c.debit = premier([](const std::string& t) {
        return ContientUn(
            t, {"DEBIT", "DEBITS", "DEPENSE", "DEPENSES", "WITHDRAWAL", "WITHDRAWALS", "SORTIE", "SORTIES"});
    });
    c.credit = premier([](const std::string& t) {
        return ContientUn(
            t, {"CREDIT", "CREDITS", "RECETTE", "RECETTES", "DEPOSIT", "DEPOSITS", "ENTREE", "ENTREES"});
    });
    if (c.debit < 0 && c.credit < 0)
        c.montant = premier([](const std::string& t) {
            // The amount in euros, not its counterpart in francs or in the card's currency.
            return ContientUn(t, {"MONTANT", "SOMME", "AMOUNT"}) &&
                   !ContientUn(t, {"FRANCS", "FRF", "FOREIGN", "ETRANGERE", "ORIGINE"});
        });
    // The full description before a short one.
    const auto libelle = [&](std::initializer_list<std::string_view> mots) {
        int r = premier([&](const std::string& t) {
            return ContientUn(t, mots) && !Contient(t, "DATE") && !ContientUn(t, {"COURT", "SIMPLIFIE"});
        });
        if (r < 0)
            r = premier([&](const std::string& t) { return ContientUn(t, mots) && !Contient(t, "DATE"); });
        return r;
    };
    for (const auto mots : {std::initializer_list<std::string_view>{"LIBELLE", "LABEL", "DESCRIPTION"},
                            {"INTITULE", "BENEFICIAIRE", "PAYEE", "PARTNER", "TIERS"},
                            {"DETAIL", "DETAILS", "NATURE", "MEMO", "NARRATIVE"}}) {
        c.libelle = libelle(mots);
        if (c.libelle >= 0)
            break;
    }
    if (c.libelle < 0)
        c.libelle = premier([](const std::string& t) {
            return Contient(t, "OPERATION") && !ContientUn(t, {"DATE", "TYPE", "NUMERO", "MONTANT", "N"});
        });
    return c;
}

// The bank's own categories: a sub-category before its category ("Sous categorie" of Caisse
// d'Epargne), a category before its parent ("categoryParent" of Boursorama).
std::vector<int> ColonnesDesPostes(const std::vector<std::string>& titres)
{
    std::vector<int> r;
    for (const std::string_view rang : {"SOUS", "", "PARENT"})
        for (std::size_t i = 0; i < titres.size(); ++i) {
            const std::string& t = titres[i];
            if (!ContientUn(t, {"CATEGORIE", "CATEGORY", "CATEGORIES"}))
                continue;
            const bool sous = ContientUn(t, {"SOUS", "SUB"}), parent = ContientUn(t, {"PARENT", "MERE"});
            if (rang == "SOUS" ? sous : rang == "PARENT" ? parent && !sous : !sous && !parent)
                r.push_back(static_cast<int>(i));
        }
    return r;
}

// A header's title as it is compared: "dateOp" gives "DATE OP".
std::string Titre(const std::string& titre)
{
    std::string t;
    for (std::size_t i = 0; i < titre.size(); ++i) {
        if (i > 0 && titre[i] >= 'A' && titre[i] <= 'Z' && titre[i - 1] >= 'a' && titre[i - 1] <= 'z')
            t += ' ';
        t += titre[i];
    }
    return NormaliseLibelle(t);
}

bool EstDate(const std::string& champ)
{
    // Most fields are told apart by their first character, without the reader's message.
    const auto debut = champ.find_first_not_of(' ');
    if (debut == std::string::npos || champ.size() > 40 || champ[debut] < '0' || champ[debut] > '9')
        return false;
    Date d;
    std::string m;
    return LitDateReleve(champ, d, m);
}

bool EstMontant(const std::string& champ)
{
    return champ.find_first_not_of(" ") != std::string::npos && champ.size() <= 40 && LitCentimes(champ);
}

// "Solde", "SOLDE AU 31/03/2024", "Nouveau solde": a balance line, not an operation.
bool EstSolde(std::string_view normalise)
{
    return normalise == "SOLDE" || normalise.starts_with("SOLDE ") || normalise.starts_with("ANCIEN SOLDE") ||
           normalise.starts_with("NOUVEAU SOLDE");
}

// The table a split holds: its width, and how many of its rows have a date and an amount in
// constant columns. A decimal comma taken for a separator leaves neither.
struct Forme
{
    int largeur = 0, fois = 0, score = 0, colDate = -1;
};

Forme Examine(const std::vector<Enregistrement>& r)
{
    // The first rows are enough to tell a table; a 30 MB file is not read three times over.
    constexpr std::size_t Echantillon = 2000;
    std::map<int, std::vector<std::size_t>> parLargeur;
    std::size_t vus = 0;
    for (std::size_t k = 0; k < r.size() && vus < Echantillon; ++k)
        if (!Vide(r[k]) && r[k].champs.size() >= 2) {
            parLargeur[static_cast<int>(r[k].champs.size())].push_back(k);
            ++vus;
        }
    Forme meilleure;
    for (const auto& [largeur, rangs] : parLargeur) {
        Forme f;
        f.largeur = largeur;
        f.fois = static_cast<int>(rangs.size());
        std::vector<int> dates(static_cast<std::size_t>(largeur));
        std::vector<std::vector<char>> estDate(rangs.size());
        for (std::size_t i = 0; i < rangs.size(); ++i) {
            estDate[i].resize(static_cast<std::size_t>(largeur));
            for (int c = 0; c < largeur; ++c)
                if (EstDate(r[rangs[i]].champs[static_cast<std::size_t>(c)])) {
                    estDate[i][static_cast<std::size_t>(c)] = 1;
                    ++dates[static_cast<std::size_t>(c)];
                }
        }
        f.colDate = static_cast<int>(std::max_element(dates.begin(), dates.end()) - dates.begin());
        if (dates[static_cast<std::size_t>(f.colDate)] > 0)
            for (std::size_t i = 0; i < rangs.size(); ++i) {
                if (!estDate[i][static_cast<std::size_t>(f.colDate)])
                    continue;
                const auto& champs = r[rangs[i]].champs;
                for (int c = 0; c < largeur; ++c)
                    if (c != f.colDate && !estDate[i][static_cast<std::size_t>(c)] &&
                        EstMontant(champs[static_cast<std::size_t>(c)])) {
                        ++f.score;
                        break;
                    }
            }
        if (f.score > meilleure.score || (f.score == meilleure.score && f.fois >= meilleure.fois))
            meilleure = f;
    }
    return meilleure;
}

// The columns of a table without a header, when its rows point to them: dates in one column,
// amounts in nine rows of ten of another, and the longest texts for the description. `sures`
// when nothing is in doubt: every row has its date and its amount, and no other column holds
// amounts.
ColonnesCsv Devine(const std::vector<Enregistrement>& r, std::size_t debut, int largeur, int colDate,
                   bool& sures)
{
    sures = false;
    std::vector<int> montants(static_cast<std::size_t>(largeur));
    std::vector<std::size_t> textes(static_cast<std::size_t>(largeur));
    int lignes = 0, sansDate = 0;
    for (std::size_t k = debut; k < r.size() && lignes < 2000; ++k) {
        const auto& e = r[k];
        if (static_cast<int>(e.champs.size()) != largeur)
            continue;
        if (!EstDate(e.champs[static_cast<std::size_t>(colDate)])) {
            sansDate += !Vide(e);
            continue;
        }
        ++lignes;
        for (int c = 0; c < largeur; ++c) {
            const auto& champ = e.champs[static_cast<std::size_t>(c)];
            if (c == colDate)
                continue;
            if (EstMontant(champ))
                ++montants[static_cast<std::size_t>(c)];
            else if (!EstDate(champ))
                textes[static_cast<std::size_t>(c)] += champ.size();
        }
    }
    ColonnesCsv d;
    const auto m = std::max_element(montants.begin(), montants.end());
    if (lignes == 0 || *m * 10 < lignes * 9)
        return d;
    const int colMontant = static_cast<int>(m - montants.begin());
    textes[static_cast<std::size_t>(colMontant)] = 0;
    const auto t = std::max_element(textes.begin(), textes.end());
    if (*t == 0)
        return d;
    d.date = colDate;
    d.montant = colMontant;
    d.libelle = static_cast<int>(t - textes.begin());
    sures = lignes >= 2 && sansDate == 0 && *m == lignes &&
            std::count_if(montants.begin(), montants.end(), [&](int n) { return n * 10 >= lignes * 9; }) == 1;
    return d;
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

    // The separator, and the table's width, whose rows then hold dates and amounts in constant
    // columns; the most rows of one width only when no split gives such rows.
    std::vector<Enregistrement> enregistrements;
    Forme forme;
    bool trouve = false;
    std::string erreur;
    // Each separator is tried on the first megabyte, cut at a line end (the whole text when a
    // quote is still open there); the text is split whole once, with the one chosen.
    std::string_view debut = texte;
    if (const auto fin = texte.find('\n', 1u << 20); fin != std::string_view::npos)
        debut = texte.substr(0, fin + 1);
    bool entier = false;
    for (char sep : {';', ',', '\t'}) {
        std::vector<Enregistrement> r;
        bool tout = debut.size() == texte.size();
        try {
            try {
                r = Decoupe(debut, sep);
            } catch (const ErreurReleve&) {
                if (tout)
                    throw;
                tout = true;
                r = Decoupe(texte, sep);
            }
        } catch (const ErreurReleve& e) {
            if (erreur.empty())
                erreur = e.what();
            continue;
        }
        const Forme f = Examine(r);
        if (f.largeur >= 2 &&
            (!trouve || f.score > forme.score || (f.score == forme.score && f.fois > forme.fois))) {
            trouve = true;
            forme = f;
            l.separateur = sep;
            enregistrements = std::move(r);
            entier = tout;
        }
    }
    const std::string inconnu = "Ce fichier est d'un format inconnu : ni un relev\xE9 OFX ou QIF, ni un "
                                "tableau de dates et de montants.";
    if (!trouve)
        throw ErreurReleve(!erreur.empty() ? erreur : inconnu);
    const int largeur = forme.largeur;
    l.nbColonnes = largeur;

    auto texte1252 = [&](const std::string& champ, bool& approche) {
        return Texte1252(champ, enc.utf8, approche);
    };
    auto titres = [&](const Enregistrement& e) {
        std::vector<std::string> n;
        bool approche = false;
        for (const auto& c : e.champs)
            n.push_back(Titre(texte1252(c, approche)));
        return n;
    };
    auto sansDate = [](const Enregistrement& e) {
        return std::none_of(e.champs.begin(), e.champs.end(), EstDate);
    };

    // The header: a row of the table's width, without a date, naming the date, the description
    // and the amount; lines before it (an account number, a period, a balance) are left out.
    std::size_t entete = enregistrements.size();
    for (std::size_t k = 0, vus = 0; k < enregistrements.size() && vus < 50; ++k) {
        const auto& e = enregistrements[k];
        if (static_cast<int>(e.champs.size()) != largeur)
            continue;
        ++vus;
        if (sansDate(e) && Reconnait(titres(e)).Complet()) {
            entete = k;
            break;
        }
    }
    // Else a header naming only some of them, before the first row with a date: the user
    // completes it.
    if (entete == enregistrements.size())
        for (std::size_t k = 0; k < enregistrements.size(); ++k) {
            const auto& e = enregistrements[k];
            if (static_cast<int>(e.champs.size()) != largeur)
                continue;
            if (!sansDate(e))
                break;
            if (Reconnait(titres(e)).date >= 0) {
                entete = k;
                break;
            }
        }
    std::size_t debutDonnees = enregistrements.size();
    ColonnesCsv trouvees;
    if (entete < enregistrements.size()) {
        bool approche = false;
        std::vector<std::string> n;
        for (const auto& c : enregistrements[entete].champs) {
            l.titres.push_back(texte1252(c, approche));
            n.push_back(Titre(l.titres.back()));
            if (!l.entete.empty())
                l.entete += ';';
            l.entete += NormaliseLibelle(l.titres.back());
        }
        trouvees = Reconnait(n);
        l.colonnesPostes = ColonnesDesPostes(n);
        debutDonnees = entete + 1;
    } else {
        // A split that failed on an open quote would have been the table: say so, not less.
        if (forme.score == 0)
            throw ErreurReleve(!erreur.empty() ? erreur : inconnu);
        l.entete = "sans en-t\xEAte, " + std::to_string(largeur) + " colonnes";
        // The table starts at its first row with a date.
        for (std::size_t k = 0; k < enregistrements.size(); ++k) {
            const auto& e = enregistrements[k];
            if (static_cast<int>(e.champs.size()) == largeur &&
                EstDate(e.champs[static_cast<std::size_t>(forme.colDate)])) {
                debutDonnees = k;
                break;
            }
        }
        l.devinees = Devine(enregistrements, debutDonnees, largeur, forme.colDate, l.devineesSures);
    }
    if (choisies)
        l.colonnes = *choisies;
    else if (const ColonnesCsv* memo = memoire.Colonnes(l.entete))
        l.colonnes = *memo;
    else if (l.devineesSures)
        l.colonnes = l.devinees;
    else
        l.colonnes = trouvees;
    auto dans = [&](int c) { return c < largeur; };
    l.connues = l.colonnes.Complet() && dans(l.colonnes.date) && dans(l.colonnes.libelle) &&
                dans(l.colonnes.montant) && dans(l.colonnes.debit) && dans(l.colonnes.credit);
    if (!l.connues)
        return l;

    auto lit = [&](const Enregistrement& e) {
        if (Vide(e))
            return;
        if (static_cast<int>(e.champs.size()) != largeur) {
            l.releve.refusees.push_back(
                {e.ligne, std::to_string(e.champs.size()) + " champs au lieu de " + std::to_string(largeur)});
            return;
        }
        // A balance line, at the start or at the end of the table, is not an operation.
        auto solde = [](const std::string& c) {
            // "Solde", "Ancien solde", "Nouveau solde": told apart by their first letter first.
            const auto p = c.find_first_not_of(' ');
            if (p == std::string::npos || c.size() >= 80 || !std::strchr("SsAaNn", c[p]))
                return false;
            return EstSolde(NormaliseLibelle(c));
        };
        const std::string& libelle = e.champs[static_cast<std::size_t>(l.colonnes.libelle)];
        if (solde(libelle) || solde(e.champs[static_cast<std::size_t>(l.colonnes.date)]) ||
            (libelle.find_first_not_of(' ') == std::string::npos &&
             std::any_of(e.champs.begin(), e.champs.end(), solde)))
            return;
        Operation op;
        op.ligne = e.ligne;
        std::string message;
        if (!LitDateReleve(e.champs[static_cast<std::size_t>(l.colonnes.date)], op.date, message)) {
            l.releve.refusees.push_back({e.ligne, message});
            return;
        }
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
        std::optional<std::int64_t> signe, debit, credit;
        if (!montant(l.colonnes.montant, signe) || !montant(l.colonnes.debit, debit) ||
            !montant(l.colonnes.credit, credit)) {
            l.releve.refusees.push_back({e.ligne, message});
            return;
        }
        if (!signe && !debit && !credit) {
            l.releve.refusees.push_back({e.ligne, "montant absent"});
            return;
        }
        // A debit column may hold its amounts with or without a minus sign.
        op.centimes = signe.value_or(0) + (credit ? (*credit < 0 ? -*credit : *credit) : 0) -
                      (debit ? (*debit < 0 ? -*debit : *debit) : 0);
        // A description written over two lines, or padded to a width, keeps one space between words.
        op.libelle = texte1252(e.champs[static_cast<std::size_t>(l.colonnes.libelle)], op.approche);
        op.libelle.erase(std::unique(op.libelle.begin(), op.libelle.end(),
                                     [](char a, char b) { return a == ' ' && b == ' '; }),
                         op.libelle.end());
        for (const int c : l.colonnesPostes)
            if (c < largeur) {
                bool a = false;
                const std::string poste = texte1252(e.champs[static_cast<std::size_t>(c)], a);
                if (poste.empty() || poste.size() > 80)
                    continue;
                if (!op.posteFichier.empty())
                    op.posteFichier += '\t';
                op.posteFichier += poste;
            }
        l.releve.operations.push_back(std::move(op));
    };
    if (entier) {
        for (std::size_t k = debutDonnees; k < enregistrements.size(); ++k)
            lit(enregistrements[k]);
        return l;
    }
    // The rows were told from the first megabyte: the whole text is read row by row, no table of
    // all its fields beside it.
    int apres = 0;
    if (debutDonnees < enregistrements.size())
        apres = enregistrements[debutDonnees].ligne - 1;
    else if (debutDonnees > 0)
        apres = enregistrements[debutDonnees - 1].ligne;
    enregistrements = std::vector<Enregistrement>();
    Decoupeur d(texte, l.separateur);
    Enregistrement e;
    while (d.Suivant(e))
        if (e.ligne > apres)
            lit(e);
    return l;
}
