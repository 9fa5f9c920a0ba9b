#include "import/duplicates.h"

#include "import/normalise.h"

#include <cstdlib>

bool LibellesSemblables(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    if (a.empty() || b.empty())
        return false;
    if (a.find(b) != std::string::npos || b.find(a) != std::string::npos)
        return true;
    return Ressemblance(a, b) >= 0.5;
}

Doublons::Doublons(const Historique& historique, const MemoireImport& memoire, std::string compteBanque)
    : historique_(historique), memoire_(memoire), compteBanque_(std::move(compteBanque))
{
    const auto& e = historique_.Ecritures();
    for (std::size_t i = 0; i < e.size(); ++i)
        libres_[{std::atoi(e[i].cleDate.c_str()), e[i].centimes}].push_back(static_cast<int>(i));
}

std::string Doublons::Raison(const Operation& op, const std::string& normalise)
{
    std::string r = ParId(op);
    return r.empty() ? ParContenu(op, normalise, false) : r;
}

std::vector<std::string> Doublons::Raisons(std::size_t n,
                                           const std::function<const Operation&(std::size_t)>& operation,
                                           const std::function<const std::string&(std::size_t)>& normalise)
{
    std::vector<std::string> r(n);
    for (std::size_t i = 0; i < n; ++i)
        r[i] = ParId(operation(i));
    for (const bool exact : {true, false})
        for (std::size_t i = 0; i < n; ++i)
            if (r[i].empty())
                r[i] = ParContenu(operation(i), normalise(i), exact);
    return r;
}

std::string Doublons::ParId(const Operation& op)
{
    if (!op.id.empty()) {
        if (memoire_.DejaImporte(compteBanque_, op.id))
            return "d\xE9j\xE0 import\xE9"
                   "e (identifiant " +
                   op.id.substr(0, 40) + ")";
        if (!idsDuFichier_.insert(op.id).second)
            return "deux fois dans le fichier (identifiant " + op.id.substr(0, 40) + ")";
    }
    return {};
}

std::string Doublons::ParContenu(const Operation& op, const std::string& normalise, bool exact)
{
    const auto t = libres_.find({op.date.annee * 10000 + op.date.mois * 100 + op.date.jour, op.centimes});
    if (t == libres_.end())
        return {};
    auto& libres = t->second;
    for (std::size_t k = 0; k < libres.size(); ++k) {
        const auto& ecriture = historique_.Ecritures()[static_cast<std::size_t>(libres[k])];
        const std::string& autre =
            ecriture.libelle >= 0
                ? historique_.Libelles()[static_cast<std::size_t>(ecriture.libelle)].normalise
                : std::string();
        if (exact ? normalise == autre : LibellesSemblables(normalise, autre)) {
            libres.erase(libres.begin() + static_cast<std::ptrdiff_t>(k));
            return "d\xE9j\xE0 dans le compte le " + ecriture.date;
        }
    }
    return {};
}
