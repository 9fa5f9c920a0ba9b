#pragma once

#include "backup/backups.h"

#include <set>
#include <string>
#include <vector>

// The restoring of a backup: its files replace the data files through the journaled save, and
// a data file the backup does not hold (one made after it) is removed once the renames went
// through. So that a restore killed between the two is still all or nothing, a note of what is
// to be removed and of what the restored files hold is written and flushed first, and
// TermineRestauration finishes its work at the next start, after the save's own recovery.
struct PlanRestauration
{
    std::vector<FichierGarde> ecrits;
    // Bare names of the data files to remove.
    std::vector<std::string> retires;
};

// `jeu`: the backup's files; `existants`: the data files the folder holds now.
PlanRestauration Planifie(std::vector<FichierGarde> jeu, const std::vector<std::string>& existants);

// The note's path for the data folder `dossier` (ending with "/", or empty).
std::string NoteRestauration(const std::string& dossier);
// Writes the note and flushes it. Throws ErreurFichier::Creation.
void EcritNote(const std::string& dossier, const PlanRestauration& plan);
// Removes the files of the plan and then the note.
void AcheveRestauration(const std::string& dossier, const PlanRestauration& plan);
// At start, after the save's recovery: when a note is there and the data files hold what it
// says was restored, the files it names are removed; the note goes in every case. Only the
// bare names among `permis` are ever removed. Returns whether files were removed.
bool TermineRestauration(const std::string& dossier, const std::set<std::string>& permis);
