#include "app/main_window.h"
#include "ui_main_window.h"

#include "common/date.h"
#include "common/list_file.h"
#include "common/text.h"

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/data_folder.h"
#include "app/welcome_window.h"
#include "backup/recovery.h"
#include "help/help_window.h"
#include "help/pages.h"
#include "ledger/budget_window.h"
#include "ui/combo.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "undo/history.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// Every command of the menu bar, in the order of Commande. `menu` starts a new menu; `separe`
// puts a separator before the command. The first key is shown in the menu. Ctrl+Shift keeps
// the Ctrl letters to the text fields (Ctrl+C copies the selected text there); Quitter also
// answers the desktop's Ctrl+Q.
struct Definition
{
    Commande commande;
    const char* menu;
    bool separe;
    const char* nom; // object name
    const char16_t* texte;
    const char16_t* bulle;
    const char* touches;
};

constexpr Definition Definitions[] = {
    {Commande::Comptes, "Fichier", false, "Comptes1", u"&Comptes", u"", "Ctrl+Shift+A"},
    {Commande::Postes, nullptr, false, "Postes1", u"&Postes", u"", "Ctrl+Shift+P"},
    {Commande::Importer, nullptr, true, "Importer1", u"&Importer un relevé...",
     u"Importer un relevé de la banque (OFX, QIF, CSV)", "Ctrl+I"},
    {Commande::Regles, nullptr, false, "Regles1", u"Rè&gles d'affectation...",
     u"Les postes donnés aux opérations importées", "Ctrl+Shift+I"},
    {Commande::Virements, nullptr, true, "Virements1", u"&Virements automatiques", u"", "Ctrl+Shift+T"},
    {Commande::Debits, nullptr, false, "Debits1", u"&Débits différés", u"Comptes à débit différé",
     "Ctrl+Shift+D"},
    {Commande::Enregistrer, nullptr, true, "Enregistrer1", u"&Enregistrer",
     u"Enregistrer les modifications sans quitter", "Ctrl+S"},
    {Commande::Restaurer, nullptr, false, "Restaurer1", u"&Restaurer une sauvegarde...",
     u"Revenir aux fichiers d'un enregistrement passé", "Ctrl+Shift+U"},
    {Commande::RepriseCopie, nullptr, false, "RepriseCopie1", u"Reprendre une copie en con&flit...",
     u"Ajouter les écritures d'une copie en conflit laissée par un service de synchronisation",
     "Ctrl+Shift+Y"},
    {Commande::Quitter, nullptr, true, "Quitter1", u"&Quitter", u"Quitter l'application", "Alt+X; Ctrl+Q"},
    {Commande::Annuler, "Edition", false, "Annuler1", u"&Annuler",
     u"Annuler la dernière modification des données", "Ctrl+Z"},
    {Commande::Retablir, nullptr, false, "Retablir1", u"Ré&tablir",
     u"Rétablir la dernière modification annulée", "Ctrl+Y; Ctrl+Shift+Z"},
    {Commande::Copier, nullptr, true, "Copier1", u"&Copier", u"", "Ctrl+Shift+C"},
    {Commande::Coller, nullptr, false, "Coller1", u"C&oller", u"", "Ctrl+Shift+V"},
    {Commande::Rechercher, nullptr, true, "Rechercher1", u"&Rechercher", u"", "Ctrl+F"},
    {Commande::Saisie, "Budget", false, "Saisie1", u"&Saisie", u"Saisir une opération", "Ctrl+Shift+S"},
    {Commande::Soldes, nullptr, true, "Soldes1", u"S&oldes des comptes", u"Soldes des comptes",
     "Ctrl+Shift+O"},
    {Commande::Repartition, nullptr, false, "Repartition1", u"&Répartition par postes",
     u"Répartition des opérations par postes", "Ctrl+Shift+R"},
    {Commande::Bilan, nullptr, false, "Bilan1", u"&Bilan annuel", u"Totaux par poste", "Ctrl+Shift+B"},
    {Commande::EvolutionSoldes, nullptr, false, "EvolutionSoldes1", u"É&volution des soldes",
     u"Solde de chaque compte en fin de mois", "Ctrl+Shift+G"},
    {Commande::Pointage, nullptr, false, "Pointage1", u"&Pointage", u"Pointer les écritures", "Ctrl+Shift+K"},
    {Commande::Tableau, nullptr, true, "Tableau1", u"&Tableau prévisionnel", u"", "Ctrl+Shift+L"},
    {Commande::Etat, nullptr, false, "Etat1", u"&Etat des prévisons", u"", "Ctrl+Shift+E"},
    {Commande::Emprunts, "Outils", false, "Emprunts1", u"&Emprunts", u"Calcul d'amortissement d'un emprunt",
     "F5"},
    {Commande::Placements, nullptr, false, "Placements1", u"&Placements",
     u"Calcul de rentabilité d'un placmeent", "F6"},
    {Commande::BlocNotes, nullptr, true, "BlocNotes1", u"&Bloc-notes", u"Bloc-notes", "F7"},
    {Commande::Calendrier, "Utilitaires", false, "Calendrier1", u"&Calendrier", u"Calendrier", "F8"},
    {Commande::Calculatrice, nullptr, false, "Calculatrice1", u"C&alculatrice", u"Calculatrice", "F9"},
    {Commande::Horloge, nullptr, false, "Horloge1", u"&Horloge", u"Horloge", "F11"},
    {Commande::Euro, nullptr, false, "Euro1", u"&Euro conversion", u"Convertisseur euro", "F12"},
    {Commande::Sommaire, "Aide", false, "Sommaire1", u"&Sommaire", u"Manuel de l'utilisateur", "F1"},
    {Commande::APropos, nullptr, false, "APropos1", u"&A propos...", u"Informations", "Ctrl+F1"},
    {Commande::Rapprocher, "Budget", true, "Rapprocher1", u"Rapproc&her...",
     u"Comparer le solde pointé au solde d'un relevé de la banque", "Ctrl+Shift+H"},
    {Commande::DepensesParPoste, "Budget", true, "DepensesParPoste1", u"&Dépenses par poste",
     u"Les dépenses de chaque poste mois par mois", "Ctrl+Shift+M"},
    {Commande::PrevisionsAnnee, "Budget", false, "PrevisionsAnnee1", u"Prévisions de l'&année",
     u"Prévu et réalisé des douze mois", "Ctrl+Shift+N"},
};

