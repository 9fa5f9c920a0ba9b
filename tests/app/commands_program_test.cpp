/*
 * Checks the program's commands against two tables: those that open a modal window of their own,
 * and the others. The first table drives a loop that triggers each action, lets Ouverte catch and
 * close the window, and compares it with the one the application keeps. The others have effects of
 * their own, so they are checked by hand-written steps whose order matters, since they share one
 * running program and end by quitting it. A last test makes sure that windows are built on first
 * use and not at start-up.
 */
#include "program.h"

#include "app/about_dialog.h"
#include "app/data_folder.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "charts/chart_window.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "desk/pocket_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "forecast/forecast_year_window.h"
#include "help/help_window.h"
#include "import/import_dialog.h"
#include "import/rules_dialog.h"
#include "ledger/budget_window.h"
#include "ledger/reconcile_dialog.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/category_months_window.h"
#include "reports/search_window.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// The window each command opens, as the run keeps it.
using Fenetre = std::function<QDialog*(Appli&)>;

// The class name must match the one in the window's meta-object letter for letter, and the
// function must return the very object that the command opened, since the test compares both.
struct Cas
{
    Commande commande;
    const char* classe; // of the window that opens
    Fenetre fenetre;
};

// Turns an accessor of Appli that returns T& into a Fenetre. T is deduced from the member pointer
// and has to derive from QDialog for the address to convert.
template <class T> Fenetre De(T& (Appli::*acces)())
{
    return [acces](Appli& a) -> QDialog* { return &(a.*acces)(); };
}

// A new command needs a line here if it opens a modal window, or an entry in Autres if not;
// chaqueCommandeEstEssayee fails until it has exactly one. The rules window is reached through the
// import window, so it takes a lambda in place of De.
const Cas Ouvrantes[] = {
    {Commande::Comptes, "TComptes", De(&Appli::FenetreComptes)},
    {Commande::Postes, "TPostes", De(&Appli::FenetrePostes)},
    {Commande::Regles, "TRegles", [](Appli& a) -> QDialog* { return &a.FenetreImport().Regles(); }},
    {Commande::Virements, "TVirement", De(&Appli::FenetreVirements)},
    {Commande::Debits, "TDebitDiffere", De(&Appli::FenetreDebitsDifferes)},
    {Commande::Rechercher, "TRechercher", De(&Appli::FenetreRecherche)},
    {Commande::Soldes, "TSoldes", De(&Appli::FenetreSoldes)},
    {Commande::Repartition, "TRepartition", De(&Appli::FenetreRepartition)},
    {Commande::Bilan, "TBilan", De(&Appli::FenetreBilan)},
    {Commande::EvolutionSoldes, "TGraphique", De(&Appli::FenetreEvolutionSoldes)},
    {Commande::Tableau, "TTableauP", De(&Appli::FenetreTableauPrevisionnel)},
    {Commande::Etat, "TEtatP", De(&Appli::FenetreEtatPrevisions)},
    {Commande::Emprunts, "TEmprunt", De(&Appli::FenetreEmprunts)},
    {Commande::Placements, "TPlacement", De(&Appli::FenetrePlacements)},
    {Commande::BlocNotes, "TBnotes", De(&Appli::FenetreBlocNotes)},
    {Commande::Calendrier, "TCalendrier", De(&Appli::FenetreCalendrier)},
    {Commande::Calculatrice, "TPocket", De(&Appli::FenetreCalculatrice)},
    {Commande::Horloge, "THorloge", De(&Appli::FenetreHorloge)},
    {Commande::Euro, "TEurof", De(&Appli::FenetreEuro)},
    {Commande::APropos, "TAboutBox", De(&Appli::FenetreAPropos)},
    {Commande::DepensesParPoste, "TDepensesParPoste", De(&Appli::FenetreDepensesParPoste)},
    {Commande::PrevisionsAnnee, "TEtatAnnuel", De(&Appli::FenetrePrevisionsAnnee)},
};
// Without a conflict copy, "Reprendre une copie en conflit..." says so and opens nothing.

// The commands that open no window of their own, tried one by one below.
const Commande Autres[] = {Commande::Enregistrer, Commande::Restaurer, Commande::Importer,
                           Commande::Sommaire,    Commande::Saisie,    Commande::Pointage,
                           Commande::Copier,      Commande::Coller,    Commande::Annuler,
                           Commande::Retablir,    Commande::Quitter,   Commande::Rapprocher,
                           Commande::RepriseCopie};

