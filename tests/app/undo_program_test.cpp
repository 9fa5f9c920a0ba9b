/*
 * Checks undo and redo in the running program, from the menu labels and keys to the files left
 * after quitting. A ledger of two entries is loaded, a step is made by deleting an entry or adding
 * a category, and the step is then taken back, with the grid, selector or title showing the
 * result. Ctrl+Z goes to the field with the focus first and reaches the data when that field has
 * no typing to take back. A session whose steps have been undone must end with the same file
 * contents as it began.
 */
#include "program.h"

#include "ledger/budget_window.h"
#include "ui/mask_edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Two entries of March 1998 (the clock's month) on the account Banque, code 25C.
const QByteArray Mars = Lignes({"25C199803000003/03/1998", "25C1998030001Alimentation", "25C1998030002pain",
                                "25C1998030003           1,20", "25C1998030004", "25C1998030005",
                                "25C199803001009/03/1998", "25C1998030011Loyer", "25C1998030012loyer",
                                "25C1998030013         500,00", "25C1998030014", "25C1998030015"});
// Both categories are used by an entry above. The tests expect this file to keep its bytes and,
// after an undo, its modification time too.
const QByteArray FichierPostes = Lignes({"Alimentation", "Loyer"});

// Also starts the program, so files have to be complete here; nothing can be slipped in before the
// load afterwards.
void Prepare(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), FichierPostes);
    p.Ecrit(QStringLiteral("Budget.bgt"), Mars);
    p.Demarre();
}

// The label comes back with its & mark, which the expected texts therefore include.
QString Texte(Programme& p, const char* action)
{
    return p.Action(action)->text();
}

// The button acts on the grid's current row, so the row is made current first. Later entries move
// up: with row 0 gone, the old row 1 is found at 0.
void Supprime(TBudget& b, int rangee)
{
    auto* grille = Enfant<QTableView>(b, "grilleMois");
    grille->setCurrentIndex(grille->model()->index(rangee, 2));
    Enfant<QToolButton>(b, "boutonSupprimer")->click();
}

// Column 2 is the description. A row without an entry gives an empty string, which is how the
// tests see that one has gone.
QString Cellule(TBudget& b, int rangee, int colonne)
{
    auto* grille = Enfant<QTableView>(b, "grilleMois");
    return grille->model()->index(rangee, colonne).data().toString();
}

} // namespace

class TestAnnulation : public QObject
{
    Q_OBJECT
private slots:
    void menuEtTouches();
    void suppressionAnnuleeParLesTouches_data();
    void suppressionAnnuleeParLesTouches();
    void champAvecSaisieAnnuleDAbord();
    void posteAjouteAnnule();
};

// The Edition menu opens on Annuler and Rétablir, each with its keys, named for the step.
void TestAnnulation::menuEtTouches()
{
    Programme p;
    Prepare(p);
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto* edition = p.appli->Cadre().menuBar()->findChild<QMenu*>(QStringLiteral("Edition"));
    QVERIFY(edition);
    QCOMPARE(edition->actions().at(0), p.Action("Annuler1"));
    QCOMPARE(edition->actions().at(1), p.Action("Retablir1"));
    // Lists are compared, so the order counts as well: Ctrl+Y comes first for redo.
    QCOMPARE(p.Action("Annuler1")->shortcuts(), QKeySequence::listFromString(QStringLiteral("Ctrl+Z")));
    QCOMPARE(p.Action("Retablir1")->shortcuts(),
             QKeySequence::listFromString(QStringLiteral("Ctrl+Y; Ctrl+Shift+Z")));
    // With nothing to undo, the label names no step and both commands are disabled.
    QCOMPARE(Texte(p, "Annuler1"), QStringLiteral("&Annuler"));
    QVERIFY(!p.Action("Annuler1")->isEnabled());
    QVERIFY(!p.Action("Retablir1")->isEnabled());

    TBudget& b = p.appli->FenetreBudget();
    Supprime(b, 0);
    QCOMPARE(Texte(p, "Annuler1"), QStringLiteral("&Annuler la suppression"));
    QVERIFY(p.Action("Annuler1")->isEnabled());
    // Undoing moves the step's name from one command to the other: Annuler is bare again and
    // Rétablir now names the deletion.
    p.Action("Annuler1")->trigger();
    QCOMPARE(Texte(p, "Annuler1"), QStringLiteral("&Annuler"));
    QCOMPARE(Texte(p, "Retablir1"), QStringLiteral("Ré&tablir la suppression"));
    QVERIFY(p.Action("Retablir1")->isEnabled());
    // The menu shows the name whole, with its key.
    edition->popup(p.appli->Cadre().mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(edition));
    // The text is measured without its & mark and must be narrower than the whole item, which also
    // has to hold the key.
    const QRect rect = edition->actionGeometry(p.Action("Retablir1"));
    QVERIFY(edition->fontMetrics().horizontalAdvance(QStringLiteral("Rétablir la suppression")) <
            rect.width());
    edition->hide();
    p.Quitte();
}

