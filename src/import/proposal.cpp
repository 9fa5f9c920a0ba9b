/*
 * Proposes a category for an imported description, trying the surest source first: what the user
 * chose before, the same description in the history, the category named in the file, then the most
 * similar description. The constructor builds the lookup tables that Propose needs. Names from the
 * memory and the history go through Nom, so one no longer in the category list yields nothing and
 * the next source is tried.
 */
#include "import/proposal.h"

#include "import/normalise.h"
#include "tables/categories.h"

Proposeur::Proposeur(const Historique& historique, const std::vector<std::string>& postes,
                     const MemoireImport& memoire)
    : historique_(historique), memoire_(memoire)
{
    for (const auto& p : postes) {
        // try_emplace keeps the first category when two share a key.
        parCle_.try_emplace(MinusculeInitiale(p), p);
        parNormalise_.try_emplace(NormaliseLibelle(p), p);
    }
    const auto& libelles = historique_.Libelles();
    // Only descriptions with a category are indexed, by their position in Libelles(). Mots gives
    // each word once, so a position appears once per word and Propose can count shared words by
    // adding up.
    for (std::size_t i = 0; i < libelles.size(); ++i)
        if (!libelles[i].postes.empty())
            for (const auto m : Mots(libelles[i].normalise))
                parMot_[std::string(m)].push_back(static_cast<int>(i));
}

std::string Proposeur::Nom(const std::string& poste) const
{
    const auto t = parCle_.find(MinusculeInitiale(poste));
    return t == parCle_.end() ? std::string() : t->second;
}

std::string Proposeur::LePlusUtilise(int libelle) const
{
    std::string meilleur;
    int fois = 0;
    // Categories not in the list are passed over, however often they were used. On equal counts
    // the first one met stays.
    for (const auto& [p, n] : historique_.Libelles()[static_cast<std::size_t>(libelle)].postes)
        if (n > fois)
            if (std::string nom = Nom(p); !nom.empty()) {
                meilleur = std::move(nom);
                fois = n;
            }
    return meilleur;
}

std::string Proposeur::Propose(const std::string& normalise, const std::string& posteFichier) const
{
    if (normalise.empty())
        return posteFichier.empty() ? std::string() : Nom(posteFichier);
    if (const std::string appris = memoire_.Poste(normalise); !appris.empty())
        if (std::string nom = Nom(appris); !nom.empty())
            return nom;
    if (const int exact = historique_.Cherche(normalise); exact >= 0)
        if (std::string nom = LePlusUtilise(exact); !nom.empty())
            return nom;
    if (!posteFichier.empty())
        if (const auto t = parNormalise_.find(NormaliseLibelle(posteFichier)); t != parNormalise_.end())
            return t->second;
    // The most similar description: most shared words over all words, at least half.
    const auto mots = Mots(normalise);
    std::unordered_map<int, int> communs;
    for (const auto m : mots)
        if (const auto t = parMot_.find(std::string(m)); t != parMot_.end())
            for (int id : t->second)
                ++communs[id];
    int meilleur = -1;
    double score = 0.5;
    for (const auto& [id, n] : communs) {
        // Words of either description: 3 and 3 words with 2 shared give 4, so 2 / 4 = 0.5, which
        // just passes. With 2 and 2 words and 1 shared, 1 / 3 fails.
        const auto total = mots.size() +
                           Mots(historique_.Libelles()[static_cast<std::size_t>(id)].normalise).size() -
                           static_cast<std::size_t>(n);
        const double s = static_cast<double>(n) / static_cast<double>(total);
        // On equal scores the lowest position wins, so the result does not depend on the unordered
        // map's order. The last case lets a first candidate in at exactly 0.5.
        if (s > score || (s == score && meilleur >= 0 && id < meilleur) || (s == score && meilleur < 0)) {
            // Checked before score is raised, or a description without a usable category would
            // shut out weaker ones that have one.
            if (LePlusUtilise(id).empty())
                continue;
            score = s;
            meilleur = id;
        }
    }
    return meilleur >= 0 ? LePlusUtilise(meilleur) : std::string();
}
