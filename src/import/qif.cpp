#include "import/qif.h"

#include "common/text.h"

#include <algorithm>
#include <optional>

namespace {

struct DateBrute
{
    int a = -1, b = -1, annee = -1;
    bool apostrophe = false;
    bool iso = false; // yyyy-mm-dd, always read day first
};

// "05/03/2024", "3/5'04", "03-05-98", "2024-03-05" (then a is the year), spaces allowed.
std::optional<DateBrute> LitDateBrute(std::string_view t)
{
    std::string s;
    for (char c : t)
        if (c != ' ')
            s += c;
    DateBrute d;
    int nombres[3] = {-1, -1, -1};
    int longueurs[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        int v = 0, n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 4) {
            v = v * 10 + (s[i++] - '0');
            ++n;
        }
        if (n == 0)
            return std::nullopt;
        nombres[k] = v;
        longueurs[k] = n;
        if (k < 2) {
            if (i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.' && s[i] != '\''))
                return std::nullopt;
            if (s[i] == '\'')
                d.apostrophe = true;
            ++i;
        }
    }
    if (i != s.size())
        return std::nullopt;
    if (longueurs[0] == 4) { // yyyy-mm-dd: given as day first
        if (longueurs[1] > 2 || longueurs[2] > 2)
            return std::nullopt;
        d.annee = nombres[0];
        d.iso = true;
        d.a = nombres[2];
        d.b = nombres[1];
        return d;
    }
    if (longueurs[0] > 2 || longueurs[1] > 2 || (longueurs[2] != 2 && longueurs[2] != 4))
        return std::nullopt;
    d.a = nombres[0];
    d.b = nombres[1];
    d.annee = longueurs[2] == 4                 ? nombres[2]
              : d.apostrophe || nombres[2] < 70 ? 2000 + nombres[2]
                                                : 1900 + nombres[2];
    return d;
}

// A field of the file quoted in a message: in the program's code page, cut short.
std::string Lisible(std::string_view champ, bool utf8, std::size_t longueur = 40)
{
    bool a = false;
    return Texte1252(champ, utf8, a).substr(0, longueur);
}

struct Fiche
{
    int ligne = 0;
    std::string date, montant, total, beneficiaire, memo, poste;
    std::int64_t parts = 0;
    bool aParts = false;
    std::string erreur;
    std::string compte; // the !Account it comes under, else empty
};

} // namespace

