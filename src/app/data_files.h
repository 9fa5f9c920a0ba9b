#pragma once

#include "app/data_seal.h"
#include "backup/recovery.h"
#include "backup/restore.h"
#include "common/data_owner.h"
#include "common/save_batch.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class PileAnnulation;

// The data files in their load and save order. Each owner takes its place once. A file that
// cannot be read is reported and the load goes on with the next one; an owner whose file
// could not be loaded is never saved: writing its near-empty table would replace the file
// that holds the user's data. A save error stops the save sequence at that step.
class Horloge;

class FichiersDonnees : public FichiersSuivis
{
public:
    explicit FichiersDonnees(std::string base = "Budget.bgt") : base_(std::move(base)) {}

    struct Echec
    {
        std::string fichier; // the file's name when the error gives it
        std::string message;
    };

    void Ajoute(Proprietaire& p) { proprietaires_.push_back(&p); }
    // The undo list learns of every save that went through.
    void Suit(PileAnnulation* pile) { pile_ = pile; }
    // Every owner in order; the errors of those that did not load, in order.
    std::vector<Echec> ChargeTout();
    // False before the load and for an owner whose load failed.
    bool Charge(const Proprietaire& p) const override;
    // The files that did not load, for the question at quitting.
    std::vector<std::string> NonCharges() const;
    // All or nothing across the files: see LotSauvegarde. The owners count as saved only once
    // the whole batch went through, so that a retry writes everything again. `commande`: what
    // the save is for, as LotSauvegarde takes it.
    void SauveTout(const std::string& commande = {});
    // From then on every save first keeps the set it replaces in the backups folder, dated by
    // `horloge`; a backup that fails stops the save before anything is replaced.
    void GardeAvantRemplacement(const Horloge& horloge) { horloge_ = &horloge; }
    // A backup's files in place of the data files, in one save (see PlanRestauration): the set
    // replaced kept as a new backup, then the note, the journaled renames and the removals; the
    // owners' tables are not written. What to remove is weighed again against the folder.
    // Throws ErreurFichier, the files as they were. Once the files are replaced it no longer
    // throws: it returns what could not be removed and why (done again at the next start).
    std::string Restaure(const PlanRestauration& plan);
    // The recovered unsaved changes written over the files, in one save; before the load.
    void Reprend(const Reprise& reprise) override;
    // Finishes a restore interrupted after its renames; before the load, after Recupere.
    FinRestauration TermineRestauration();
    // The data files of the set that exist now.
    std::vector<std::string> Existants() const;
    std::string Dossier() const override;
    // Completes or undoes a save that was interrupted; before the load.
    BilanRecuperation Recupere();
    // The bare names of the files a save may replace: the base's stem with each owner's
    // extension.
    std::set<std::string> Cibles() const override;
    // The seal of the set, written last by every save (see data_seal.h).
    std::string CheminSceau() const;
    // The files present against the seal; empty when there is no seal (a folder of an earlier
    // version, files from elsewhere) or they match it. The files are read through the
    // ReserveLectures open, if any, so that the load does not read them again.
    Melange VerifieSceau() const;
    bool Modifie() const override;
    // Whether a save hands the owner its file to write: changed by the user, or its file
    // exists, or the ledger (written at every save).
    bool AEcrire(const Proprietaire& p) const override;
    const std::vector<Proprietaire*>& Proprietaires() const override { return proprietaires_; }
    const std::string& FichierBase() const override { return base_; }

private:
    // The backup, the batch around `produit` (which writes the temporaries), the renames, then
    // the pruning of the backups.
    // `garder`: the set replaced goes to the backups first (when a clock was given).
    // `gardee`: called with the backup's name once it is on disk, before the journal; what it
    // throws stops the save, nothing replaced.
    // `retires`: the files the save removes once its renames are done (a restore's), which the
    // seal does not name.
    void Remplace(const std::string& commande, const std::function<void()>& produit, bool garder = true,
                  const std::function<void(const std::string&)>& gardee = {},
                  const std::vector<std::string>& retires = {});
    // The seal of the set the batch leaves, handed to it last.
    void EcritSceau(const LotSauvegarde& lot, const std::vector<std::string>& retires) const;

    const Horloge* horloge_ = nullptr;
    // A save of the tables went through in this run: the files hold what the owners wrote.
    bool ecrits_ = false;
    std::string base_;
    std::vector<Proprietaire*> proprietaires_;
    std::vector<const Proprietaire*> charges_;
    std::vector<Echec> echecs_;
    PileAnnulation* pile_ = nullptr;
};