constexpr bool DansLOrdre()
{
    std::size_t i = 0;
    for (const auto& d : Definitions)
        if (static_cast<std::size_t>(d.commande) != i++)
            return false;
    return i == NbCommandes;
}
static_assert(DansLOrdre(), "one row per command, in the order of Commande");

const char16_t* const TitresMenus[][2] = {{u"Fichier", u"&Fichier"},         {u"Edition", u"&Edition"},
                                          {u"Budget", u"&Budget"},           {u"Outils", u"&Outils"},
                                          {u"Utilitaires", u"&Utilitaires"}, {u"Aide", u"&Aide"}};

// Each tool button runs its menu command. Its picture is the icon theme's one of that standard
// name, or the drawing of the same name in the program's resources when the theme has none.
struct Bouton
{
    const char* nom;
    Commande commande;
    const char* image;
};

const Bouton Boutons[] = {
    {"boutonComptes", Commande::Comptes, "x-office-address-book"},
    {"boutonPostes", Commande::Postes, "view-list-details"},
    {"boutonCopier", Commande::Copier, "edit-copy"},
    {"boutonColler", Commande::Coller, "edit-paste"},
    {"boutonRechercher", Commande::Rechercher, "edit-find"},
    {"boutonSaisie", Commande::Saisie, "document-edit"},
    {"boutonRepartition", Commande::Repartition, "office-chart-pie"},
    {"boutonSoldes", Commande::Soldes, "office-chart-bar"},
    {"boutonBilan", Commande::Bilan, "x-office-spreadsheet"},
    {"boutonImporter", Commande::Importer, "document-import"},
};

// The bundled drawing, not the desktop's icon theme: looking a name up through the theme's
// folders costs more at start-up than the whole tool bar's painting.
QIcon Image(const char* nom)
{
    return QIcon(QStringLiteral(":/icones/%1.svg").arg(QString::fromLatin1(nom)));
}