Releve LitQif(std::string_view octets)
{
    VerifieContenu(octets);
    const Encodage enc = DetecteEncodage(octets);
    const auto lignes = DecoupeLignes(octets.substr(enc.debut));
    Releve r;
    r.format = "QIF";

    std::vector<Fiche> fiches;
    Fiche f;
    bool ouverte = false, typeVu = false, compteBancaire = false, blocCompte = false, listeComptes = false;
    std::string compteCourant;
    int derniere = 0;
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        const int numero = static_cast<int>(k) + 1;
        std::string_view l = lignes[k];
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t'))
            l.remove_suffix(1);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t'))
            l.remove_prefix(1);
        if (l.empty())
            continue;
        // "!Account" names the account the records after it belong to, up to its "^"; the list
        // of accounts between "!Option:AutoSwitch" and "!Clear:AutoSwitch" is passed over.
        if (blocCompte) {
            if (l.front() == '^')
                blocCompte = false;
            else if (l.front() == 'N') {
                bool a = false;
                compteCourant = Texte1252(l.substr(1), enc.utf8, a);
            }
            continue;
        }
        if (listeComptes && l.front() != '!')
            continue;
        if (l.front() == '!') {
            if (ouverte)
                throw ErreurReleve(AvecLigne(numero, "l'op\xE9ration de la ligne " + std::to_string(f.ligne) +
                                                         " n'est pas termin\xE9"
                                                         "e par \xAB ^ \xBB."));
            const std::string entete = MajAZ(l);
            if (entete == "!OPTION:AUTOSWITCH") {
                listeComptes = true;
            } else if (entete == "!CLEAR:AUTOSWITCH") {
                listeComptes = false;
            } else if (entete == "!ACCOUNT") {
                blocCompte = !listeComptes;
            } else if (entete.starts_with("!TYPE:")) {
                typeVu = true;
                const std::string type = entete.substr(6);
                compteBancaire =
                    type == "BANK" || type == "CCARD" || type == "CASH" || type == "OTH A" || type == "OTH L";
                if (!compteBancaire && type != "CAT" && type != "CLASS" && type != "MEMORIZED")
                    throw ErreurReleve(
                        AvecLigne(numero, "ce relev\xE9 QIF n'est pas celui d'un compte bancaire "
                                          "ou d'une carte (\xAB " +
                                              Lisible(l, enc.utf8, 30) + " \xBB)."));
            }
            continue;
        }
        if (!typeVu)
            throw ErreurReleve(AvecLigne(numero, "un relev\xE9 QIF commence par \xAB !Type:Bank \xBB ou "
                                                 "\xAB !Type:CCard \xBB."));
        if (!compteBancaire)
            continue; // category lists and the like
        const char code = l.front();
        const std::string valeur(l.substr(1));
        if (code == '^') {
            if (ouverte)
                fiches.push_back(std::move(f));
            f = Fiche();
            ouverte = false;
            continue;
        }
        if (!ouverte) {
            ouverte = true;
            f.ligne = numero;
            f.compte = compteCourant;
        }
        derniere = numero;
        switch (code) {
        case 'D':
            f.date = valeur;
            break;
        case 'T':
            f.total = valeur;
            break;
        case 'U':
            if (f.total.empty())
                f.total = valeur;
            break;
        case 'P':
            f.beneficiaire = valeur;
            break;
        case 'M':
            f.memo = valeur;
            break;
        case 'L':
            f.poste = valeur;
            break;
        case '$':
            if (const auto v = LitCentimes(valeur)) {
                f.parts += *v;
                f.aParts = true;
            } else if (f.erreur.empty()) {
                f.erreur = AvecLigne(numero, "montant illisible \xAB " + Lisible(valeur, enc.utf8) + " \xBB");
            }
            break;
        default:
            break; // N (number), C (cleared), A (address), S and E (split category and memo)...
        }
    }
    if (ouverte)
        throw ErreurReleve(AvecLigne(derniere,
                                     "la derni\xE8re op\xE9ration n'est pas termin\xE9"
                                     "e par \xAB ^ \xBB : le fichier est peut-\xEAtre tronqu\xE9."));
    if (!typeVu)
        throw ErreurReleve("Ce fichier n'est pas un relev\xE9 QIF.");

    // Which form the dates take: the one that every date of the file allows.
    bool jourPossible = true, moisPossible = true, apostrophe = false;
    for (const auto& fi : fiches)
        if (const auto d = LitDateBrute(fi.date); d && !d->iso) {
            jourPossible = jourPossible && d->b <= 12;
            moisPossible = moisPossible && d->a <= 12;
            apostrophe = apostrophe || d->apostrophe;
        }
    const bool jourDabord = !(moisPossible && (!jourPossible || apostrophe));

    for (const auto& fi : fiches) {
        if (!fi.erreur.empty()) {
            r.refusees.push_back({fi.ligne, fi.erreur.substr(fi.erreur.find(" : ") + 3)});
            continue;
        }
        Operation op;
        op.ligne = fi.ligne;
        const auto d = LitDateBrute(fi.date);
        if (!d) {
            r.refusees.push_back({fi.ligne, "date illisible \xAB " + Lisible(fi.date, enc.utf8) + " \xBB"});
            continue;
        }
        const bool jourPremier = d->iso || jourDabord;
        const int jour = jourPremier ? d->a : d->b, mois = jourPremier ? d->b : d->a;
        if (!DateExiste(d->annee, mois, jour)) {
            r.refusees.push_back({fi.ligne, "date impossible \xAB " + Lisible(fi.date, enc.utf8) + " \xBB"});
            continue;
        }
        op.date = {d->annee, mois, jour};
        std::optional<std::int64_t> montant;
        if (!fi.total.empty()) {
            montant = LitCentimes(fi.total);
            if (!montant) {
                r.refusees.push_back(
                    {fi.ligne, "montant illisible \xAB " + Lisible(fi.total, enc.utf8) + " \xBB"});
                continue;
            }
        } else if (fi.aParts) {
            montant = fi.parts;
        } else {
            r.refusees.push_back({fi.ligne, "montant absent"});
            continue;
        }
        op.centimes = *montant;
        op.libelle = Texte1252(!fi.beneficiaire.empty() ? fi.beneficiaire : fi.memo, enc.utf8, op.approche);
        bool a = false;
        // "[Compte]" names a transfer, not a category; "Poste:Sous-poste" keeps the main one.
        if (!fi.poste.empty() && fi.poste.front() != '[')
            op.posteFichier = Texte1252(fi.poste.substr(0, fi.poste.find(':')), enc.utf8, a);
        op.compteBanque = fi.compte;
        if (!fi.compte.empty() && std::find(r.comptes.begin(), r.comptes.end(), fi.compte) == r.comptes.end())
            r.comptes.push_back(fi.compte);
        r.operations.push_back(std::move(op));
    }
    if (!r.comptes.empty())
        r.compteBanque = r.comptes.front();
    // Transactions outside every account, beside named ones, are an account of their own.
    if (r.comptes.size() > 0 && std::any_of(r.operations.begin(), r.operations.end(),
                                            [](const Operation& op) { return op.compteBanque.empty(); }))
        r.comptes.push_back({});
    return r;
}
