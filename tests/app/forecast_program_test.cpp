/*
 * Tests the two forecast windows, the table where amounts are typed and the report that sets them
 * against the ledger, with real files on both sides. Both windows are modal, so the actions are
 * queued first and run while trigger() is blocked. What they read is kept in local variables and
 * compared once the window is closed. Forecasts typed in the table are checked in Budget.prv after
 * quitting, and the report is checked from files written before the start.
 */
#include "program.h"

#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// Takes a QString so that names can be built, such as mois3. findChild searches the whole tree
// under `parent` and gives null when no child has both this name and this type.
template <class W> W* Enfant(QWidget& parent, const QString& nom)
{
    return parent.findChild<W*>(nom);
}

// Once the running modal window has shown, acts in it; a window left open is closed, so that a
// failed check never hangs the test.
void DansLaFenetre(QDialog& fenetre, std::function<void()> faire)
{
    // The window is the context of the timer, so the call is dropped if the window is destroyed
    // first. `faire` is copied, but the lambdas passed in hold references to the test's variables;
    // these stay valid because the test is blocked in trigger() meanwhile.
    QTimer::singleShot(0, &fenetre, [&fenetre, faire] {
        QTRY_VERIFY(fenetre.isVisible());
        faire();
        if (fenetre.isVisible())
            fenetre.reject();
    });
}

// A date far from the present, in whole seconds: a rewritten file cannot have it by chance, and a
// file system that drops fractions of a second still gives it back equal.
QDateTime Ancienne()
{
    return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
}

// Lists the first three columns row by row, so row i starts at position 3 * i: the third cell of
// row 1 is item 5.
QStringList Cellules(QTableView* grille)
{
    QStringList r;
    for (int i = 0; i < grille->model()->rowCount(); ++i)
        for (int c = 0; c < 3; ++c)
            r.append(grille->model()->index(i, c).data().toString());
    return r;
}

} // namespace

class TestProgrammePrevisions : public QObject
{
    Q_OBJECT
private slots:
    void lesMontantsTapesJusquAuFichier();
    void lEtatSurDesFichiersPrepares();
    void unPosteSansNomNAtteintPasLeFichier();
};

void TestProgrammePrevisions::lesMontantsTapesJusquAuFichier()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"Auto", "Loyer"}));
    p.Demarre();
    auto& tableau = p.appli->FenetreTableauPrevisionnel();
    auto champ = [&](int mois) { return Enfant<QLineEdit>(tableau, QStringLiteral("mois%1").arg(mois)); };
    DansLaFenetre(tableau, [&] {
        // The window opens on the first category, Auto, so this amount belongs to it. Changing the
        // category below must keep it there.
        QTest::keyClicks(champ(3), QStringLiteral("450"));
        auto* poste = Enfant<QComboBox>(tableau, QStringLiteral("poste"));
        poste->setFocus();
        QTest::keyClick(poste, Qt::Key_Down);
        QTest::keyClicks(champ(1), QStringLiteral("1200"));
        // The last amount is followed by no Tab or change of category: closing the window has to
        // record it as well.
        QTest::keyClicks(champ(12), QStringLiteral("7"));
        QTest::mouseClick(Enfant<QPushButton>(tableau, QStringLiteral("boutonFermer")), Qt::LeftButton);
    });
    p.Action("Tableau1")->trigger();
    QVERIFY(!tableau.isVisible());
    p.Quitte();
    QCOMPARE(p.messages.recus.size(), 0);
    // After the first line of a new store, each line is the year, the month on two digits, the
    // category in capitals, the byte A0 and the amount as typed. 199803AUTO comes before
    // 199801LOYER, so the lines are not sorted by key. The literals are cut after \xA0 because the
    // digits that follow would be read as part of the escape.
    QCOMPARE(p.Lit(QStringLiteral("Budget.prv")), QByteArray(" \r\n"
                                                             "199803AUTO\xA0"
                                                             "450\r\n"
                                                             "199801LOYER\xA0"
                                                             "1200\r\n"
                                                             "199812LOYER\xA0"
                                                             "7\r\n"));

    // A run that opens the window without typing leaves the file as it was, and shows the
    // amounts typed before.
    QFile f(p.dossier.filePath(QStringLiteral("Budget.prv")));
    // setFileTime works on an open file only, and closing it before the restart leaves the program
    // alone with the file.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(Ancienne(), QFileDevice::FileModificationTime));
    f.close();
    p.Redemarre();
    // Taken again from the program, since `tableau` refers to the window of the run before the
    // restart.
    auto& encore = p.appli->FenetreTableauPrevisionnel();
    QString mars;
    DansLaFenetre(encore, [&] {
        mars = Enfant<QLineEdit>(encore, QStringLiteral("mois3"))->text();
        QTest::keyClick(Enfant<QLineEdit>(encore, QStringLiteral("mois3")), Qt::Key_Escape);
    });
    p.Action("Tableau1")->trigger();
    QCOMPARE(mars, QStringLiteral("450"));
    p.Quitte();
    // The old date is still there, so quitting did not write the file at all; writing the same
    // bytes again would have changed it.
    QCOMPARE(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.prv"))).lastModified(), Ancienne());
}

