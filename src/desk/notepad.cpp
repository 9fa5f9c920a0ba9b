#include "desk/notepad.h"

#include "common/list_file.h"
#include "common/text.h"

std::string FichierNotes(const std::string& base)
{
    return NomFichier(base, ".bnt");
}

BlocNotes::BlocNotes(TexteNotes& texte) : texte_(texte)
{
    texte_.PermetSaisie(false);
}

void BlocNotes::Charge(const std::string& base)
{
    charge_ = false;
    texte_.PermetSaisie(false);
    const std::string nom = FichierNotes(base);
    if (FichierExiste(nom))
        texte_.Remplace(ChargeListe(nom));
    else
        texte_.MarqueEnregistre();
    charge_ = true;
    texte_.PermetSaisie(true);
}

void BlocNotes::Sauve(const std::string& base)
{
    if (!Modifie())
        return;
    SauveListe(FichierNotes(base), texte_.Lignes());
}

void BlocNotes::Enregistre()
{
    texte_.MarqueEnregistre();
}

bool BlocNotes::Modifie() const
{
    return charge_ && texte_.Modifie();
}
