#include "import/proposal.h"

#include "import/normalise.h"
#include "tables/categories.h"

#include <algorithm>
#include <array>

namespace {

// Sorted, for the binary search.
constexpr std::array<std::string_view, 105> MotsDeBanque = {
    "A",        "ACHAT",    "ACHATS",    "AOUT",    "APR",       "AU",          "AUX",       "AVR",
    "AVRIL",    "BQ",       "CARTE",     "CARTES",  "CB",        "CHEQUE",      "CHQ",       "COM",
    "COMMERCE", "COMPTE",   "CPT",       "CREDIT",  "DAB",       "DE",          "DEBIT",     "DEC",
    "DECEMBRE", "DEPUIS",   "DES",       "DU",      "ECH",       "ECHEANCE",    "EL",        "ELECTRONIQUE",
    "EMIS",     "EN",       "ET",        "EUR",     "EURO",      "EUROPEEN",    "EUROS",     "FACT",
    "FACTURE",  "FEV",      "FEVR",      "FEVRIER", "FR",        "ICS",         "INST",      "INSTANTANE",
    "INTERNET", "JANV",     "JANVIER",   "JUIL",    "JUILLET",   "JUIN",        "LA",        "LE",
    "LES",      "MAI",      "MANDAT",    "MARS",    "MDT",       "MOTIF",       "N",         "NO",
    "NOV",      "NOVEMBRE", "NUM",       "OCT",     "OCTOBRE",   "OP",          "OPERATION", "PAIEMENT",
    "PAIMT",    "PAR",      "PAYLI",     "POUR",    "PRELEV",    "PRELEVEMENT", "PRELEVMT",  "PRLV",
    "RECU",     "REF",      "REFERENCE", "REMISE",  "RETRAIT",   "RETRAITS",    "RUM",       "SA",
    "SARL",     "SAS",      "SEPA",      "SEPT",    "SEPTEMBRE", "SUR",         "TIP",       "TPE",
    "VERS",     "VIR",      "VIREMENT",  "VIRT",    "VRT",       "WWW",         "X",         "XX",
    "Y"};

// A proposal by words is sure when the chosen category holds this share of the words' weight.
constexpr double PartSure = 0.9;
// Below this share, the words point nowhere: no proposal.
constexpr double PartMinimale = 0.5;

} // namespace

bool MotDeBanque(std::string_view mot)
{
    // Most words of a statement are told apart by their length or first letter, without a search.
    if (mot.empty() || mot.size() > 12 || mot.front() < 'A' || mot.front() > 'Y')
        return false;
    static const auto parLettre = [] {
        std::array<std::pair<std::size_t, std::size_t>, 26> r{};
        for (std::size_t i = 0; i < MotsDeBanque.size(); ++i) {
            auto& p = r[static_cast<std::size_t>(MotsDeBanque[i].front() - 'A')];
            if (p.second == 0)
                p.first = i;
            p.second = i + 1;
        }
        return r;
    }();
    const auto [debut, fin] = parLettre[static_cast<std::size_t>(mot.front() - 'A')];
    return std::binary_search(MotsDeBanque.begin() + static_cast<std::ptrdiff_t>(debut),
                              MotsDeBanque.begin() + static_cast<std::ptrdiff_t>(fin), mot);
}

Proposeur::Proposeur(const Historique& historique, const std::vector<std::string>& postes,
                     const MemoireImport& memoire)
    : historique_(historique), memoire_(memoire)
{
    for (const auto& p : postes) {
        parCle_.try_emplace(MinusculeInitiale(p), p);
        parNormalise_.try_emplace(NormaliseLibelle(p), p);
    }
    for (const auto& r : memoire.Regles())
        if (std::string n = NormaliseLibelle(r.contient), nom = Nom(r.poste); !n.empty() && !nom.empty())
            regles_.emplace_back(" " + n + " ", nom);
    std::vector<std::pair<std::string, int>> noms;
    for (const auto& l : historique_.Libelles()) {
        if (l.postes.empty())
            continue;
        // The list's names once per description, not once per word.
        noms.clear();
        for (const auto& [p, n] : l.postes)
            if (std::string nom = Nom(p); !nom.empty())
                noms.emplace_back(std::move(nom), n);
        if (noms.empty())
            continue;
        for (const auto m : Mots(l.normalise)) {
            if (m.size() < 2 || MotDeBanque(m))
                continue;
            auto& parPoste = parMot_[std::string(m)];
            for (const auto& e : noms) {
                const auto t = std::find_if(parPoste.begin(), parPoste.end(),
                                            [&](const auto& d) { return d.first == e.first; });
                if (t == parPoste.end())
                    parPoste.push_back(e);
                else
                    t->second += e.second;
            }
        }
    }
}

std::string Proposeur::Nom(const std::string& poste) const
{
    const auto t = parCle_.find(MinusculeInitiale(poste));
    return t == parCle_.end() ? std::string() : t->second;
}

