/*
 * One pass over the store turns single-cell lines back into rows, then draws two results from
 * them: how often each description was filed under each category, and the dated amounts of one
 * account. A row is closed when the key changes, when column 0 comes again or when the pass ends,
 * so its cells must follow one another. The numbers given to normalised descriptions link the
 * counts, the entries and the lookup.
 */
#include "import/history.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/text.h"
#include "import/normalise.h"
#include "tables/categories.h"

#include <cmath>

bool CentimesCellule(std::string_view cellule, std::int64_t& centimes)
{
    double v;
    const auto t = Rogne(cellule);
    // The bound keeps the product by 100 inside 64 bits: 1e15 becomes 1e17 cents. NaN and infinity
    // are refused before the rounding.
    if (t.empty() || !EssaieLitMontant(t, v) || !std::isfinite(v) || std::fabs(v) > 1e15)
        return false;
    centimes = std::llround(v * 100);
    return true;
}

Historique::Historique(const ::Ecritures& store, std::string_view codeCompte)
{
    // Raw descriptions are few beside the rows: each is normalised once.
    std::unordered_map<std::string_view, int> parTexte;
    // These views, like the keys of parTexte, point into the store's text, which must stay in
    // place until the pass ends.
    std::string_view prefixe, cellules[5];
    bool ouverte = false;
    auto numero = [&](std::string_view texte) {
        const auto trouve = parTexte.find(texte);
        if (trouve != parTexte.end())
            return trouve->second;
        std::string n = NormaliseLibelle(texte);
        int id;
        if (const auto deja = parNormalise_.find(n); deja != parNormalise_.end()) {
            id = deja->second;
        } else {
            id = static_cast<int>(libelles_.size());
            parNormalise_.emplace(n, id);
            libelles_.push_back({std::move(n), {}});
        }
        parTexte.emplace(texte, id);
        return id;
    };
    auto ferme = [&] {
        if (!ouverte)
            return;
        ouverte = false;
        const std::string_view date = cellules[0], poste = Rogne(cellules[1]), libelle = cellules[2];
        int id = -1;
        if (!libelle.empty())
            id = numero(libelle);
        if (id >= 0 && !poste.empty() && !libelles_[static_cast<std::size_t>(id)].normalise.empty()) {
            const std::string cle = MinusculeInitiale(poste);
            auto& postes = libelles_[static_cast<std::size_t>(id)].postes;
            bool vu = false;
            for (auto& [p, n] : postes)
                if (p == cle) {
                    ++n;
                    vu = true;
                }
            if (!vu)
                postes.emplace_back(cle, 1);
        }
        if (prefixe.substr(0, 3) == codeCompte && DateValide(date)) {
            std::int64_t depense = 0, recette = 0;
            const bool d = CentimesCellule(cellules[3], depense), r = CentimesCellule(cellules[4], recette);
            // Receipts count up and expenses down: an expense of 12,50 alone gives -1250. One
            // readable cell is enough, the other then counts as zero.
            if (d || r)
                ecritures_.push_back(
                    {CleDate(date), (r ? recette : 0) - (d ? depense : 0), id, std::string(date)});
        }
    };
    store.PourTout([&](std::string_view ligne) {
        if (ligne.size() < 13)
            return;
        const std::string_view p = ligne.substr(0, 12);
        const char col = ligne[12];
        if (col < '0' || col > '4')
            return;
        if (!ouverte || p != prefixe || col == '0') {
            ferme();
            ouverte = true;
            prefixe = p;
            for (auto& c : cellules)
                c = {};
        }
        cellules[col - '0'] = ligne.substr(13);
    });
    // No later line closes the last row.
    ferme();
}

int Historique::Cherche(const std::string& normalise) const
{
    const auto trouve = parNormalise_.find(normalise);
    return trouve == parNormalise_.end() ? -1 : trouve->second;
}
