#pragma once

#include "app/commands.h"
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <array>
#include <memory>
#include <span>
#include <string>

class Dossier;
class Horloge;
struct Heure;
class PileAnnulation;
class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class GuetteAide;
class TAide;
class TBudget;

namespace Ui {
class TMainForm;
}

// The account selector; opening its list with an empty text shows the current account first.
class SelecteurCompte : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void Suit(const std::string& courant) { courant_ = &courant; }
    void showPopup() override;

private:
    const std::string* courant_ = nullptr;
};

// A menu of the frame: each command shows its every key ("Alt+X, Ctrl+Q"), where Qt's own
// shows the first one only.
class MenuCadre : public QMenu
{
public:
    using QMenu::QMenu;
    // What the menu draws for the command.
    QStyleOptionMenuItem Option(const QAction* action) const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// The frame: menus, tool bar with the account selector, status line with the clock, and the
// ledger as its one child window.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // Its menus are the commands' rows, each run by `pilote`.
    TMainForm(PiloteCadre& pilote, const Dossier& dossier, const Horloge& horloge,
              std::span<const Definition> commandes);
    ~TMainForm() override;

    // Takes the ledger as the one child window.
    void AccueilleBudget(TBudget& budget);
    // Fills the account selector and makes its first entry the current account.
    void ChoisitPremierCompte();
    // Refills the account selector from the accounts list; the current account stays when it
    // is still there, otherwise the first one takes its place.
    void SuitComptes();
    const std::string& CompteCourant() const { return compteCourant_; }
    // Makes the account current as its choice in the selector does; false when it cannot be.
    bool ChoisitCompte(const std::string& nom);
    QAction* Action(Commande commande) const { return actions_[static_cast<std::size_t>(commande)]; }

    // The Edition menu names the step the next undo and redo would take.
    void MontreAnnulations(const PileAnnulation& pile);
    // After an undo or redo: the account selector follows the accounts and the ledger, which
    // shows its month again when the step touched it (`mois`).
    void ApresAnnulation(bool mois);

    // A run that may write nothing in the data folder: the title and the status line say so,
    // the latter's tip says why.
    void MontreLectureSeule(const QString& raison);

    void Quitter();
    // Closes the program without the question and without saving (after a restore).
    void FermeSansEnregistrer()
    {
        quitte_ = true;
        close();
    }
    void Saisie();
    void Pointage();
    // A lasting notice in the status line; empty clears it.
    void MontreEtat(const QString& texte);
    // "Enregistré à 16:02", until the next change.
    void MontreEnregistrement(const Heure& heure);
    TAide& Aide();
    // Where the first start's welcome takes the ledger's place.
    QMdiArea& ZoneFenetres();
    QMdiSubWindow& SousFenetreBudget() { return *sousFenetreBudget_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void CreeActions();
    void CreeMenus();
    void CreeBarre();
    void Tic();
    void CompteChoisi(int index);
    void MontreCompteCourant();
    // The ledger's size and place of the last run, or its design size at the top left.
    void PlaceBudget();
    void GardePlace();

    PiloteCadre& pilote_;
    const Dossier& dossier_;
    const Horloge& horloge_;
    std::span<const Definition> commandes_;
    TBudget* budget_ = nullptr;
    std::string compteCourant_;
    bool charge_ = false;
    bool quitte_ = false;
    bool enregistrementMontre_ = false;

    std::unique_ptr<Ui::TMainForm> ui_;
    std::array<QAction*, NbCommandes> actions_{};
    QMdiSubWindow* sousFenetreBudget_ = nullptr;
    // The ledger's place when not maximised.
    QRect placeBudget_;
    QTimer* minuterie_;
    GuetteAide* aide_ = nullptr;
};
