#include "app/conflict_merge.h"

#include "common/list_file.h"
#include "common/text.h"
#include "import/history.h"
#include "ledger/budget.h"
#include "undo/history.h"

#include <charconv>
#include <map>

namespace {

bool Nombre(std::string_view t, int& n)
{
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// "dd/mm/yyyy"
bool LitDate(std::string_view t, Date& d)
{
    return t.size() == 10 && t[2] == '/' && t[5] == '/' && Nombre(t.substr(0, 2), d.jour) &&
           Nombre(t.substr(3, 2), d.mois) && Nombre(t.substr(6, 4), d.annee) && d.mois >= 1 && d.mois <= 12 &&
           d.jour >= 1 && d.jour <= 31;
}

struct Cellules
{
    std::string colonnes[6];
    int premiere = 0; // the copy's line it starts at, from 1
};

} // namespace

std::vector<CompteRepris> PrepareReprise(std::string_view copie, const Ecritures& store,
                                         const std::vector<std::string>& comptes,
                                         const std::vector<std::string>& postes, const MemoireImport& memoire)
{
    // The copy's entries by account code, then by month key and row, in the copy's order.
    std::map<std::string, std::vector<std::string>> ordre;
    std::map<std::string, Cellules> entrees;
    int numero = 0;
    PourChaqueLigne(copie, [&](std::size_t debut, std::size_t n) {
        ++numero;
        const std::string_view l = copie.substr(debut, n);
        if (l.size() < 13 || l[12] < '0' || l[12] > '5')
            return;
        const std::string cle(l.substr(0, 12));
        auto [it, neuve] = entrees.try_emplace(cle);
        if (neuve) {
            it->second.premiere = numero;
            ordre[std::string(l.substr(0, 3))].push_back(cle);
        }
        it->second.colonnes[l[12] - '0'] = std::string(l.substr(13));
    });
    std::vector<CompteRepris> r;
    for (const auto& nom : comptes) {
        const auto o = ordre.find(CodeCompte(nom));
        if (o == ordre.end())
            continue;
        Releve releve;
        releve.format = "copie";
        for (const auto& cle : o->second) {
            const Cellules& c = entrees.at(cle);
            Operation op;
            std::int64_t depense = 0, recette = 0;
            if (!LitDate(c.colonnes[0], op.date) ||
                (!c.colonnes[3].empty() && !CentimesCellule(c.colonnes[3], depense)) ||
                (!c.colonnes[4].empty() && !CentimesCellule(c.colonnes[4], recette)) ||
                (depense == 0 && recette == 0))
                continue; // a blank row or one that does not read: nothing to take
            op.libelle = c.colonnes[2];
            op.centimes = recette - depense;
            op.posteFichier = c.colonnes[1];
            op.ligne = c.premiere;
            releve.operations.push_back(std::move(op));
        }
        if (releve.operations.empty())
            continue;
        CompteRepris compte{nom, Prepare(releve, store, postes, memoire, nom)};
        // The copy's own category is the one it was filed under there.
        for (auto& l : compte.apercu.lignes)
            if (!l.op.posteFichier.empty()) {
                l.poste = l.op.posteFichier;
                if (l.doublon.empty())
                    l.coche = true;
            }
        r.push_back(std::move(compte));
    }
    return r;
}

int ReprendCopie(const std::vector<CompteRepris>& choix, Budget& budget, Postes& postes,
                 MemoireImport& memoire)
{
    // One step for every account: each import joins it, and a failure abandons them all.
    Pas pas(budget.Pile(), "la reprise d'une copie en conflit");
    int faites = 0;
    for (const auto& c : choix)
        faites += ImporteReleve(budget, postes, memoire, c.apercu, c.compte, {}).importees;
    pas.Termine();
    return faites;
}
