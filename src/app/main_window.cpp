#include "app/main_window.h"
#include "ui_main_window.h"

#include "common/date.h"

#include "app/about_dialog.h"
#include "app/application.h"
#include "ledger/budget_window.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/combo.h"
#include "ui/messages.h"
#include "ui/text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

struct Commande
{
    const char* menu; // starts a new menu when set
    const char* nom;  // object name; empty for a separator
    const char16_t* texte;
    const char16_t* bulle;
    bool active;
};

// The menu bar. Items whose window is not built yet stay disabled.
const Commande Commandes[] = {
    {"Fichier", "Comptes1", u"&Comptes", u"", true},
    {nullptr, "Postes1", u"&Postes", u"", true},
    {nullptr, "", u"", u"", false},
    {nullptr, "Virements1", u"&Virements automatiques", u"", false},
    {nullptr, "Debits1", u"&Débits différés", u"Comptes à débit différé", false},
    {nullptr, "", u"", u"", false},
    {nullptr, "Quitter1", u"&Quitter", u"Quitter l'application", true},
    {"Edition", "Copier1", u"&Copier", u"", true},
    {nullptr, "Coller1", u"C&oller", u"", true},
    {nullptr, "", u"", u"", false},
    {nullptr, "Rechercher1", u"&Rechercher", u"", false},
    {"Budget", "Saisie1", u"&Saisie", u"Saisir une opération", true},
    {nullptr, "", u"", u"", false},
    {nullptr, "Soldes1", u"S&oldes des comptes", u"Soldes des comptes", false},
    {nullptr, "Repartition1", u"&Répartition par postes", u"Répartition des opérations par postes", false},
    {nullptr, "Bilan1", u"&Bilan annuel", u"Totaux par poste", false},
    {nullptr, "Pointage1", u"&Pointage", u"Pointer les écritures", true},
    {nullptr, "", u"", u"", false},
    {nullptr, "Tableau1", u"&Tableau prévisionnel", u"", false},
    {nullptr, "Etat1", u"&Etat des prévisons", u"", false},
    {"Outils", "Emprunts1", u"&Emprunts", u"Calcul d'amortissement d'un emprunt", false},
    {nullptr, "Placements1", u"&Placements", u"Calcul de rentabilité d'un placmeent", false},
    {nullptr, "", u"", u"", false},
    {nullptr, "BlocNotes1", u"&Bloc-notes", u"Bloc-notes", false},
    {"Utilitaires", "Calendrier1", u"&Calendrier", u"Calendrier", false},
    {nullptr, "Calculatrice1", u"C&alculatrice", u"Calculatrice", false},
    {nullptr, "Horloge1", u"&Horloge", u"Horloge", false},
    {nullptr, "Euro1", u"&Euro conversion", u"Convertisseur euro", false},
    {"Aide", "APropos1", u"&A propos...", u"Informations", true},
};

const char16_t* const TitresMenus[][2] = {{u"Fichier", u"&Fichier"},         {u"Edition", u"&Edition"},
                                          {u"Budget", u"&Budget"},           {u"Outils", u"&Outils"},
                                          {u"Utilitaires", u"&Utilitaires"}, {u"Aide", u"&Aide"}};

// Each tool button runs its menu command; its picture is drawn by the style.
struct Bouton
{
    const char* nom;
    const char* action;
    QStyle::StandardPixmap image;
};

const Bouton Boutons[] = {
    {"boutonComptes", "Comptes1", QStyle::SP_DirHomeIcon},
    {"boutonPostes", "Postes1", QStyle::SP_FileDialogDetailedView},
    {"boutonCopier", "Copier1", QStyle::SP_FileDialogNewFolder},
    {"boutonColler", "Coller1", QStyle::SP_DialogSaveButton},
    {"boutonRechercher", "Rechercher1", QStyle::SP_FileDialogContentsView},
    {"boutonSaisie", "Saisie1", QStyle::SP_FileDialogListView},
    {"boutonRepartition", "Repartition1", QStyle::SP_FileDialogInfoView},
    {"boutonSoldes", "Soldes1", QStyle::SP_DriveHDIcon},
    {"boutonBilan", "Bilan1", QStyle::SP_ComputerIcon},
};