QString Q(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Every key of a command, as the menu shows them ("Alt+X, Ctrl+Q"): Qt's menus show the first one
// only.
QString ToutesLesTouches(const QAction& action)
{
    QStringList touches;
    for (const QKeySequence& k : action.shortcuts())
        touches << k.toString(QKeySequence::NativeText);
    return touches.join(QStringLiteral(", "));
}

// The widest of the menu's keys, every key of each command.
int LargeurTouches(const QMenu& menu, const QFontMetrics& fm)
{
    int largeur = 0;
    for (const QAction* a : menu.actions())
        if (!a->shortcut().isEmpty())
            largeur = std::max(largeur, fm.horizontalAdvance(ToutesLesTouches(*a)));
    return largeur;
}

} // namespace

QStyleOptionMenuItem MenuCadre::Option(const QAction* action) const
{
    QStyleOptionMenuItem option;
    initStyleOption(&option, action);
    return option;
}

void MenuCadre::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (!action)
        return;
    const qsizetype tab = option->text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return;
    option->text = option->text.left(tab + 1) + ToutesLesTouches(*action);
    // One column for the keys, as wide as the longest: the style widens the menu to it.
    option->reservedShortcutWidth =
        std::max(option->reservedShortcutWidth, LargeurTouches(*this, option->fontMetrics));
}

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
    // A ledger taller or wider than the frame scrolls into view, rather than making the frame
    // too large for a small screen.
    ui_->zoneFenetres->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui_->zoneFenetres->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    CreeActions();
    CreeMenus();
    CreeBarre();
    // F1 in any window opens that window's page of the manual.
    aide_ = new GuetteAide(this);

    minuterie_ = new QTimer(this);
    minuterie_->setObjectName(QStringLiteral("minuterie"));
    minuterie_->setInterval(1000);
    connect(minuterie_, &QTimer::timeout, this, &TMainForm::Tic);
    minuterie_->start();
    // The recovery of unsaved work looks for changes more often than the clock: see SuiviReprise.
    auto* suivi = new QTimer(this);
    suivi->setInterval(SuiviReprise::Pas);
    connect(suivi, &QTimer::timeout, this, [this] { appli_.SuitReprise(); });
    suivi->start();

    // Ctrl+Z in a field of the frame with nothing of its own to undo goes to the menu's Annuler.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

TAide& TMainForm::Aide()
{
    return aide_->Aide();
}

void TMainForm::CreeActions()
{
    for (const auto& d : Definitions) {
        auto* a = new QAction(Q(d.texte), this);
        a->setObjectName(QString::fromLatin1(d.nom));
        a->setStatusTip(Q(d.bulle));
        a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(d.touches)));
        actions_[static_cast<std::size_t>(d.commande)] = a;
        connect(a, &QAction::triggered, this, [this, c = d.commande] { appli_.Execute(c); });
    }
    Action(Commande::Pointage)->setCheckable(true);
    // Nothing to undo or redo yet.
    Action(Commande::Annuler)->setEnabled(false);
    Action(Commande::Retablir)->setEnabled(false);
}

void TMainForm::CreeMenus()
{
    QMenu* menu = nullptr;
    for (const auto& d : Definitions) {
        if (d.menu) {
            // A later row joins its menu where it already stands.
            if (auto* existant =
                    menuBar()->findChild<QMenu*>(QString::fromLatin1(d.menu), Qt::FindDirectChildrenOnly)) {
                menu = existant;
            } else {
                for (const auto& t : TitresMenus)
                    if (Q(t[0]) == QString::fromLatin1(d.menu)) {
                        menu = new MenuCadre(Q(t[1]), menuBar());
                        menuBar()->addMenu(menu);
                        menu->setObjectName(QString::fromLatin1(d.menu));
                    }
            }
        }
        if (d.separe)
            menu->addSeparator();
        menu->addAction(Action(d.commande));
    }
}