// Sure when two uses in three or more went to it.
Proposition Proposeur::LePlusUtilise(int libelle) const
{
    Proposition r;
    int fois = 0, total = 0;
    for (const auto& [p, n] : historique_.Libelles()[static_cast<std::size_t>(libelle)].postes)
        if (std::string nom = Nom(p); !nom.empty()) {
            total += n;
            if (n > fois) {
                r.poste = std::move(nom);
                fois = n;
            }
        }
    r.sure = !r.poste.empty() && fois * 3 >= total * 2;
    return r;
}

Proposition Proposeur::ParMots(const std::string& normalise) const
{
    // Each word weighs one over the number of categories it was filed under: a merchant's name
    // seen under one category counts whole, a word seen under five a fifth.
    std::vector<std::pair<std::string, double>> scores;
    double poids = 0;
    int inconnus = 0;
    bool specifique = false;
    std::vector<const std::vector<std::pair<std::string, int>>*> connus;
    for (const auto m : Mots(normalise)) {
        if (m.size() < 2 || MotDeBanque(m))
            continue;
        const auto t = parMot_.find(std::string(m));
        if (t == parMot_.end() || t->second.empty()) {
            ++inconnus;
            continue;
        }
        const auto& parPoste = t->second;
        const double w = 1.0 / static_cast<double>(parPoste.size());
        int total = 0;
        for (const auto& e : parPoste)
            total += e.second;
        poids += w;
        for (const auto& e : parPoste) {
            const double s = w * e.second / total;
            const auto sc =
                std::find_if(scores.begin(), scores.end(), [&](const auto& t) { return t.first == e.first; });
            if (sc == scores.end())
                scores.emplace_back(e.first, s);
            else
                sc->second += s;
        }
        connus.push_back(&parPoste);
    }
    Proposition r;
    if (poids <= 0)
        return r;
    const auto meilleur = std::max_element(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
        return a.second < b.second || (a.second == b.second && a.first > b.first);
    });
    const double part = meilleur->second / poids;
    if (part < PartMinimale)
        return r;
    r.poste = meilleur->first;
    for (const auto* c : connus)
        specifique = specifique || (c->size() == 1 && c->front().first == r.poste);
    // Sure only when every word of the description is known, they agree, and one of them was
    // never filed under another category.
    r.sure = part >= PartSure && inconnus == 0 && specifique;
    return r;
}

Proposition Proposeur::Evalue(const std::string& normalise, const std::string& posteFichier) const
{
    if (normalise.empty())
        return DuFichier(posteFichier);
    const std::string entoure = " " + normalise + " ";
    for (const auto& [texte, nom] : regles_)
        if (entoure.find(texte) != std::string::npos)
            return {nom, true};
    if (const std::string appris = memoire_.Poste(normalise); !appris.empty())
        if (std::string nom = Nom(appris); !nom.empty())
            return {nom, true};
    if (const int exact = historique_.Cherche(normalise); exact >= 0)
        if (Proposition p = LePlusUtilise(exact); !p.poste.empty())
            return p;
    if (Proposition p = DuFichier(posteFichier); !p.poste.empty())
        return p;
    return ParMots(normalise);
}

Proposition Proposeur::DuFichier(const std::string& posteFichier) const
{
    if (posteFichier.empty())
        return {};
    // Sure when the file names a category as the list writes it (its first letter, the list's
    // mark, aside); only to check when it does so with other capitals or accents.
    std::vector<std::string_view> noms;
    for (std::size_t debut = 0; debut <= posteFichier.size();) {
        const auto fin = std::min(posteFichier.find('\t', debut), posteFichier.size());
        if (fin > debut)
            noms.push_back(std::string_view(posteFichier).substr(debut, fin - debut));
        debut = fin + 1;
    }
    for (const auto n : noms)
        if (std::string nom = Nom(std::string(n)); !nom.empty())
            return {std::move(nom), true};
    for (const auto n : noms)
        if (const auto t = parNormalise_.find(NormaliseLibelle(std::string(n))); t != parNormalise_.end())
            return {t->second, false};
    return {};
}

std::string TexteDeRegle(const std::string& libelle)
{
    std::string r;
    const std::string n = NormaliseLibelle(libelle);
    std::size_t debut = 0;
    while (debut < n.size()) {
        auto fin = n.find(' ', debut);
        if (fin == std::string::npos)
            fin = n.size();
        const std::string_view mot = std::string_view(n).substr(debut, fin - debut);
        // The bank's words before the merchant are left out; those after it stay, so that the
        // text is found whole in the description.
        if (!r.empty() || (mot.size() >= 2 && !MotDeBanque(mot))) {
            if (!r.empty())
                r += ' ';
            r += mot;
        }
        debut = fin + 1;
    }
    // Nor the bank's words after it.
    while (!r.empty()) {
        const auto espace = r.rfind(' ');
        const std::string_view dernier =
            std::string_view(r).substr(espace == std::string::npos ? 0 : espace + 1);
        if (!MotDeBanque(dernier) && dernier.size() >= 2)
            break;
        r.resize(espace == std::string::npos ? 0 : espace);
    }
    return r.empty() ? n : r;
}
