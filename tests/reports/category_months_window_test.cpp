/*
 * Drives the spending-by-category report through its named child controls, as a user would, and
 * compares the grid, title, chart, PDF and detail requests with sums that can be worked out from
 * five entries. The entries go into the store once and are shared, while each test gets its own
 * window from Fenetre and then sets the months and accounts on it. The expected texts rest on both
 * the fixed clock and those entries, so a change to either shifts figures in several tests.
 */
#include "reports/report_helpers.h"

#include "charts/chart_window.h"
#include "reports/category_months_window.h"
#include "support/scripted.h"
#include "ui/table_commands.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

// Banque and Livret from December 1997 to February 1998; today is 15/03/1998.
class TestDepensesParPoste : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    // The window's default year comes from this fixed date; with the machine's clock the expected
    // 1998 would not hold.
    HorlogeFixe horloge;
    // Holds the categories file and the exported PDF, and is deleted with its content along with
    // the test object.
    QTemporaryDir dossier;
    Postes postes;
    Ecritures store;

    // A fresh window per test keeps spin boxes and ticks set in one test from reaching the next.
    // The names fill the list in this order, so item 0 is Banque and item 1 is Livret.
    std::unique_ptr<TDepensesParPoste> Fenetre()
    {
        auto f = std::make_unique<TDepensesParPoste>(store, postes, messages, horloge);
        f->SetComptes({"Banque", "Livret"});
        return f;
    }

