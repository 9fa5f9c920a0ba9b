#include "desk/notepad.h"

#include "common/list_file.h"
#include "common/text.h"

std::string FichierNotes(const std::string& base)
{
    return NomFichier(base, ".bnt");
}

BlocNotes::BlocNotes() : texte_(&memoire_) {}

BlocNotes::BlocNotes(TexteNotes& texte) : texte_(&texte)
{
    texte_->PermetSaisie(false);
}

void BlocNotes::Passe(TexteNotes& texte)
{
    if (&texte == texte_)
        return;
    herite_ = herite_ || texte_->Modifie();
    texte.Remplace(texte_->Lignes());
    texte_ = &texte;
    texte_->PermetSaisie(charge_);
}

void BlocNotes::Attache(TexteNotes& texte)
{
    Passe(texte);
}

void BlocNotes::Detache(TexteNotes& texte)
{
    if (&texte == texte_)
        Passe(memoire_);
}

void BlocNotes::Charge(const std::string& base)
{
    charge_ = false;
    herite_ = false;
    texte_->PermetSaisie(false);
    const std::string nom = FichierNotes(base);
    uneLigneVide_ = false;
    if (FichierExiste(nom)) {
        const std::vector<std::string> lignes = ChargeListe(nom);
        uneLigneVide_ = lignes.size() == 1 && lignes.front().empty();
        texte_->Remplace(lignes);
    } else {
        texte_->MarqueEnregistre();
    }
    charge_ = true;
    texte_->PermetSaisie(true);
}

void BlocNotes::Sauve(const std::string& base)
{
    if (!Modifie())
        return;
    std::vector<std::string> lignes = texte_->Lignes();
    if (lignes.empty() && uneLigneVide_)
        lignes.emplace_back();
    SauveListe(FichierNotes(base), lignes);
}

void BlocNotes::Enregistre()
{
    texte_->MarqueEnregistre();
    herite_ = false;
}

bool BlocNotes::Modifie() const
{
    return charge_ && (herite_ || texte_->Modifie());
}