void TMainForm::CreeBarre()
{
    for (const auto& b : Boutons) {
        auto* bouton = ui_->barreOutils->findChild<QToolButton*>(QString::fromLatin1(b.nom));
        bouton->setIcon(Image(b.image));
        QAction* action = Action(b.commande);
        bouton->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, bouton, &QToolButton::setEnabled);
        connect(bouton, &QToolButton::clicked, action, &QAction::trigger);
    }
    ui_->selecteurCompte->Suit(compteCourant_);
    ChoixDansLaListe(ui_->selecteurCompte);
    connect(ui_->selecteurCompte, &QComboBox::activated, this, &TMainForm::CompteChoisi);
}

void TMainForm::AccueilleBudget(TBudget& budget)
{
    // Resized and maximised at will: taller shows more rows, wider a wider description. No
    // minimise or close button: the ledger stays for the whole run.
    sousFenetreBudget_ = ui_->zoneFenetres->addSubWindow(
        &budget, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMaximizeButtonHint);
    sousFenetreBudget_->setObjectName(QStringLiteral("BudgetSousFenetre"));
    sousFenetreBudget_->setWindowIcon(Image("document-edit"));
    connect(&budget, &TBudget::demandeComptes, Action(Commande::Comptes), &QAction::trigger);
    budget.show();
}

void TMainForm::ChoisitPremierCompte()
{
    RemplitSelecteur(ui_->selecteurCompte, appli_.Donnees().comptes().Noms());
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
    RemplitSelecteur(ui_->selecteurCompte, appli_.Donnees().comptes().Noms());
    const auto noms = appli_.Donnees().comptes().Noms();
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

void TMainForm::MontreEtat(const QString& texte)
{
    // A label of its own: the menus' hints hide it only while they show, where they would wipe
    // a message of the status line.
    auto* etat = statusBar()->findChild<QLabel*>(QStringLiteral("etat"));
    if (!etat) {
        etat = new QLabel(statusBar());
        etat->setObjectName(QStringLiteral("etat"));
        statusBar()->addWidget(etat, 1);
    }
    etat->setText(texte);
    enregistrementMontre_ = false;
}

void TMainForm::MontreEnregistrement(const Heure& heure)
{
    MontreEtat(QStringLiteral("Enregistré à %1:%2")
                   .arg(heure.heures, 2, 10, QLatin1Char('0'))
                   .arg(heure.minutes, 2, 10, QLatin1Char('0')));
    enregistrementMontre_ = true;
}

void TMainForm::Tic()
{
    ui_->heure->setText(VersQ(TexteHeure(appli_.Horl().HeureDuJour())));
    // Once something changed again, the time of the last save no longer says all is saved.
    if (enregistrementMontre_ && appli_.Donnees().Modifie())
        MontreEtat(QString());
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
    PlaceBudget();
    appli_.Charge();
    // The welcome is for a first start: a folder that holds some data already (a file that
    // could not be read, categories without accounts) gets the ledger's own notice instead, and
    // so does one where nothing can be created.
    if (appli_.Donnees().Vide() && appli_.Donnees().EnLectureSeule() == Dossier::LectureSeule::Non)
        accueil_ = new TAccueil(appli_, *ui_->zoneFenetres, *sousFenetreBudget_);
}

void TMainForm::MontreLectureSeule(const QString& raison)
{
    setWindowTitle(QStringLiteral("Varnel Budget (lecture seule)"));
    // Said once, whichever reasons led there (the lock, then the set of files, say).
    if (auto* deja = statusBar()->findChild<QLabel*>(QStringLiteral("lectureSeule"))) {
        deja->setToolTip(raison);
        return;
    }
    auto* etiquette = new QLabel(QStringLiteral("Lecture seule : rien ne peut être enregistré"), this);
    etiquette->setObjectName(QStringLiteral("lectureSeule"));
    etiquette->setToolTip(raison);
    // Whole, whatever else the status line shows beside it.
    etiquette->setMinimumWidth(etiquette->sizeHint().width());
    // Left of the clock, never hidden by the commands' tips.
    statusBar()->insertPermanentWidget(0, etiquette);
}

void TMainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        MontreCompteCourant();
}

