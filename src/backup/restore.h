#pragma once

#include "backup/backups.h"
#include "common/date.h"

#include <set>
#include <string>
#include <vector>

// The restoring of a backup: its files replace the data files through the journaled save, and
// a data file the backup does not hold (one made after it) is removed once the renames went
// through. So that a restore killed between the two is still all or nothing, a note of what is
// to be removed and of what the restored files hold is written and flushed before the journal,
// once the set it replaces is on disk as a new backup, and TermineRestauration finishes its
// work at the next start, after the save's own recovery. The note's format: docs/backups.md.
struct PlanRestauration
{
    // The backup restored: its bare name in the backups folder and its date.
    std::string source;
    Instant instant{};
    std::vector<FichierGarde> ecrits;
    // Bare names of the data files to remove.
    std::vector<std::string> retires;
};

// `jeu`: the backup's files; `existants`: the data files the folder holds now.
PlanRestauration Planifie(std::vector<FichierGarde> jeu, const std::vector<std::string>& existants);

// "12/03/2026 \xE0 16:02".
std::string TexteInstant(const Instant& q);
// What the user is asked before `plan` restores `s`; `modifie`: changes not saved yet, which
// the restore loses.
std::string QuestionRestauration(const InfoSauvegarde& s, const PlanRestauration& plan, bool modifie);

// The note's path for the data folder `dossier` (ending with "/", or empty).
std::string NoteRestauration(const std::string& dossier);
// The note of a restore that begins: it names the backup restored and removes nothing, so that
// the next start can say that a restore cut short before its journal did not happen. Flushed.
// Throws ErreurFichier::Creation with the system's reason.
void EcritNoteDebut(const std::string& dossier, const PlanRestauration& plan);
// The whole note, written over the first once `garde` (the bare name of the new backup of the
// set being replaced) is on disk. Flushed; throws as EcritNoteDebut.
void EcritNote(const std::string& dossier, const PlanRestauration& plan, const std::string& garde);
// Removes the files of the plan and then the note. A file that cannot be removed keeps the
// note, so that the next start tries again: the text that says which and why, or empty.
std::string AcheveRestauration(const std::string& dossier, const PlanRestauration& plan);

// What the start made of a restore's note.
struct FinRestauration
{
    enum class Etat {
        Aucune,   // no note
        Terminee, // the renames went through; the files the backup did not hold are removed
        NonFaite, // cut before its renames: the files are as they were before it
        Refusee,  // the note could not be trusted: nothing removed, `refus` says why
    };
    Etat etat = Etat::Aucune;
    // The dates of the backup restored and of the one holding the set it replaced, when known.
    bool sourceConnue = false, gardeConnue = false;
    Instant source{}, garde{};
    // Terminee: the files removed; Refusee: those the note would have removed, left in place.
    std::vector<std::string> retires;
    std::string refus;
    // Terminee: the files that could not be removed and why, for the next start.
    std::string echec;
};

// At start, after the save's recovery. A note is acted on only when every file it says was
// restored holds those bytes, and when the backup it names holds, byte for byte, each file it
// would remove: then those files are removed. Only bare names among `permis` are ever removed;
// the note goes in every case.
FinRestauration TermineRestauration(const std::string& dossier, const std::set<std::string>& permis);
// The text the user is told, empty for Aucune.
std::string MessageRestauration(const FinRestauration& fin);