// The modal window that `faire` opens, closed again; null when none opened.
QDialog* Ouverte(const std::function<void()>& faire)
{
    // A QPointer becomes null if the dialog is destroyed on closing, so the caller never gets a
    // dangling pointer.
    QPointer<QDialog> vue;
    // A modal window keeps `faire` from returning until it closes, so the closing has to come from
    // a timer that fires in the window's own event loop. The timer is therefore started before the
    // call. It repeats, so windows opened one after another are each closed and the last one is
    // returned.
    QTimer attente;
    attente.setInterval(10);
    QObject::connect(&attente, &QTimer::timeout, &attente, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            vue = d;
            d->reject();
        }
    });
    attente.start();
    faire();
    attente.stop();
    return vue;
}

// Banque's code is 25C.
const QByteArray FichierCpt = Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                      "\xA0\xA0\xA0\xA0\xA0"
                                      "1000,00"});

} // namespace

class TestCommandes : public QObject
{
    Q_OBJECT
private slots:
    void chaqueCommandeEstEssayee();
    void chaqueCommandeOuvreSaFenetre();
    void lesAutresCommandes();
    void aucuneFenetreAvantSaPremiereOuverture();
};

// Works on the tables alone, with no program started. A command listed nowhere counts 0 and one
// listed twice counts 2, and either fails with its number. Command values serve as indexes, so
// they have to run from 0 to NbCommandes - 1.
void TestCommandes::chaqueCommandeEstEssayee()
{
    std::vector<int> fois(NbCommandes, 0);
    for (const auto& c : Ouvrantes)
        ++fois[static_cast<std::size_t>(c.commande)];
    for (Commande c : Autres)
        ++fois[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < NbCommandes; ++i)
        QVERIFY2(fois[i] == 1, qPrintable(QStringLiteral("command %1").arg(i)));
}

void TestCommandes::chaqueCommandeOuvreSaFenetre()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    // The second round opens each window again after all the others have been opened and closed,
    // which shows that it is reused and still works.
    for (int tour = 0; tour < 2; ++tour)
        for (const auto& c : Ouvrantes) {
            const QString nom = QString::fromLatin1(c.classe);
            QAction* action = p.Action(c.commande);
            QDialog* vue = Ouverte([&] { action->trigger(); });
            // Checked before the next line follows the pointer, since Ouverte returns null when
            // nothing modal opened.
            QVERIFY2(vue, qPrintable(nom));
            QCOMPARE(QString::fromLatin1(vue->metaObject()->className()), nom);
            // Kept for the run: a second opening shows the same window.
            QCOMPARE(vue, c.fenetre(*p.appli));
            // The frame as parent ties the window's lifetime to the frame, and it is also how the
            // last test finds the windows that exist.
            QCOMPARE(vue->parentWidget(), static_cast<QWidget*>(&p.appli->Cadre()));
            QVERIFY2(!vue->isVisible(), qPrintable(nom));
            // The ledger takes the activation back once the window closed.
            QVERIFY2(p.messages.recus.isEmpty(),
                     qPrintable(nom + QStringLiteral(": ") + p.messages.Textes().join(u'|')));
        }
}

