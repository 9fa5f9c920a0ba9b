#include "app/main_window.h"
#include "ui_main_window.h"

#include "common/date.h"
#include "common/list_file.h"
#include "common/text.h"

#include "app/data_folder.h"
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

// The first text is matched with Definition::menu, the second is the title shown, with its access
// key. A menu name absent from here would open no menu, and its commands would land in the one
// before.
const char16_t* const TitresMenus[][2] = {{u"Fichier", u"&Fichier"},         {u"Edition", u"&Edition"},
                                          {u"Budget", u"&Budget"},           {u"Outils", u"&Outils"},
                                          {u"Utilitaires", u"&Utilitaires"}, {u"Aide", u"&Aide"}};

// Each tool button runs its menu command. Its picture is the icon theme's one of that standard
// name, or the drawing of the same name in the program's resources when the theme has none.
struct Bouton
{
    // Object name of a QToolButton inside barreOutils in the form; CreeBarre uses the button it
    // finds without a test for null, so both names must change together.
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

// The text may have been cleared in the field. Putting the current account back before the base
// class opens the list lets the list open on a name; without a call to Suit there is none to put
// back.
void SelecteurCompte::showPopup()
{
    if (currentText().isEmpty() && courant_)
        setEditText(VersQ(*courant_));
    QComboBox::showPopup();
}

TMainForm::TMainForm(PiloteCadre& pilote, const Dossier& dossier, const Horloge& horloge,
                     std::span<const Definition> commandes)
    : pilote_(pilote), dossier_(dossier), horloge_(horloge), commandes_(commandes),
      ui_(std::make_unique<Ui::TMainForm>())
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
    connect(suivi, &QTimer::timeout, this, [this] { pilote_.SuitReprise(); });
    suivi->start();

    // Ctrl+Z in a field of the frame with nothing of its own to undo goes to the menu's Annuler.
    qApp->installEventFilter(this);
}

// Defined here, where Ui::TMainForm is a complete type, as the unique_ptr needs it to delete the
// form.
TMainForm::~TMainForm() = default;

TAide& TMainForm::Aide()
{
    return aide_->Aide();
}

void TMainForm::CreeActions()
{
    for (const auto& d : commandes_) {
        auto* a = new QAction(Q(d.texte), this);
        a->setObjectName(QString::fromLatin1(d.nom));
        a->setStatusTip(Q(d.bulle));
        a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(d.touches)));
        actions_[static_cast<std::size_t>(d.commande)] = a;
        connect(a, &QAction::triggered, this, [this, c = d.commande] { pilote_.Execute(c); });
    }
    Action(Commande::Pointage)->setCheckable(true);
    // Nothing to undo or redo yet.
    Action(Commande::Annuler)->setEnabled(false);
    Action(Commande::Retablir)->setEnabled(false);
}

void TMainForm::CreeMenus()
{
    QMenu* menu = nullptr;
    for (const auto& d : commandes_) {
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
    budget_ = &budget;
    sousFenetreBudget_->setWindowIcon(Image("document-edit"));
    connect(&budget, &TBudget::demandeComptes, Action(Commande::Comptes), &QAction::trigger);
    budget.show();
}

QMdiArea& TMainForm::ZoneFenetres()
{
    return *ui_->zoneFenetres;
}

void TMainForm::ChoisitPremierCompte()
{
    RemplitSelecteur(ui_->selecteurCompte, dossier_.comptes().Noms());
    compteCourant_ =
        ui_->selecteurCompte->count() > 0 ? Vers1252(ui_->selecteurCompte->itemText(0)) : std::string();
    // An account the ledger cannot keep is not shown as current: the selector names the
    // account whose entries are on screen.
    // The activation that follows reads the month: it is read once at start-up.
    if (!budget_->SetCompte(compteCourant_, false))
        compteCourant_ = budget_->Noyau().MoisAffiche().NomCompte();
    budget_->SetAucunCompte(ui_->selecteurCompte->count() == 0);
    MontreCompteCourant();
}

void TMainForm::SuitComptes()
{
    RemplitSelecteur(ui_->selecteurCompte, dossier_.comptes().Noms());
    const auto noms = dossier_.comptes().Noms();
    if (std::find(noms.begin(), noms.end(), compteCourant_) == noms.end() ||
        budget_->Noyau().MoisAffiche().NomCompte() != compteCourant_) {
        const std::string premier = noms.empty() ? std::string() : noms.front();
        compteCourant_ = budget_->SetCompte(premier) ? premier : budget_->Noyau().MoisAffiche().NomCompte();
    }
    budget_->SetAucunCompte(noms.empty());
    MontreCompteCourant();
}

void TMainForm::MontreCompteCourant()
{
    ui_->selecteurCompte->setEditText(VersQ(compteCourant_));
    if (auto* edition = ui_->selecteurCompte->lineEdit()) {
        edition->deselect();
        // A name longer than the field then shows its beginning instead of its end.
        edition->setCursorPosition(0);
    }
}

void TMainForm::CompteChoisi(int index)
{
    const std::string choisi = Vers1252(ui_->selecteurCompte->itemText(index));
    if (budget_->SetCompte(choisi))
        compteCourant_ = choisi;
    MontreCompteCourant();
}

bool TMainForm::ChoisitCompte(const std::string& nom)
{
    const bool fait = nom == compteCourant_ || budget_->SetCompte(nom);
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
    ui_->heure->setText(VersQ(TexteHeure(horloge_.HeureDuJour())));
    // Once something changed again, the time of the last save no longer says all is saved.
    if (enregistrementMontre_ && dossier_.Modifie())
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
    pilote_.Charge();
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
    // Qt sends ActivationChange on losing the focus as well as on gaining it; only the gain
    // restores the text.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        MontreCompteCourant();
}

// A disabled action also stops answering its keys, so with an empty stack Ctrl+Z does nothing
// here. The texts are rebuilt from the bare word each time, so an old step's name does not linger.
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
    compteCourant_ = budget_->Noyau().MoisAffiche().NomCompte();
    SuitComptes();
    budget_->Rafraichit(mois);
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
    // Written only when it moved: the settings file is flushed to disk each time it changes.
    const bool agrandi = sousFenetreBudget_->isMaximized();
    if (reglages.value(ClePlace).toRect() == placeBudget_ && reglages.value(CleAgrandi).toBool() == agrandi &&
        reglages.contains(CleAgrandi))
        return;
    reglages.setValue(ClePlace, placeBudget_);
    reglages.setValue(CleAgrandi, agrandi);
}

void TMainForm::Saisie()
{
    budget_->SetCompte(compteCourant_);
    sousFenetreBudget_->show();
    sousFenetreBudget_->raise();
    ui_->zoneFenetres->setActiveSubWindow(sousFenetreBudget_);
}

void TMainForm::Pointage()
{
    budget_->SetPointage(Action(Commande::Pointage)->isChecked());
}

void TMainForm::Quitter()
{
    if (!pilote_.Quitte())
        return; // the error is shown; nothing is lost while the program stays open
    quitte_ = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    if (!quitte_) {
        if (dossier_.Modifie() && !pilote_.FermeAvecChanges()) {
            e->ignore();
            return;
        }
    }
    GardePlace();
    pilote_.Libere(); // the program ends: another copy may open the folder
    e->accept();
}
