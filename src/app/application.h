#pragma once

#include "app/data_files.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Ecritures;
class Horloge;
class MemoireImport;
class Messages;
class QDialog;
class SuiviReprise;
class TRestauration;
class VerrouDonnees;
class TAboutBox;
class TBnotes;
class TBilan;
class TBudget;
class TGraphique;
class TCalendrier;
class TComptes;
class TEmprunt;
class TEtatP;
class TEurof;
class TDebitDiffere;
class TForm3;
class THorloge;
class TImport;
class TMainForm;
class TPlacement;
class TPocket;
class TPostes;
class TTableauP;
class TVirement;
class TRechercher;
class TRepartition;
class TSoldes;

// Every window, created once in order and alive for the whole run; windows reach each other
// through it.
class Appli
{
public:
    Appli(Messages& messages, const Horloge& horloge);
    ~Appli();

    // Shows the frame maximised; its first showing loads the data.
    // False, with the message shown and no data file touched, when another copy of the
    // program holds the data folder or its lock cannot be made.
    bool Demarre();
    // Gives the data folder up, when the frame closes.
    void Libere();
    // The load sequence, then the first account and the ledger's month.
    void Charge();
    // The save sequence; false, with the error shown, when a file could not be written.
    bool Quitte();
    // "Enregistrer": the same save, the program going on.
    bool Enregistre();
    // "Restaurer une sauvegarde...": the chosen backup's files through the save, then the
    // program starts again on them.
    void Restaure();
    // The frame's tick: the recovery of unsaved work follows the changes.
    void SuitReprise();
    SuiviReprise* Suivi() { return suivi_.get(); }
    // How the program starts again after a restore; false when it could not.
    void SetRelance(std::function<bool()> relance) { relance_ = std::move(relance); }
    // Shows a window modally over the frame. The ledger counts as deactivated meanwhile.
    void Ouvre(QDialog& fenetre);

    Messages& Msg() { return messages_; }
    const Horloge& Horl() const { return horloge_; }
    FichiersDonnees& Donnees() { return donnees_; }
    TMainForm& Principale() { return *principale_; }
    TAboutBox& APropos() { return *aPropos_; }
    THorloge& FenetreHorloge() { return *horloge1_; }
    TPocket& Pocket() { return *pocket_; }
    TEurof& Eurof() { return *eurof_; }
    TComptes& Comptes() { return *comptes_; }
    TForm3& Form3() { return *form3_; }
    TPostes& Postes() { return *postes_; }
    TBudget& Budget() { return *budget_; }
    TCalendrier& Calendrier() { return *calendrier_; }
    TBnotes& Bnotes() { return *bnotes_; }
    TEmprunt& Emprunt() { return *emprunt_; }
    TPlacement& Placement() { return *placement_; }
    TTableauP& TableauP() { return *tableauP_; }
    TEtatP& EtatP() { return *etatP_; }
    TVirement& Virement() { return *virement_; }
    TDebitDiffere& DebitDiffere() { return *debitDiffere_; }
    TSoldes& Soldes() { return *soldes_; }
    TRepartition& Repartition() { return *repartition_; }
    TBilan& Bilan() { return *bilan_; }
    TRechercher& Rechercher() { return *rechercher_; }
    TGraphique& EvolutionSoldes() { return *evolution_; }
    TImport& Import() { return *import_; }
    MemoireImport& MemoireImports() { return *memoireImport_; }

private:
    // The save, after the question about the files that could not be read, which ends on
    // `suite` ("Quitter quand même ?").
    bool SauveTout(const QString& suite);
    // Offers the unsaved changes found at start back; before the load.
    void OffreReprise();
    std::unique_ptr<SuiviReprise> suivi_;
    std::function<bool()> relance_;
    TRestauration* restauration_ = nullptr;

    // Posts the due transfers, then the due deferred debits, once the ledger file is read.
    void PosteEcheances(Ecritures& store);

    Messages& messages_;
    const Horloge& horloge_;
    FichiersDonnees donnees_;
    std::unique_ptr<VerrouDonnees> verrou_;
    // The postings' messages, shown after the read errors of the whole load.
    std::vector<QString> annonces_;
    std::unique_ptr<TMainForm> principale_;
    // Owned by the frame, as Qt children.
    TAboutBox* aPropos_ = nullptr;
    THorloge* horloge1_ = nullptr;
    TPocket* pocket_ = nullptr;
    TEurof* eurof_ = nullptr;
    TComptes* comptes_ = nullptr;
    TForm3* form3_ = nullptr;
    TPostes* postes_ = nullptr;
    TBudget* budget_ = nullptr;
    TCalendrier* calendrier_ = nullptr;
    TBnotes* bnotes_ = nullptr;
    TEmprunt* emprunt_ = nullptr;
    TPlacement* placement_ = nullptr;
    TTableauP* tableauP_ = nullptr;
    TEtatP* etatP_ = nullptr;
    TVirement* virement_ = nullptr;
    TDebitDiffere* debitDiffere_ = nullptr;
    TSoldes* soldes_ = nullptr;
    TRepartition* repartition_ = nullptr;
    TBilan* bilan_ = nullptr;
    TRechercher* rechercher_ = nullptr;
    TGraphique* evolution_ = nullptr;
    std::unique_ptr<MemoireImport> memoireImport_;
    TImport* import_ = nullptr;
};
