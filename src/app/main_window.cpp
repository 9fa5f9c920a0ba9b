#include "app/main_window.h"
#include "ui_main_window.h"

#include "common/date.h"
#include "common/list_file.h"
#include "common/text.h"

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/welcome_window.h"
#include "help/help_window.h"
#include "help/pages.h"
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
#include <QIcon>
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
    {nullptr, "Importer1", u"&Importer un relevé...", u"Importer un relevé de la banque (OFX, QIF, CSV)",
     false},
    {nullptr, "", u"", u"", false},
    {nullptr, "Virements1", u"&Virements automatiques", u"", false},
    {nullptr, "Debits1", u"&Débits différés", u"Comptes à débit différé", false},
    {nullptr, "", u"", u"", false},
    {nullptr, "Enregistrer1", u"&Enregistrer", u"Enregistrer les modifications sans quitter", false},
    {nullptr, "Restaurer1", u"&Restaurer une sauvegarde...",
     u"Revenir aux fichiers d'un enregistrement passé", false},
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
    {nullptr, "EvolutionSoldes1", u"É&volution des soldes", u"Solde de chaque compte en fin de mois", false},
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
    {"Aide", "Sommaire1", u"&Sommaire", u"Manuel de l'utilisateur", true},
    {nullptr, "APropos1", u"&A propos...", u"Informations", true},
};

// The key of each menu command, shown in its menu. Ctrl+Shift keeps the Ctrl letters to the text
// fields (Ctrl+C copies the selected text there); Quitter also answers the desktop's Ctrl+Q.
struct Touche
{
    const char* nom;
    const char* touches; // the first one is shown in the menu
};

const Touche Touches[] = {
    {"Comptes1", "Ctrl+Shift+A"},
    {"Postes1", "Ctrl+Shift+P"},
    {"Virements1", "Ctrl+Shift+T"},
    {"Debits1", "Ctrl+Shift+D"},
    {"Quitter1", "Alt+X; Ctrl+Q"},
    {"Enregistrer1", "Ctrl+S"},
    {"Restaurer1", "Ctrl+Shift+U"},
    {"Copier1", "Ctrl+Shift+C"},
    {"Coller1", "Ctrl+Shift+V"},
    {"Rechercher1", "Ctrl+F"},
    {"Saisie1", "Ctrl+Shift+S"},
    {"Soldes1", "Ctrl+Shift+O"},
    {"Repartition1", "Ctrl+Shift+R"},
    {"Bilan1", "Ctrl+Shift+B"},
    {"Pointage1", "Ctrl+Shift+K"},
    {"Tableau1", "Ctrl+Shift+L"},
    {"Etat1", "Ctrl+Shift+E"},
    {"EvolutionSoldes1", "Ctrl+Shift+G"},
    {"Importer1", "Ctrl+I"},
    {"Emprunts1", "F5"},
    {"Placements1", "F6"},
    {"BlocNotes1", "F7"},
    {"Calendrier1", "F8"},
    {"Calculatrice1", "F9"},
    {"Horloge1", "F11"},
    {"Euro1", "F12"},
    {"Sommaire1", "F1"},
    {"APropos1", "Ctrl+F1"},
};

const char16_t* const TitresMenus[][2] = {{u"Fichier", u"&Fichier"},         {u"Edition", u"&Edition"},
                                          {u"Budget", u"&Budget"},           {u"Outils", u"&Outils"},
                                          {u"Utilitaires", u"&Utilitaires"}, {u"Aide", u"&Aide"}};

// Each tool button runs its menu command. Its picture is the icon theme's one of that standard
// name, or the drawing of the same name in the program's resources when the theme has none.
struct Bouton
{
    const char* nom;
    const char* action;
    const char* image;
};

const Bouton Boutons[] = {
    {"boutonComptes", "Comptes1", "x-office-address-book"},
    {"boutonPostes", "Postes1", "view-list-details"},
    {"boutonCopier", "Copier1", "edit-copy"},
    {"boutonColler", "Coller1", "edit-paste"},
    {"boutonRechercher", "Rechercher1", "edit-find"},
    {"boutonSaisie", "Saisie1", "document-edit"},
    {"boutonRepartition", "Repartition1", "office-chart-pie"},
    {"boutonSoldes", "Soldes1", "office-chart-bar"},
    {"boutonBilan", "Bilan1", "x-office-spreadsheet"},
    {"boutonImporter", "Importer1", "document-import"},
};

QIcon Image(const char* nom)
{
    const QString n = QString::fromLatin1(nom);
    return QIcon::fromTheme(n, QIcon(QStringLiteral(":/icones/%1.svg").arg(n)));
}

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
    // F1 in any window opens that window's page of the manual.
    aide_ = new TAide(this);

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
    for (const auto& t : Touches)
        if (QAction* a = Action(QString::fromLatin1(t.nom)))
            a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(t.touches)));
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
    relie("Sommaire1", [this] { aide_->Montre(PageSommaire); });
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
        bouton->setIcon(Image(b.image));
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
    sousFenetreBudget_->setWindowIcon(Image("document-edit"));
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

bool TMainForm::ChoisitCompte(const std::string& nom)
{
    const bool fait = nom == compteCourant_ || appli_.Budget().SetCompte(nom);
    if (fait)
        compteCourant_ = nom;
    MontreCompteCourant();
    return fait;
}

void TMainForm::Tic()
{
    appli_.SuitReprise();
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
    // The welcome is for a first start: a folder that holds some data already (a file that
    // could not be read, categories without accounts) gets the ledger's own notice instead.
    bool vide = appli_.Comptes().Table().Lignes().empty();
    for (const char* extension : {".cpt", ".pst", ".vrt", ".ddf", ".bgt", ".prv", ".bnt"})
        vide = vide && !FichierExiste(NomFichier(appli_.Donnees().FichierBase(), extension));
    if (vide)
        accueil_ = new TAccueil(appli_, *ui_->zoneFenetres, *sousFenetreBudget_);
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
            !appli_.Msg().ConfirmePrudent(QStringLiteral("Quitter sans enregistrer les modifications ?"))) {
            e->ignore();
            return;
        }
    }
    appli_.Libere(); // the program ends: another copy may open the folder
    e->accept();
}
