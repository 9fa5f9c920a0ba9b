/*
 * Checks a grid model that reads its cells from a vector the test owns: each test edits that
 * vector directly, then calls Rafraichit or Recharge so that the model and its view catch up.
 * Contents are compared as one flat list, row after row, with Textes giving what the model shows.
 * The last test shows a real table view and measures whether figures fit their columns, so it
 * needs a platform that can expose a window. In every test the vector is declared before the
 * model, so it outlives its reader.
 */
#include "support/visible_text.h"
#include "ui/grid.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>
#include <array>
#include <string>
#include <vector>

using Rangee = std::array<std::string, 3>;

static QStringList L(std::initializer_list<const char*> textes)
{
    QStringList r;
    for (const char* t : textes)
        r << QString::fromUtf8(t);
    return r;
}

// The string-grid model over rows a test keeps, as a window keeps a core object's cells.
class TestGrille : public QObject
{
    Q_OBJECT

    static QStringList Textes(const QAbstractItemModel& m)
    {
        // Row by row, left to right. An invalid variant turns into an empty string, so a cell
        // without data and a cell holding "" compare equal.
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            for (int c = 0; c < m.columnCount(); ++c)
                r << m.index(i, c).data().toString();
        return r;
    }

private slots:
    void suitSesCellules_data();
    void suitSesCellules();
    void sourceRetrecieDerriereLaVue();
    void rangeesMinimumEtEntetes();
    void aucunChiffreCache();
};

void TestGrille::suitSesCellules_data()
{
    // rangeesApres is the row count after the change, recharge picks Recharge over Rafraichit, and
    // rangeeCourante is the current row expected afterwards, -1 for none.
    QTest::addColumn<int>("rangeesApres");
    QTest::addColumn<bool>("recharge");
    QTest::addColumn<int>("rangeeCourante");
    // Cells changed in place keep the current cell, where it still exists; another content
    // starts from nothing.
    QTest::addRow("mêmes rangées") << 3 << false << 1;
    QTest::addRow("rangées ajoutées") << 5 << false << 1;
    QTest::addRow("rangées retirées, la courante reste") << 2 << false << 1;
    // Row 1 was current and only row 0 is left, so the current cell moves up to row 0.
    QTest::addRow("rangées retirées, la courante passe à la dernière") << 1 << false << 0;
    QTest::addRow("tout vidé") << 0 << false << -1;
    QTest::addRow("autre contenu") << 3 << true << -1;
}

void TestGrille::suitSesCellules()
{
    QFETCH(int, rangeesApres);
    QFETCH(bool, recharge);
    QFETCH(int, rangeeCourante);
    std::vector<Rangee> rangees = {{"a", "1,00", ""}, {"b", "2,00", "3,00"}, {"c", "", "4,00"}};
    QTableView vue;
    auto* modele = new ModeleGrille(3, &vue);
    modele->PresenteRangees(rangees);
    PresenteGrille(&vue, modele);
    // Has to follow PresenteGrille, which gives the view this model. Row 1 is the start from which
    // every expected rangeeCourante is reckoned.
    vue.setCurrentIndex(modele->index(1, 2));
    QCOMPARE(Textes(*modele), L({"a", "1,00", "", "b", "2,00", "3,00", "c", "", "4,00"}));

    // Growing from 3 to 5 may move the elements in memory, so the model has to read through the
    // vector and not through kept element addresses.
    rangees.resize(static_cast<std::size_t>(rangeesApres));
    QStringList attendu;
    for (int i = 0; i < rangeesApres; ++i) {
        // Every remaining cell gets a new text, for example "p2", "2,50" and "" for i = 2, so a
        // row still showing its old content fails the comparison.
        rangees[static_cast<std::size_t>(i)] = {"p" + std::to_string(i), std::to_string(i) + ",50", ""};
        attendu << QStringLiteral("p%1").arg(i) << QStringLiteral("%1,50").arg(i) << QString();
    }
    if (recharge)
        modele->Recharge();
    else
        modele->Rafraichit();
    QCOMPARE(modele->rowCount(), rangeesApres);
    QCOMPARE(Textes(*modele), attendu);
    QCOMPARE(vue.currentIndex().row(), rangeeCourante);
}