void TestAnnulation::suppressionAnnuleeParLesTouches_data()
{
    // The first column holds the redo keys, as undo is Ctrl+Z throughout; the second says whether
    // another month is shown before undoing.
    QTest::addColumn<QString>("touches");
    QTest::addColumn<bool>("changeDeMois");
    QTest::addRow("Ctrl+Z, puis Ctrl+Y") << QStringLiteral("Ctrl+Y") << false;
    QTest::addRow("Ctrl+Z, puis Ctrl+Shift+Z") << QStringLiteral("Ctrl+Shift+Z") << false;
    QTest::addRow("le mois quitté entre-temps") << QStringLiteral("Ctrl+Y") << true;
}

// The entry deleted by a click comes back with Ctrl+Z, the month shown again; redone and undone
// again, the files after Quitter are the files before, and the categories' file is not written.
void TestAnnulation::suppressionAnnuleeParLesTouches()
{
    QFETCH(QString, touches);
    QFETCH(bool, changeDeMois);
    Programme p;
    Prepare(p);
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    // Taken once the program has started and before anything is changed, so it shows any write
    // made from here on.
    const QDateTime ecrit = QFileInfo(p.dossier.filePath(QStringLiteral("Budget.pst"))).lastModified();
    TBudget& b = p.appli->FenetreBudget();
    auto* date = Enfant<MaskEdit>(b, "date");
    auto* titre = Enfant<QLabel>(b, "titre");
    Supprime(b, 0);
    QCOMPARE(Cellule(b, 0, 2), QStringLiteral("loyer"));
    if (changeDeMois) {
        // Page Down in the date field shows the next month. The deletion then belongs to a month
        // that is no longer on screen, and undoing it has to bring that month back.
        QTest::keyClick(date, Qt::Key_PageDown);
        QCOMPARE(titre->text(), QStringLiteral("Banque - Avril 1998"));
    }
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(titre->text(), QStringLiteral("Banque - Mars 1998"));
    QCOMPARE(Cellule(b, 0, 2), QStringLiteral("pain"));
    QCOMPARE(Cellule(b, 1, 2), QStringLiteral("loyer"));
    // The total follows the entry's return: 1,20 and 500,00 make 501,20.
    QCOMPARE(Enfant<QLineEdit>(b, "totalDepenses")->text(), QStringLiteral("         501,20"));

    const QKeySequence retablir(touches);
    // The keys go to whichever widget has the focus now, as undoing may have moved it away from
    // the date field.
    QTest::keySequence(QApplication::focusWidget(), retablir);
    QCOMPARE(Cellule(b, 0, 2), QStringLiteral("loyer"));
    QCOMPARE(Cellule(b, 1, 2), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cellule(b, 0, 2), QStringLiteral("pain"));
    p.Quitte();
    QVERIFY(!p.appli->Cadre().isVisible());
    // Deleted, undone, redone and undone again: an even number of changes, so the ledger must
    // match its first bytes, including the order of the entries.
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Mars);
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), FichierPostes);
    QCOMPARE(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.pst"))).lastModified(), ecrit);
    QVERIFY(p.messages.Textes().isEmpty());
}