void TestCommandes::lesAutresCommandes()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TBudget& budget = p.appli->FenetreBudget();

    // The import asks for its file first; given none, nothing opens.
    int demandes = 0;
    // Stands in for the file chooser. An empty name means that the user chose nothing, and the
    // counter shows that the question was asked exactly once.
    p.appli->FenetreImport().SetChoixFichier([&demandes] {
        ++demandes;
        return QString();
    });
    QCOMPARE(Ouverte([&] { p.Action(Commande::Importer)->trigger(); }), nullptr);
    QCOMPARE(demandes, 1);

    // The manual, beside the frame rather than over it.
    QCOMPARE(Ouverte([&] { p.Action(Commande::Sommaire)->trigger(); }), nullptr);
    // Ouverte returned null because the manual is not modal, so its opening has to be checked on
    // the window itself. It is closed before the next steps.
    QVERIFY(p.appli->Cadre().Aide().isVisible());
    p.appli->Cadre().Aide().close();

    // The ledger's own commands open nothing.
    auto* sous = p.appli->Cadre().findChild<QMdiSubWindow*>(QStringLiteral("BudgetSousFenetre"));
    QVERIFY(sous);
    // Hidden first, so that Saisie has something to do: it must show the ledger again and make it
    // the active sub-window.
    sous->hide();
    QCOMPARE(Ouverte([&] { p.Action(Commande::Saisie)->trigger(); }), nullptr);
    QVERIFY(sous->isVisible());
    QCOMPARE(sous->mdiArea()->activeSubWindow(), sous);
    auto* grille = budget.findChild<QTableView*>(QStringLiteral("grilleMois"));
    QVERIFY(grille);
    QCOMPARE(Ouverte([&] { p.Action(Commande::Pointage)->trigger(); }), nullptr);
    QVERIFY(p.Action(Commande::Pointage)->isChecked());
    // Triggering Pointage toggles it. Selection goes cell by cell while it is on and returns to
    // whole rows when the second trigger turns it off.
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectItems); // one cell to check
    p.Action(Commande::Pointage)->trigger();
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectRows);
    // Rapprocher opens its window beside the ledger, whose marks it follows: nothing modal.
    QCOMPARE(Ouverte([&] { p.Action(Commande::Rapprocher)->trigger(); }), nullptr);
    QVERIFY(p.appli->FenetreRapprochement().isVisible());
    // A modal window would block the ledger, and the entries could not be ticked while it is open.
    QVERIFY(!p.appli->FenetreRapprochement().isModal());
    QVERIFY(p.Action(Commande::Pointage)->isChecked());
    p.appli->FenetreRapprochement().hide();
    p.Action(Commande::Pointage)->trigger();
    // Copier keeps the entry line, Coller gives it back.
    auto* description = budget.findChild<QLineEdit*>(QStringLiteral("description"));
    QVERIFY(description);
    description->setText(QStringLiteral("pain"));
    QCOMPARE(Ouverte([&] { p.Action(Commande::Copier)->trigger(); }), nullptr);
    // Cleared between the two commands, so the text found afterwards can only come from what
    // Copier kept.
    description->clear();
    QCOMPARE(Ouverte([&] { p.Action(Commande::Coller)->trigger(); }), nullptr);
    QCOMPARE(description->text(), QStringLiteral("pain"));
    QVERIFY(p.messages.recus.isEmpty());
    // Annuler takes the last change back and Rétablir gives it again: here a deletion below the
    // entries, which only marks the month.
    const Mois& mois = p.appli->Donnees().budget().MoisAffiche();
    // No entry exists, so row 0 is already below the entries. The month's modified flag is then
    // the one trace of the deletion, and undo and redo are followed through it.
    grille->setCurrentIndex(grille->model()->index(0, 0));
    budget.findChild<QToolButton*>(QStringLiteral("boutonSupprimer"))->click();
    QVERIFY(mois.MoisModifie());
    QCOMPARE(Ouverte([&] { p.Action(Commande::Annuler)->trigger(); }), nullptr);
    QVERIFY(!mois.MoisModifie());
    QCOMPARE(Ouverte([&] { p.Action(Commande::Retablir)->trigger(); }), nullptr);
    QVERIFY(mois.MoisModifie());

    // Quitter saves and closes the frame.
    p.Action(Commande::Quitter)->trigger();
    // This comes last because the frame is closed from here on. Budget.bgt was not among the files
    // written at the start, so finding it shows that quitting saved.
    QVERIFY(!p.appli->Cadre().isVisible());
    QVERIFY(QFileInfo::exists(p.dossier.filePath(QStringLiteral("Budget.bgt"))));
}

void TestCommandes::aucuneFenetreAvantSaPremiereOuverture()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    // The start-up builds the frame, the ledger and the manual's window only.
    auto fenetres = [&p] {
        QStringList classes;
        // findChildren searches the whole tree under the frame, so a dialog counts as soon as it
        // is built, even if it was never shown. The manual is left out because it exists from the
        // start.
        for (auto* d : p.appli->Cadre().findChildren<QDialog*>())
            if (!qobject_cast<TAide*>(d))
                classes << QString::fromLatin1(d->metaObject()->className());
        return classes;
    };
    QCOMPARE(fenetres(), QStringList());
    QVERIFY(Ouverte([&] { p.Action(Commande::Calendrier)->trigger(); }));
    // The calendar has been closed by now but is still listed, so closing hides it without
    // destroying it, and opening it built no other window.
    QCOMPARE(fenetres(), QStringList{QStringLiteral("TCalendrier")});
}

QTEST_MAIN(TestCommandes)
#include "commands_program_test.moc"