void TestProgrammePrevisions::lEtatSurDesFichiersPrepares()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1000,00",
                                                  "Compte courant\xA0"
                                                  "0,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"Courses", "Loyer", "Salaire"}));
    // Three entries of March under two account codes, so the report has to add up both accounts.
    // Field 3 holds an expense and field 4 an income, which is where the 1500,00 of Salaire
    // stands. The entry says "courses" and the list "Courses": they must meet whatever the case.
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({"25C1998030000"
                                                  "01/03/1998",
                                                  "25C1998030001"
                                                  "Loyer",
                                                  "25C1998030002"
                                                  "mars",
                                                  "25C1998030003"
                                                  "         450,00",
                                                  "25C1998030004", "25C1998030005",
                                                  "5841998030000"
                                                  "02/03/1998",
                                                  "5841998030001"
                                                  "courses",
                                                  "5841998030002"
                                                  "marche",
                                                  "5841998030003"
                                                  "          13,50",
                                                  "5841998030004", "5841998030005",
                                                  "5841998030010"
                                                  "03/03/1998",
                                                  "5841998030011"
                                                  "Salaire",
                                                  "5841998030012"
                                                  "paie",
                                                  "5841998030013",
                                                  "5841998030014"
                                                  "        1500,00",
                                                  "5841998030015"}));
    // The keys have the category in capitals. Courses has an explicit forecast of 0 for March, and
    // Loyer has one amount for March and another for April.
    p.Ecrit(QStringLiteral("Budget.prv"), Lignes({" ",
                                                  "199803LOYER\xA0"
                                                  "500",
                                                  "199803COURSES\xA0"
                                                  "0",
                                                  "199804LOYER\xA0"
                                                  "510"}));
    p.Demarre();
    auto& etat = p.appli->FenetreEtatPrevisions();
    auto* grille = Enfant<QTableView>(etat, QStringLiteral("grilleRapport"));
    QString titre;
    QStringList mars, avril;
    DansLaFenetre(etat, [&] {
        titre = Enfant<QLabel>(etat, QStringLiteral("titre"))->text();
        // Read before Page Down, because Cellules reads the model as it stands and the same grid
        // then shows April.
        mars = Cellules(grille);
        grille->setFocus();
        QTest::keyClick(grille, Qt::Key_PageDown);
        avril = Cellules(grille);
        QTest::mouseClick(Enfant<QPushButton>(etat, QStringLiteral("boutonFermer")), Qt::LeftButton);
    });
    p.Action("Etat1")->trigger();
    QCOMPARE(titre, QStringLiteral("Mars 1998"));
    // A null QString equals an empty one, so this matches a cell with no data as well as one with
    // an empty text.
    const QString vide;
    // Three categories and two totals of three cells each. Amounts are rounded to whole units and
    // padded, 22 characters for the forecast and 20 for the actual: 13,50 shows as 14, and 450 +
    // 13,50 = 463,50 as 464. A zero forecast is blank on a category line but shows as 0 on a
    // total.
    QCOMPARE(mars, (QStringList{
                       QStringLiteral("Courses"), vide, QStringLiteral("14").rightJustified(20),
                       QStringLiteral("Loyer"), QStringLiteral("500").rightJustified(22),
                       QStringLiteral("450").rightJustified(20), QStringLiteral("Salaire"), vide,
                       QStringLiteral("1500").rightJustified(20),
                       // Spending and income apart under the categories.
                       QStringLiteral("Total des dépenses"), QStringLiteral("500").rightJustified(22),
                       QStringLiteral("464").rightJustified(20), QStringLiteral("Total des recettes"),
                       QStringLiteral("0").rightJustified(22), QStringLiteral("1500").rightJustified(20)}));
    // April has a forecast and no entry, so the actual column is blank on the category lines and 0
    // on the totals.
    QCOMPARE(avril, (QStringList{
                        QStringLiteral("Courses"), vide, vide, QStringLiteral("Loyer"),
                        QStringLiteral("510").rightJustified(22), vide, QStringLiteral("Salaire"), vide, vide,
                        QStringLiteral("Total des dépenses"), QStringLiteral("510").rightJustified(22),
                        QStringLiteral("0").rightJustified(20), QStringLiteral("Total des recettes"),
                        QStringLiteral("0").rightJustified(22), QStringLiteral("0").rightJustified(20)}));
    QVERIFY(p.messages.recus.isEmpty());
}

void TestProgrammePrevisions::unPosteSansNomNAtteintPasLeFichier()
{
    Programme p;
    // The category with no name comes first, so it is the one the table opens on.
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"", "Auto"}));
    p.Demarre();
    auto& tableau = p.appli->FenetreTableauPrevisionnel();
    auto champ = [&](int mois) { return Enfant<QLineEdit>(tableau, QStringLiteral("mois%1").arg(mois)); };
    // Filled inside the window and compared after it closes, as a failed comparison in the lambda
    // would not stop the test.
    QStringList postes;
    QList<bool> actifs;
    DansLaFenetre(tableau, [&] {
        auto* poste = Enfant<QComboBox>(tableau, QStringLiteral("poste"));
        for (int i = 0; i < poste->count(); ++i)
            postes << poste->itemText(i);
        for (int m = 1; m <= 12; ++m)
            actifs << champ(m)->isEnabled();
        // Typed at a disabled field, then at the window itself: neither way may reach an amount.
        QTest::keyClicks(champ(3), QStringLiteral("450"));
        QTest::keyClicks(&tableau, QStringLiteral("12"));
        QTest::mouseClick(Enfant<QPushButton>(tableau, QStringLiteral("boutonFermer")), Qt::LeftButton);
    });
    p.Action("Tableau1")->trigger();
    QCOMPARE(postes, (QStringList{QString(), QStringLiteral("Auto")}));
    QCOMPARE(actifs, QList<bool>(12, false));
    p.Quitte();
    // Without a forecast recorded, quitting does not even create the file.
    QVERIFY(!QFileInfo::exists(p.dossier.filePath(QStringLiteral("Budget.prv"))));
}

QTEST_MAIN(TestProgrammePrevisions)
#include "forecast_program_test.moc"
