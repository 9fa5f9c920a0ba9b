#pragma once

#include <string>

// Which symbolic links a save and a read follow.

// Whether `lien` is followed when it is a symbolic link: only the user's own link (for root,
// root's link in root's folder). True for anything that is not a link.
bool LienSuivi(const std::string& lien);

// Whether a link on the chain from `nom` is one that LienSuivi refuses.
bool ChaineRefusee(const std::string& nom);

// The file that a save of `nom` replaces: `nom` itself, or the end of its chain of symbolic
// links. Throws ErreurFichier::Creation on a loop of links, ErreurFichier::LienRefuse for a
// link that is not to be followed.
std::string CibleSauvegarde(const std::string& nom);
