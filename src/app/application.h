#pragma once

#include "app/data_files.h"

#include <memory>

class Horloge;
class Messages;
class QDialog;
class TAboutBox;
class TBilan;
class TBudget;
class TComptes;
class TForm3;
class TMainForm;
class TPostes;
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
    void Demarre();
    // The load sequence, then the first account and the ledger's month.
    void Charge();
    // The save sequence; false, with the error shown, when a file could not be written.
    bool Quitte();
    // Shows a window modally over the frame. The ledger counts as deactivated meanwhile.
    void Ouvre(QDialog& fenetre);

    Messages& Msg() { return messages_; }
    const Horloge& Horl() const { return horloge_; }
    FichiersDonnees& Donnees() { return donnees_; }
    TMainForm& Principale() { return *principale_; }
    TAboutBox& APropos() { return *aPropos_; }
    TComptes& Comptes() { return *comptes_; }
    TForm3& Form3() { return *form3_; }
    TPostes& Postes() { return *postes_; }
    TBudget& Budget() { return *budget_; }
    TSoldes& Soldes() { return *soldes_; }
    TRepartition& Repartition() { return *repartition_; }
    TBilan& Bilan() { return *bilan_; }
    TRechercher& Rechercher() { return *rechercher_; }

private:
    Messages& messages_;
    const Horloge& horloge_;
    FichiersDonnees donnees_;
    std::unique_ptr<TMainForm> principale_;
    // Owned by the frame, as Qt children.
    TAboutBox* aPropos_ = nullptr;
    TComptes* comptes_ = nullptr;
    TForm3* form3_ = nullptr;
    TPostes* postes_ = nullptr;
    TBudget* budget_ = nullptr;
    TSoldes* soldes_ = nullptr;
    TRepartition* repartition_ = nullptr;
    TBilan* bilan_ = nullptr;
    TRechercher* rechercher_ = nullptr;
};