QString Q(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

void SelecteurCompte::showPopup()
{
    if (currentText().isEmpty() && courant_)
        setEditText(VersQ(*courant_));
    QComboBox::showPopup();
}

TMainForm::TMainForm(Appli& appli) : appli_(appli), ui_(std::make_unique<Ui::TMainForm>())
{
    ui_->setupUi(this);
    statusBar()->addPermanentWidget(ui_->heure);

    // The menu commands stay in the table above, which the subsystems enable through Branche.
    CreeActions();
    CreeMenus();
    CreeBarre();

    minuterie_ = new QTimer(this);
    minuterie_->setObjectName(QStringLiteral("minuterie"));
    minuterie_->setInterval(1000);
    connect(minuterie_, &QTimer::timeout, this, &TMainForm::Tic);
    minuterie_->start();
}

TMainForm::~TMainForm() = default;

QAction* TMainForm::Action(const QString& nom) const
{
    return findChild<QAction*>(nom);
}

void TMainForm::CreeActions()
{
    for (const auto& c : Commandes) {
        if (!*c.nom)
            continue;
        auto* a = new QAction(Q(c.texte), this);
        a->setObjectName(QString::fromLatin1(c.nom));
        a->setStatusTip(Q(c.bulle));
        a->setEnabled(c.active);
    }
    Action(QStringLiteral("Quitter1"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    Action(QStringLiteral("Pointage1"))->setCheckable(true);

    auto relie = [this](const char* nom, auto&& faire) {
        connect(Action(QString::fromLatin1(nom)), &QAction::triggered, this, faire);
    };
    relie("Quitter1", [this] { Quitter(); });
    relie("Saisie1", [this] { Saisie(); });
    relie("Pointage1", [this] { Pointage(); });
    relie("Copier1", [this] { appli_.Budget().Copier(); });
    relie("Coller1", [this] { appli_.Budget().Coller(); });
    relie("APropos1", [this] { appli_.Ouvre(appli_.APropos()); });
    relie("Comptes1", [this] { appli_.Ouvre(appli_.Comptes()); });
    relie("Postes1", [this] {
        appli_.Postes().raise();
        appli_.Ouvre(appli_.Postes());
    });
}

void TMainForm::Branche(const char* nom, std::function<void()> faire)
{
    QAction* action = Action(QString::fromLatin1(nom));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, std::move(faire));
}

void TMainForm::CreeMenus()
{
    QMenu* menu = nullptr;
    for (const auto& c : Commandes) {
        if (c.menu) {
            for (const auto& t : TitresMenus)
                if (Q(t[0]) == QString::fromLatin1(c.menu)) {
                    menu = menuBar()->addMenu(Q(t[1]));
                    menu->setObjectName(QString::fromLatin1(c.menu));
                }
        }
        if (*c.nom)
            menu->addAction(Action(QString::fromLatin1(c.nom)));
        else
            menu->addSeparator();
    }
}

void TMainForm::CreeBarre()
{
    for (const auto& b : Boutons) {
        auto* bouton = ui_->barreOutils->findChild<QToolButton*>(QString::fromLatin1(b.nom));
        bouton->setIcon(style()->standardIcon(b.image));
        QAction* action = Action(QString::fromLatin1(b.action));
        bouton->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, bouton, &QToolButton::setEnabled);
        connect(bouton, &QToolButton::clicked, action, &QAction::trigger);
    }
    ui_->selecteurCompte->Suit(compteCourant_);
    RefuseSaisie(ui_->selecteurCompte);
    connect(ui_->selecteurCompte, &QComboBox::activated, this, &TMainForm::CompteChoisi);
}

void TMainForm::AccueilleBudget(TBudget& budget)
{
    sousFenetreBudget_ = ui_->zoneFenetres->addSubWindow(
        &budget, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    sousFenetreBudget_->setObjectName(QStringLiteral("BudgetSousFenetre"));
    sousFenetreBudget_->setWindowIcon(budget.style()->standardIcon(QStyle::SP_FileDialogListView));
    connect(&budget, &TBudget::demandeComptes, Action(QStringLiteral("Comptes1")), &QAction::trigger);
    budget.show();
}

void TMainForm::ChoisitPremierCompte()
{
    appli_.Comptes().LitComptes(ui_->selecteurCompte);
    compteCourant_ =
        ui_->selecteurCompte->count() > 0 ? Vers1252(ui_->selecteurCompte->itemText(0)) : std::string();
    // An account the ledger cannot keep is not shown as current: the selector names the
    // account whose entries are on screen.
    // The activation that follows reads the month: it is read once at start-up.
    if (!appli_.Budget().SetCompte(compteCourant_, false))
        compteCourant_ = appli_.Budget().Core().Month().NomCompte();
    appli_.Budget().SetAucunCompte(ui_->selecteurCompte->count() == 0);
    MontreCompteCourant();
}

void TMainForm::SuitComptes()
{
    appli_.Comptes().LitComptes(ui_->selecteurCompte);
    const auto noms = appli_.Comptes().Table().Noms();
    if (std::find(noms.begin(), noms.end(), compteCourant_) == noms.end() ||
        appli_.Budget().Core().Month().NomCompte() != compteCourant_) {
        const std::string premier = noms.empty() ? std::string() : noms.front();
        compteCourant_ =
            appli_.Budget().SetCompte(premier) ? premier : appli_.Budget().Core().Month().NomCompte();
    }
    appli_.Budget().SetAucunCompte(noms.empty());
    MontreCompteCourant();
}

void TMainForm::MontreCompteCourant()
{
    ui_->selecteurCompte->setEditText(VersQ(compteCourant_));
    if (auto* edition = ui_->selecteurCompte->lineEdit()) {
        edition->deselect();
        edition->setCursorPosition(0);
    }
}

void TMainForm::CompteChoisi(int index)
{
    const std::string choisi = Vers1252(ui_->selecteurCompte->itemText(index));
    if (appli_.Budget().SetCompte(choisi))
        compteCourant_ = choisi;
    MontreCompteCourant();
}

void TMainForm::Tic()
{
    ui_->heure->setText(VersQ(TexteHeure(appli_.Horl().HeureDuJour())));
    if (!ui_->selecteurCompte->view()->isVisible())
        MontreCompteCourant();
}

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (charge_)
        return;
    charge_ = true;
    Tic();
    appli_.Charge();
}

void TMainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        MontreCompteCourant();
}

void TMainForm::Saisie()
{
    appli_.Budget().SetCompte(compteCourant_);
    sousFenetreBudget_->show();
    sousFenetreBudget_->raise();
    ui_->zoneFenetres->setActiveSubWindow(sousFenetreBudget_);
}

void TMainForm::Pointage()
{
    appli_.Budget().SetPointage(Action(QStringLiteral("Pointage1"))->isChecked());
}

void TMainForm::Quitter()
{
    if (!appli_.Quitte())
        return; // the error is shown; nothing is lost while the program stays open
    quitte_ = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    if (!quitte_) {
        appli_.Budget().RendPostes();
        if (appli_.Donnees().Modifie() &&
            !appli_.Msg().Confirme(QStringLiteral("Quitter sans enregistrer les modifications ?"))) {
            e->ignore();
            return;
        }
    }
    appli_.Libere(); // the program ends: another copy may open the folder
    e->accept();
}
