#pragma once

#include <string>
#include <vector>

// Text files read and written whole, one item per line.

bool FichierExiste(const std::string& nom);
// Throws ErreurFichier::Ouverture when the name exists but is not a regular file (a FIFO, a
// folder, a device), before anything opens it.
void VerifieFichierOrdinaire(const std::string& nom);

// Accepts CR LF, LF or a lone CR as a line end, and a last line without one.
// Throws ErreurFichier::Ouverture when the file cannot be read.
std::vector<std::string> ChargeListe(const std::string& nom);

// CR LF after every line. The lines go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file, so a failed save leaves the old file
// whole. Through a symbolic link the link's target is replaced, in its own folder. A data
// file without write permission is not replaced. Throws ErreurFichier::Creation with `nom`.
void SauveListe(const std::string& nom, const std::vector<std::string>& lignes);

// The file that a save of `nom` replaces: `nom` itself, or the end of its chain of symbolic
// links. Throws ErreurFichier::Creation on a loop of links.
std::string CibleSauvegarde(const std::string& nom);