// In a field holding what was just typed, Ctrl+Z takes back the typing; the next one the data.
void TestAnnulation::champAvecSaisieAnnuleDAbord()
{
    Programme p;
    Prepare(p);
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TBudget& b = p.appli->FenetreBudget();
    // Leaves one data step waiting to be undone before anything is typed.
    Supprime(b, 0);
    auto* description = Enfant<QLineEdit>(b, "description");
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("abc"));
    // One Ctrl+Z removes the three letters together, and the grid still shows the deletion, so the
    // data has not been touched yet.
    QTest::keyClick(description, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(description->text(), QString());
    QCOMPARE(Cellule(b, 0, 2), QStringLiteral("loyer"));
    // The field has no typing left to take back, so the same key now restores the deleted entry.
    QTest::keyClick(description, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cellule(b, 0, 2), QStringLiteral("pain"));
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Mars);
}

// Once the modal window the next command opens is up, acts in it; it closes itself.
void DansLaFenetre(const std::function<void(QWidget&)>& faire)
{
    // The window does not exist for the caller yet, so it is looked up when the timer fires. The
    // function is copied because the caller's own may be gone by then, and it must close the
    // window, or the command that opened it would not return.
    QTimer::singleShot(0, [faire] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        faire(*QApplication::activeModalWidget());
    });
}

// A category added in its window goes at Ctrl+Z in the ledger: its selector and, at the next
// opening, the window's list show the table without it; its file is not written.
void TestAnnulation::posteAjouteAnnule()
{
    Programme p;
    Prepare(p);
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    const QDateTime ecrit = QFileInfo(p.dossier.filePath(QStringLiteral("Budget.pst"))).lastModified();
    DansLaFenetre([](QWidget& postes) {
        auto* nom = Enfant<QLineEdit>(postes, "nouveauPoste");
        QTest::keyClicks(nom, QStringLiteral("voyages"));
        QTest::keyClick(nom, Qt::Key_Return);
        Enfant<QPushButton>(postes, "boutonOk")->click();
    });
    p.Action("Postes1")->trigger();
    TBudget& b = p.appli->FenetreBudget();
    auto* poste = Enfant<QComboBox>(b, "poste");
    // The two categories of the file and the new one.
    QCOMPARE(poste->count(), 3);
    QCOMPARE(Texte(p, "Annuler1"), QStringLiteral("&Annuler l'ajout du poste"));
    // The desktop gives the frame its activation back once the window has closed.
    p.appli->Cadre().activateWindow();
    // Activation comes from the desktop with some delay, so it is waited for before the key is
    // sent.
    QTRY_COMPARE(QApplication::activeWindow(), &p.appli->Cadre());
    // The category was added in another window, yet the ledger's Ctrl+Z takes it back: both
    // windows feed the same list of steps.
    QTest::keyClick(Enfant<MaskEdit>(b, "date"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(poste->count(), 2);
    QStringList liste;
    // The list is filled while trigger, below, is still running, so capturing it by reference is
    // enough.
    DansLaFenetre([&liste](QWidget& postes) {
        auto* vue = Enfant<QAbstractItemView>(postes, "listePostes");
        for (int i = 0; i < vue->model()->rowCount(); ++i)
            liste << vue->model()->index(i, 0).data().toString();
        Enfant<QPushButton>(postes, "boutonOk")->click();
    });
    p.Action("Postes1")->trigger();
    QCOMPARE(liste, (QStringList{QStringLiteral("Alimentation"), QStringLiteral("Loyer")}));
    p.Quitte();
    // With the addition undone there is nothing to save, and the content and time of the file must
    // both be as they were.
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), FichierPostes);
    QCOMPARE(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.pst"))).lastModified(), ecrit);
}

QTEST_MAIN(TestAnnulation)
#include "undo_program_test.moc"
