#pragma once

#include "app/data_files.h"
#include "desk/notepad.h"
#include "forecast/forecast_list.h"
#include "import/memory.h"
#include "ledger/budget.h"
#include "recurring/chosen_days.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"
#include "reports/report_choices.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "undo/history.h"

#include <functional>
#include <string>
#include <vector>

class Horloge;
struct Date;

// The data folder: its seven tables and the import's memory, loaded and saved together in one
// order, and the due postings made as the ledger is read. It is created before any window;
// windows are handed the tables they show.
class Dossier
{
public:
    // The ledger starts on the clock's month; the files are named from `base`.
    explicit Dossier(const Horloge& horloge, std::string base = "Budget.bgt");
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;

    // Why nothing may be written in the folder, if so. A read-only run shows every table and
    // changes none: no save, no recovery of an interrupted save or restore, no postings, no
    // recovery file taken back or removed.
    enum class LectureSeule {
        Non,
        // The folder is on a read-only disk or the user may not write to it.
        Dossier,
        // Another live copy of the program holds it: its journal, restore note and recovery
        // file are its own.
        Occupe,
        // The user chose it when the folder could not be locked (a full disk, a strange lock).
        Choisie,
    };
    // Before the load.
    void OuvreEnLectureSeule(LectureSeule pourquoi) { lectureSeule_ = pourquoi; }
    LectureSeule EnLectureSeule() const { return lectureSeule_; }
    // Why a change cannot be made, for the commands that would make one; empty when it can.
    std::string RefusEcriture() const;

    // What the load has to tell, in the order it is to be shown.
    struct Rapport
    {
        // What became of an interrupted save or restore: completed or undone, or, when
        // `recuperationEchouee`, neither (or a restore's note that was not trusted).
        std::string recuperation;
        bool recuperationEchouee = false;
        std::vector<std::string> erreurs; // one per file that did not load
        std::vector<std::string> avis;    // what the postings did
    };
    // The recovery of an interrupted save, then the end of an interrupted restore, then every
    // file in order, the postings once the ledger is read.
    // `avantLecture` runs once the interrupted save is put right, before any file is read, with
    // what became of that save, so that it is told before the unsaved work is offered; never in
    // a read-only run, which tells what it leaves undone instead.
    // `surMelange` is asked, before anything is posted, written or taken back, when the files
    // present do not match the seal of the last save (a sync between computers under way):
    // Attendre looks again, LectureSeule opens the folder read-only (Choisie), QuandMeme opens
    // it as it is. Without it the folder opens as it is.
    enum class ChoixMelange { Attendre, LectureSeule, QuandMeme };
    Rapport Charge(const std::function<void(const Rapport&)>& avantLecture = {},
                   const std::function<ChoixMelange(const Melange&)>& surMelange = {});
    // The backups of the folder, newest first. Throws ErreurFichier, saying why, for a backups
    // folder that is not to be followed.
    std::vector<InfoSauvegarde> ListeSauvegardes() const;
    // The restore of a listed backup, in two steps around the user's confirmation: its files
    // read and weighed against the folder (what it replaces, what it removes), then carried out
    // (see FichiersDonnees::Restaure). Both throw ErreurFichier; the folder stays as it was.
    PlanRestauration PrepareRestauration(const InfoSauvegarde& sauvegarde) const;
    std::string Restaure(const PlanRestauration& plan) { return fichiers_.Restaure(plan); }
    // The data files, for the backups, the restore and the recovery of unsaved work.
    FichiersDonnees& Fichiers() { return fichiers_; }
    // All or nothing across the files that loaded; throws the error of the first file that
    // could not be written, nothing replaced. Throws RefusEcriture() in a read-only run.
    // `commande` as for LotSauvegarde.
    void Sauve(const std::string& commande = {});
    bool Modifie() const { return fichiers_.Modifie(); }
    // False before the load, for a table whose file did not load and for every table of a
    // read-only run: it is shown, never changed nor saved.
    bool Lu(const Proprietaire& table) const
    {
        return lectureSeule_ == LectureSeule::Non && fichiers_.Charge(table);
    }
    // The files that did not load, for the question at quitting.
    std::vector<std::string> NonLus() const { return fichiers_.NonCharges(); }
    const std::string& FichierBase() const { return fichiers_.FichierBase(); }
    // No account and none of the seven files: a first start.
    bool Vide() const;
    // Whether an account is in use; a table that could not be read cannot say it is free.
    bool CompteEmploye(const std::string& nom) const;
    // The same for a category: an entry, a transfer or a forecast names it, in any case.
    bool PosteEmploye(const std::string& nom) const;

    Comptes& comptes() { return comptes_; }
    const Comptes& comptes() const { return comptes_; }
    Postes& postes() { return postes_; }
    const Postes& postes() const { return postes_; }
    Virements& virements() { return virements_; }
    DebitsDifferes& debits() { return debits_; }
    // The ledger: its store and the month on screen.
    Budget& budget() { return budget_; }
    Previsions& previsions() { return previsions_; }
    BlocNotes& notes() { return notes_; }
    MemoireImport& imports() { return imports_; }
    ChoixRapports& rapports() { return rapports_; }
    // Every change of the tables since the start, to undo and redo. The accounts, the
    // categories and the ledger record their own; a window that changes a table as a whole
    // opens a step around its opening.
    PileAnnulation& annulations() { return annulations_; }

private:
    Dossier(const Horloge& horloge, std::string base, const Date& aujourdhui);
    void PosteEcheances(Ecritures& store);
    // What a read-only run leaves for a run that can write, for the load's report.
    void SignaleEnSuspens(Rapport& rapport) const;

    const Horloge& horloge_;
    FichiersDonnees fichiers_;
    Comptes comptes_;
    Postes postes_;
    Virements virements_;
    DebitsDifferes debits_;
    JoursChoisis jours_{virements_, debits_};
    Budget budget_;
    Previsions previsions_;
    BlocNotes notes_;
    MemoireImport imports_;
    ChoixRapports rapports_;
    PileAnnulation annulations_;
    std::vector<std::string> avis_;
    LectureSeule lectureSeule_ = LectureSeule::Non;
};