void TMainForm::MontreAnnulations(const PileAnnulation& pile)
{
    QAction* annuler = Action(Commande::Annuler);
    annuler->setEnabled(pile.PeutAnnuler());
    annuler->setText(pile.PeutAnnuler() ? QStringLiteral("&Annuler ") + VersQ(pile.NomAnnulation())
                                        : QStringLiteral("&Annuler"));
    QAction* retablir = Action(Commande::Retablir);
    retablir->setEnabled(pile.PeutRetablir());
    retablir->setText(pile.PeutRetablir() ? QStringLiteral("Ré&tablir ") + VersQ(pile.NomRetablissement())
                                          : QStringLiteral("Ré&tablir"));
}

void TMainForm::ApresAnnulation(bool mois)
{
    compteCourant_ = appli_.Budget().Core().Month().NomCompte();
    SuitComptes();
    appli_.Budget().Rafraichit(mois);
}

bool TMainForm::eventFilter(QObject* objet, QEvent* e)
{
    // The place kept is the window's own, not the whole area it fills while maximised.
    if (objet == sousFenetreBudget_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
        !sousFenetreBudget_->isMaximized() && !sousFenetreBudget_->isMinimized())
        placeBudget_ = sousFenetreBudget_->geometry();
    if (e->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(objet, e);
    auto* champ = qobject_cast<QLineEdit*>(objet);
    if (!champ || champ->window() != this)
        return QMainWindow::eventFilter(objet, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const QKeySequence touche(k->keyCombination());
    const bool annule = k->matches(QKeySequence::Undo) || touche == QKeySequence(Qt::CTRL | Qt::Key_Z);
    const bool retablit = k->matches(QKeySequence::Redo) || touche == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
                          touche == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // What was typed in the field goes back first; then the key is the menu's.
    if ((annule && !champ->isUndoAvailable()) || (retablit && !annule && !champ->isRedoAvailable())) {
        e->ignore();
        return true;
    }
    return QMainWindow::eventFilter(objet, e);
}

// The ledger's size and place belong to this computer's screen, not to the data, which may be
// taken to another computer: they are kept in the user's settings, not in the data folder.
namespace {
QSettings Reglages()
{
    return QSettings(QStringLiteral("varnel-budget"), QStringLiteral("varnel-budget"));
}
const QString ClePlace = QStringLiteral("registre/place");
const QString CleAgrandi = QStringLiteral("registre/agrandi");
} // namespace

void TMainForm::PlaceBudget()
{
    QWidget* budget = sousFenetreBudget_->widget();
    const QSize cadre = sousFenetreBudget_->size() - budget->size();
    const QSize minimum = budget->minimumSizeHint() + cadre;
    const QSettings reglages = Reglages();
    QRect place = reglages.value(ClePlace).toRect();
    if (place.isValid()) {
        // Saved on a larger screen, it stays within reach on this one.
        const QRect ecran = screen()->availableGeometry();
        place.setSize(place.size().expandedTo(minimum).boundedTo(ecran.size()));
        place.moveTo(std::clamp(place.x(), 0, std::max(0, ecran.width() - place.width())),
                     std::clamp(place.y(), 0, std::max(0, ecran.height() - place.height())));
    } else {
        place = QRect(QPoint(0, 0), QSize(770, 414).expandedTo(budget->minimumSizeHint()) + cadre);
    }
    sousFenetreBudget_->setGeometry(place);
    placeBudget_ = place;
    if (reglages.value(CleAgrandi, false).toBool())
        sousFenetreBudget_->showMaximized();
}

void TMainForm::GardePlace()
{
    if (!sousFenetreBudget_ || !placeBudget_.isValid())
        return;
    QSettings reglages = Reglages();
    reglages.setValue(ClePlace, placeBudget_);
    reglages.setValue(CleAgrandi, sousFenetreBudget_->isMaximized());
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
    appli_.Budget().SetPointage(Action(Commande::Pointage)->isChecked());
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
        if (appli_.Donnees().Modifie() && !appli_.FermeAvecChanges()) {
            e->ignore();
            return;
        }
    }
    GardePlace();
    appli_.Libere(); // the program ends: another copy may open the folder
    e->accept();
}
