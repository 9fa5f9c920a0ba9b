#include "app/data_files.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <exception>

std::vector<FichiersDonnees::Echec> FichiersDonnees::ChargeTout()
{
    charges_.clear();
    echecs_.clear();
    for (auto* p : proprietaires_) {
        try {
            p->Charge(base_);
            charges_.push_back(p);
        } catch (const ErreurFichier& e) {
            echecs_.push_back({e.Fichier(), e.what()});
        } catch (const std::exception& e) {
            echecs_.push_back({std::string(), e.what()});
        }
    }
    return echecs_;
}

bool FichiersDonnees::Charge(const Proprietaire& p) const
{
    return std::find(charges_.begin(), charges_.end(), &p) != charges_.end();
}

std::vector<std::string> FichiersDonnees::NonCharges() const
{
    std::vector<std::string> r;
    for (const auto& e : echecs_)
        r.push_back(e.fichier.empty() ? e.message : e.fichier);
    return r;
}

namespace {

const char* const ExtensionJournal = ".jnl";

std::string Dossier(const std::string& base)
{
    const auto barre = base.rfind('/');
    return barre == std::string::npos ? std::string() : base.substr(0, barre + 1);
}

std::string NomSeul(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

} // namespace

std::set<std::string> FichiersDonnees::Cibles() const
{
    std::set<std::string> r;
    for (auto* p : proprietaires_)
        r.insert(NomSeul(NomFichier(base_, p->Extension())));
    return r;
}

void FichiersDonnees::SauveTout()
{
    // Every file goes to its temporary first; the renames happen together once all are whole.
    LotSauvegarde lot(Dossier(base_), NomSeul(NomFichier(base_, ExtensionJournal)), Cibles());
    std::vector<Proprietaire*> sauves;
    {
        LotSauvegarde::Portee portee(lot);
        for (auto* p : proprietaires_)
            if (Charge(*p)) {
                p->Sauve(base_);
                sauves.push_back(p);
            }
    }
    lot.Valide();
    for (auto* p : sauves)
        p->Enregistre();
}

BilanRecuperation FichiersDonnees::Recupere()
{
    return RecupereSauvegarde(Dossier(base_), NomSeul(NomFichier(base_, ExtensionJournal)), Cibles());
}

bool FichiersDonnees::Modifie() const
{
    for (auto* p : proprietaires_)
        if (p->Modifie())
            return true;
    return false;
}