void TestGrille::sourceRetrecieDerriereLaVue()
{
    // A table loaded again before the view is told: no row past its end is read.
    std::vector<std::string> lignes = {"Banque", "Livret", "Caisse"};
    ModeleGrille modele(1, nullptr);
    modele.PresenteListe(lignes);
    lignes.pop_back();
    // The count stays at the 3 rows seen by PresenteListe until Rafraichit is called, although the
    // vector now holds 2. Row 2 is therefore still a valid index, and its data comes back empty.
    QCOMPARE(modele.rowCount(), 3);
    QCOMPARE(modele.index(1, 0).data().toString(), QStringLiteral("Livret"));
    QCOMPARE(modele.index(2, 0).data().toString(), QString());
    modele.Rafraichit();
    QCOMPARE(Textes(modele), L({"Banque", "Livret"}));
}

void TestGrille::rangeesMinimumEtEntetes()
{
    std::vector<Rangee> rangees = {{"1", "01/1998", "100,00"}};
    ModeleGrille modele({QStringLiteral("Mois"), QStringLiteral("Date"), QStringLiteral("Solde")}, nullptr);
    // One stored row against a minimum of 4 gives three blank rows: 12 cells, of which the last 9
    // are empty.
    modele.SetRangeesMin(4);
    modele.Aligne(2, Qt::AlignRight | Qt::AlignVCenter);
    modele.PresenteRangees(rangees);
    QCOMPARE(modele.columnCount(), 3);
    QCOMPARE(modele.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Solde"));
    QCOMPARE(Textes(modele), L({"1", "01/1998", "100,00", "", "", "", "", "", "", "", "", ""}));
    QCOMPARE(modele.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // Column 0 had no call to Aligne: the model returns no value for it and leaves the alignment
    // to the view.
    QVERIFY(!modele.index(0, 0).data(Qt::TextAlignmentRole).isValid());
    // More rows than the minimum: every one is shown.
    rangees.resize(6, {"x", "y", "z"});
    modele.Recharge();
    QCOMPARE(modele.rowCount(), 6);
    QCOMPARE(modele.index(5, 2).data().toString(), QStringLiteral("z"));
}

void TestGrille::aucunChiffreCache()
{
    // A wide amount in a narrow column: whole through the grid's drawing, cut without it.
    std::vector<Rangee> rangees = {{"Voyage", "     1234567890,00", "-987654321,00"}};
    QTableView vue;
    vue.resize(400, 200);
    auto* modele = new ModeleGrille(3, &vue);
    modele->Aligne(1, Qt::AlignRight | Qt::AlignVCenter);
    modele->Aligne(2, Qt::AlignRight | Qt::AlignVCenter);
    modele->PresenteRangees(rangees);
    // The model is first set directly, without PresenteGrille. At 50 pixels a column the amount
    // must be reported as cut, which proves that FigureCoupee can detect a cut before its empty
    // answer is relied on below.
    vue.setModel(modele);
    for (int c = 0; c < 3; ++c)
        vue.setColumnWidth(c, 50);
    vue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vue));
    QVERIFY(!FigureCoupee(&vue, 0, 1).isEmpty());
    PresenteGrille(&vue, modele);
    for (int c = 1; c < 3; ++c)
        QVERIFY2(FigureCoupee(&vue, 0, c).isEmpty(), qPrintable(FigureCoupee(&vue, 0, c)));
}

// QTEST_MAIN creates the QApplication that widgets need. The Q_OBJECT class is defined in a .cpp,
// so its moc output has to be included after it.
QTEST_MAIN(TestGrille)
#include "grid_test.moc"