private slots:
    void initTestCase()
    {
        ChargePostes(postes, dossier, "Eau\r\nLoyer\r\nSalaire\r\n");
        AjouteRangee(store, "Banque", 1997, 12, "000", {"05/12/1997", "Loyer", "", "     480,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 1, "000", {"05/01/1998", "Loyer", "", "     500,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 1, "001", {"06/01/1998", "Eau", "", "      30,25", "", ""});
        AjouteRangee(store, "Livret", 1998, 2, "000", {"05/02/1998", "Eau", "", "      12,00", "", ""});
        // This amount sits one text further along than on the rows above, and the report leaves it
        // out: Salaire gets no row and February's total stays at 12,00.
        AjouteRangee(store, "Banque", 1998, 2, "001", {"07/02/1998", "Salaire", "", "", "    1500,00", ""});
    }

    // Qt Test runs this before each test function, so a check for no message sees only what its
    // own test caused.
    void init() { messages.recus.clear(); }

    void anneeEnCoursParDefautAvecLesTotaux()
    {
        auto f = Fenetre();
        // The range starts in January of the clock's year, not in the clock's own month, March.
        QCOMPARE(f->findChild<QSpinBox*>(QStringLiteral("moisDebut"))->value(), 1);
        QCOMPARE(f->findChild<QSpinBox*>(QStringLiteral("anneeDebut"))->value(), 1998);
        f->findChild<QSpinBox*>(QStringLiteral("nombreMois"))->setValue(3);
        const QStringList g = Grille(f->findChild<QTableView*>(QStringLiteral("grilleRapport")));
        // Eau adds both accounts: 30,25 in Banque and 12,00 in Livret make 42,25. March has no
        // entry, so its cells are empty rather than 0,00, and the column stays because it is in
        // the range.
        QCOMPARE(
            g, (QStringList{QStringLiteral("Poste|01/1998|02/1998|03/1998|Total"),
                            QStringLiteral("Eau|30,25|12,00||42,25"), QStringLiteral("Loyer|500,00|||500,00"),
                            QStringLiteral("Total|530,25|12,00||542,25")}));
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("titre"))->text(),
                 QStringLiteral("De 01/1998 à 03/1998 - tous les comptes"));
        QVERIFY(messages.recus.isEmpty());
    }

    // Enter or a double-click on a figure asks for the entries behind it: its category (every
    // one on the totals' row) in its month (the whole range under "Total"), in the accounts ticked.
    void detailDUneCase()
    {
        auto f = Fenetre();
        std::vector<DetailRapport> demandes;
        f->SurDetail([&](const DetailRapport& d) { demandes.push_back(d); });
        // The key and mouse events below need a window on screen, with rows laid out for
        // visualRect to find.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->findChild<QSpinBox*>(QStringLiteral("nombreMois"))->setValue(3);
        auto* comptes = f->findChild<QListWidget*>(QStringLiteral("comptes"));
        // With Livret unticked the rows are still Eau, Loyer and Total, so the cell at row 0,
        // column 1 is Eau in 01/1998.
        comptes->item(1)->setCheckState(Qt::Unchecked);
        auto* grille = f->findChild<QTableView*>(QStringLiteral("grilleRapport"));
        grille->setFocus();
        grille->setCurrentIndex(grille->model()->index(0, 1));
        QTest::keyClick(grille, Qt::Key_Return);
        const QModelIndex total = grille->model()->index(2, 4);
        // The plain click selects the cell and must ask for nothing; only the double-click that
        // follows may add a request.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(total).center());
        QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(total).center());
        // With both accounts ticked again the request carries an empty account list, which here
        // means every account. The next cell, Loyer in 02/1998, is blank and still gives a
        // request.
        comptes->item(1)->setCheckState(Qt::Checked);
        grille->setCurrentIndex(grille->model()->index(1, 2));
        QTest::keyClick(grille, Qt::Key_Enter);
        // QCOMPARE leaves the test on a mismatch, so the indexing below never goes past the end of
        // the vector.
        QCOMPARE(demandes.size(), std::size_t(3));
        // A failed check in here returns from the lambda only: the failure is recorded and the
        // next request is still compared.
        auto compare = [](const DetailRapport& d, std::vector<std::string> comptes, const std::string& poste,
                          Periode debut, int mois) {
            QCOMPARE(d.comptes, comptes);
            QCOMPARE(d.poste, poste);
            QVERIFY(d.debut == debut);
            QCOMPARE(d.nombreMois, mois);
            QVERIFY(d.posteSansCasse);
        };
        compare(demandes[0], {"Banque"}, "Eau", Periode(1998, 1), 1);
        compare(demandes[1], {"Banque"}, std::string(TousLesPostes), Periode(1998, 1), 3);
        compare(demandes[2], {}, "Loyer", Periode(1998, 2), 1);
        // Nothing ticked, nothing behind the table.
        comptes->item(0)->setCheckState(Qt::Unchecked);
        comptes->item(1)->setCheckState(Qt::Unchecked);
        // The count staying at 3 shows that Enter adds no request when no account is ticked.
        grille->setCurrentIndex(grille->model()->index(0, 1));
        QTest::keyClick(grille, Qt::Key_Return);
        QCOMPARE(demandes.size(), std::size_t(3));
    }

    void comptesChoisisEtMoisAvant()
    {
        auto f = Fenetre();
        f->findChild<QSpinBox*>(QStringLiteral("nombreMois"))->setValue(3);
        // Three months from 12/1997 run over the year's end, to 02/1998. Livret's 12,00 for Eau
        // drops out with its tick, so the total is 480,00 + 530,25 = 1010,25.
        f->findChild<QSpinBox*>(QStringLiteral("moisDebut"))->setValue(12);
        f->findChild<QSpinBox*>(QStringLiteral("anneeDebut"))->setValue(1997);
        auto* comptes = f->findChild<QListWidget*>(QStringLiteral("comptes"));
        comptes->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(
            Grille(f->findChild<QTableView*>(QStringLiteral("grilleRapport"))),
            (QStringList{QStringLiteral("Poste|12/1997|01/1998|02/1998|Total"),
                         QStringLiteral("Eau||30,25||30,25"), QStringLiteral("Loyer|480,00|500,00||980,00"),
                         QStringLiteral("Total|480,00|530,25||1010,25")}));
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("titre"))->text(),
                 QStringLiteral("De 12/1997 à 02/1998 - Banque"));
        comptes->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(f->Depenses().postes.size(), 0u);
    }

    void pdfEtGraphique()
    {
        auto f = Fenetre();
        f->findChild<QSpinBox*>(QStringLiteral("nombreMois"))->setValue(2);
        const QString pdf = dossier.filePath(QStringLiteral("depenses.pdf"));
        // Answers the file dialog with the test's path. The lambda holds a local by reference, so
        // it is replaced by an empty one as soon as the export is done.
        RemplaceChoixFichier([&](QWidget*, const QString&, const QString&) { return pdf; });
        f->findChild<QAction*>(QStringLiteral("actionPdf"))->trigger();
        RemplaceChoixFichier({});
        QCOMPARE(NomPropose(), QStringLiteral("Depenses_par_poste-1998-01-1998-02.pdf"));
        QVERIFY(messages.recus.isEmpty());
        QProcess texte;
        // Needs the pdftotext program on the path; the final dash sends the text to standard
        // output. If the program can't start, waitForFinished returns false and the test fails
        // there.
        texte.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(texte.waitForFinished(30000));
        // Runs of spaces and line breaks become single spaces, so a table row can be matched
        // whatever its column padding.
        const QString lu = QString::fromUtf8(texte.readAllStandardOutput()).simplified();
        QVERIFY2(lu.contains(QStringLiteral("Dépenses par poste")), qPrintable(lu));
        QVERIFY2(lu.contains(QStringLiteral("Poste 01/1998 02/1998 Total")), qPrintable(lu));
        QVERIFY2(lu.contains(QStringLiteral("Eau 30,25 12,00 42,25")), qPrintable(lu));
        QVERIFY2(lu.contains(QStringLiteral("Total 530,25 12,00 542,25")), qPrintable(lu));

        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QStringList courbes;
        // Must be queued before the click: the chart is modal, so the timer fires inside its event
        // loop, reads the curves and closes it. If no chart is active, courbes stays empty and the
        // last comparison fails.
        QTimer::singleShot(0, f.get(), [&] {
            auto* g = qobject_cast<TGraphique*>(QApplication::activeModalWidget());
            if (!g)
                return;
            for (QAbstractSeries* s : g->Graphe()->series())
                if (auto* l = qobject_cast<QLineSeries*>(s)) {
                    QStringList points;
                    for (const QPointF& p : l->points())
                        points << QString::number(p.y());
                    courbes << l->name() + QLatin1Char(':') + points.join(QLatin1Char(' '));
                }
            g->reject();
        });
        f->findChild<QPushButton*>(QStringLiteral("boutonGraphique"))->click();
        // A month without spending is plotted as 0, though its grid cell is blank, and the totals'
        // row gets no curve.
        QCOMPARE(courbes, (QStringList{QStringLiteral("Eau:30.25 12"), QStringLiteral("Loyer:500 0")}));
    }
};

// The Q_OBJECT class is declared in a .cpp, so the generated .moc has to be included after it for
// the slots to be found and the program to link.
QTEST_MAIN(TestDepensesParPoste)
#include "category_months_window_test.moc"
