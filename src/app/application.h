#pragma once

#include "app/commands.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

class Dossier;
class Pas;
class Horloge;
class Messages;
class QDialog;
class QTimer;
class QWidget;
class VerrouDonnees;
class SuiviReprise;
class TRestauration;
class TRapprochement;
class TDepensesParPoste;
class TEtatAnnuel;
class FenetreRapportPeriode;
class TAboutBox;
class TBnotes;
class TBilan;
class TBudget;
class TCalendrier;
class TComptes;
class TEmprunt;
class TEtatP;
class TEurof;
class TGraphique;
class TImport;
class TDebitDiffere;
class TForm3;
class THorloge;
class TMainForm;
class TPlacement;
class TPocket;
class TPostes;
class TTableauP;
class TVirement;
class TRechercher;
class TRepartition;
class TSoldes;

// The run: the data folder, the frame and the ledger from the start, every other window built
// when first asked for and kept until the end, so that what it shows between openings stays.
// Windows are handed the data folder's tables, never each other. Each menu command is a row of
// the table of application.cpp, which says what it does.
class Appli : public PiloteCadre
{
public:
    Appli(Messages& messages, const Horloge& horloge);
    ~Appli();

    // Shows the frame maximised; its first showing loads the data.
    // A folder that cannot be written to opens read-only; one that cannot be locked (another
    // copy holds it, the disk is full) is offered read-only. False, nothing touched in the
    // folder, when the user declines.
    bool Demarre();
    // Gives the data folder up, when the frame closes.
    void Libere() override;
    // The load sequence, then the first account and the ledger's month; for a first start, the
    // welcome in the ledger's place.
    void Charge() override;
    // The save sequence; false, with the error shown, when a file could not be written. A
    // read-only run, where nothing could be changed, saves nothing and asks nothing.
    bool Quitte() override;
    // "Enregistrer": the same save, the program going on.
    bool Enregistre();
    // The frame closed with unsaved changes: the user saves them, leaves them, or stays; true
    // when the frame may close.
    bool FermeAvecChanges() override;
    // "Restaurer une sauvegarde...": the chosen backup's files through the save, then the
    // program starts again on them.
    void Restaure();
    // "Fichier > Reprendre une copie en conflit...".
    void ReprendCopieEnConflit();
    // The frame's tick: the recovery of unsaved work follows the changes.
    void SuitReprise() override;
    SuiviReprise* Suivi() { return suivi_.get(); }
    // How the program starts again after a restore; false when it could not.
    void SetRelance(std::function<bool()> relance) { relance_ = std::move(relance); }
    // Built at the first call.
    TRestauration& FenetreRestauration();
    // Shows a window modally over the frame. The ledger counts as deactivated meanwhile.
    void Ouvre(QDialog& fenetre);
    // The same, what the window changes being one step of the undo list.
    void Ouvre(QDialog& fenetre, const std::string& nom, const std::function<void(Pas&)>& garde);
    // What a menu command does: its row's.
    void Execute(Commande commande) override;
    // Undoes (or redoes) the last change, while no window is open over the frame; the ledger
    // then shows the month it touched, and the other windows their tables when next opened.
    void Defait(bool annule);

    // The commands that are more than opening their window.
    void OuvreSoldes();
    // True when the user chose an entry, which the ledger then shows.
    bool OuvreRecherche();
    // A report's double-click or Enter: the search on the entries behind the figure; an entry
    // chosen there closes the report for the ledger.
    template <class R> void DetailDansLaRecherche(R& rapport);
    void OuvreEvolutionSoldes();
    void Importe();
    void OuvreRegles();
    // Beside the ledger, which then ticks entries off.
    void OuvreRapprochement();
    // In a read-only run, says why a command that would change data cannot: true then.
    bool RefuseEnLectureSeule();

    Messages& Msg() { return messages_; }
    const Horloge& Horl() const { return horloge_; }
    Dossier& Donnees() { return *dossier_; }
    TMainForm& Cadre() { return *cadre_; }
    TBudget& FenetreBudget() { return *budget_; }

    // Built at the first call.
    TAboutBox& FenetreAPropos();
    THorloge& FenetreHorloge();
    TPocket& FenetreCalculatrice();
    TEurof& FenetreEuro();
    TComptes& FenetreComptes();
    TForm3& FenetreCompte();
    TPostes& FenetrePostes();
    TCalendrier& FenetreCalendrier();
    TBnotes& FenetreBlocNotes();
    TEmprunt& FenetreEmprunts();
    TPlacement& FenetrePlacements();
    TTableauP& FenetreTableauPrevisionnel();
    TEtatP& FenetreEtatPrevisions();
    TVirement& FenetreVirements();
    TDebitDiffere& FenetreDebitsDifferes();
    TSoldes& FenetreSoldes();
    TRepartition& FenetreRepartition();
    TBilan& FenetreBilan();
    TRechercher& FenetreRecherche();
    TGraphique& FenetreEvolutionSoldes();
    TImport& FenetreImport();
    TRapprochement& FenetreRapprochement();
    TDepensesParPoste& FenetreDepensesParPoste();
    TEtatAnnuel& FenetrePrevisionsAnnee();

private:
    // The save, after the question about the files that could not be read, which ends on
    // `suite` ("Quitter quand même ?").
    bool SauveTout(const QString& suite, const char* commande);
    // Offers the unsaved changes found at start back; before the files are read.
    void OffreReprise();
    std::unique_ptr<SuiviReprise> suivi_;
    std::function<bool()> relance_;

    // After an import that knows the bank's closing balance: whether the pointed balance is it.
    void DitSoldeDuReleve();
    // A table whose file did not load is shown but not changed.
    void MarqueLectureSeule();
    // The first start's welcome, in the ledger's place while the folder has no account.
    void Accueille();

    Messages& messages_;
    const Horloge& horloge_;
    // Created before any window and gone after the last one.
    std::unique_ptr<Dossier> dossier_;
    std::unique_ptr<VerrouDonnees> verrou_;
    // Refreshes the lock every minute while the folder is held.
    std::unique_ptr<QTimer> rafraichit_;
    std::unique_ptr<TMainForm> cadre_;
    TBudget* budget_ = nullptr;
    // The other windows, by their class, as they are built; owned by the frame, as Qt children.
    std::unordered_map<std::type_index, QWidget*> fenetres_;
    // The window of class T, built by `construit` at the first call.
    template <class T, class F> T& AuBesoin(F&& construit);
    // The window of class T if it was built.
    template <class T> T* Construite() const;
};
