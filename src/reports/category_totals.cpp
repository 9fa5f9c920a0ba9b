#include "reports/category_totals.h"

#include "common/amount.h"
#include "common/text.h"

FiltreComptes::FiltreComptes(const std::vector<std::string>& noms) : tous_(false)
{
    for (const auto& n : noms) {
        std::string code = MajAZ(CodeCompte(n));
        if (code.size() == 3)
            codes_.push_back(std::move(code));
    }
}

bool FiltreComptes::Garde(std::string_view ligne) const
{
    if (tous_)
        return true;
    if (ligne.size() < 3)
        return false;
    const char a = MajAZ(ligne[0]), b = MajAZ(ligne[1]), c = MajAZ(ligne[2]);
    for (const auto& code : codes_)
        if (code[0] == a && code[1] == b && code[2] == c)
            return true;
    return false;
}

TotauxPostes::TotauxPostes(const std::vector<std::string>& cles)
{
    index_.reserve(cles.size());
    deChaquePoste_.reserve(cles.size());
    for (const auto& cle : cles) {
        const auto [it, nouveau] = index_.try_emplace(cle, cumuls_.size());
        if (nouveau)
            cumuls_.emplace_back();
        deChaquePoste_.push_back(it->second);
    }
}

TotauxPostes::Cumul* TotauxPostes::Trouve(std::string_view cle)
{
    const auto it = index_.find(cle);
    return it == index_.end() ? nullptr : &cumuls_[it->second];
}

void TotauxPostes::AjouteRangee(const Ecritures& store, std::size_t i, Cumul& cumul)
{
    double valeur;
    const std::string_view depense = CelluleVoisine(store, i, 2, '3');
    if (!depense.empty()) {
        if (!EssaieLitMontant(depense, valeur))
            return;
        cumul.depenses += valeur;
    }
    const std::string_view recette = CelluleVoisine(store, i, 3, '4');
    if (!recette.empty() && EssaieLitMontant(recette, valeur))
        cumul.recettes += valeur;
}

RangeeRapport TotauxPostes::LigneTotal(std::size_t largeurDepenses, std::size_t largeurRecettes) const
{
    Cumul total = autres_;
    for (const Cumul& c : cumuls_) {
        total.depenses += c.depenses;
        total.recettes += c.recettes;
    }
    return {"Total", TexteTotal(total.depenses, largeurDepenses),
            TexteTotal(total.recettes, largeurRecettes)};
}

std::vector<RangeeRapport> TotauxPostes::Rangees(const std::vector<std::string>& postes,
                                                 std::size_t largeurDepenses,
                                                 std::size_t largeurRecettes) const
{
    std::vector<RangeeRapport> rangees;
    rangees.reserve(postes.size());
    for (std::size_t k = 0; k < postes.size(); ++k) {
        const Cumul& c = cumuls_[deChaquePoste_[k]];
        rangees.push_back(
            {postes[k], TexteTotal(c.depenses, largeurDepenses), TexteTotal(c.recettes, largeurRecettes)});
    }
    return rangees;
}
