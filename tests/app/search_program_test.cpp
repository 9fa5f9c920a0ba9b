/*
 * Runs the whole program on small account files and checks the search window, the chart of
 * balances and the copy and print commands of the tables. As the commands open modal windows, the
 * work is queued on a zero timer before the action is triggered, and a flag checked afterwards
 * proves that it ran. The search tests fill in the dates, press Return, sort the list and open a
 * row, then look at the ledger to see which account, month and entry it shows. The two slots with
 * a _data function run once per row of their table, with a new Programme for each row.
 */
#include "program.h"

#include "charts/chart_window.h"
#include "ledger/budget_window.h"
#include "reports/search_window.h"
#include "ui/mask_edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// Banque (25C) in March and April 1998, Livret (276) in March.
void PrepareFichiers(Programme& p)
{
    // The accounts' order here is the order in which the chart names its lines. The literals are
    // split after \xA0 so that the digits of the amount are not read as part of the escape.
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0\xA0"
                                                  "1000,00",
                                                  "Livret\xA0"
                                                  "-50,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"Alimentation", "Loyer", "Salaire"}));
    // A line is the account's code, year, month, rank of the entry, field number and text:
    // "25C1998040013      10,00" is the expense (field 3) of Banque's second entry (001) of April
    // 1998. Text is in Latin-1, where \xE9 is é. The five dates all differ, which lets Rangee find
    // an entry by its date alone.
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({
                                              "25C199803000002/03/1998",
                                              "25C1998030001Loyer",
                                              "25C1998030002loyer de Mars",
                                              "25C1998030003     500,00",
                                              "25C1998030004",
                                              "25C1998030005",
                                              "25C199803001010/03/1998",
                                              "25C1998030011Salaire",
                                              "25C1998030012paie",
                                              "25C1998030013",
                                              "25C1998030014    1500,00",
                                              "25C1998030015",
                                              "276199803000003/03/1998",
                                              "2761998030001Alimentation",
                                              "2761998030002march\xE9",
                                              "2761998030003      20,00",
                                              "2761998030004",
                                              "2761998030005",
                                              "25C199804000001/04/1998",
                                              "25C1998040001Loyer",
                                              "25C1998040002",
                                              "25C1998040003     100,00",
                                              "25C1998040004",
                                              "25C1998040005",
                                              "25C199804001002/04/1998",
                                              "25C1998040011Loyer",
                                              "25C1998040012avril",
                                              "25C1998040013      10,00",
                                              "25C1998040014",
                                              "25C1998040015",
                                          }));
}

// Rows only, without the headers, and cells trimmed, so that widths play no part in these tests.
// An empty cell leaves two bars side by side, as in "paie||1500,00". The argument tells it apart
// from the Lignes given a braced list for the files.
QStringList Lignes(QTableView* vue)
{
    const auto* m = vue->model();
    QStringList r;
    for (int l = 0; l < m->rowCount(); ++l) {
        QStringList rangee;
        for (int c = 0; c < m->columnCount(); ++c)
            rangee << m->index(l, c).data().toString().trimmed();
        r << rangee.join(QLatin1Char('|'));
    }
    return r;
}

// The row as displayed, so the answer changes with the sort. Gives the first match in the date
// column, or -1 when no row has that date; callers must check before building an index.
int Rangee(QTableView* vue, const QString& date)
{
    for (int l = 0; l < vue->model()->rowCount(); ++l)
        if (vue->model()->index(l, 1).data().toString() == date)
            return l;
    return -1;
}

} // namespace

// The slots write their files before Demarre and end with Quitte, so a row selected or a sort
// chosen in one is not found in another.
class TestProgrammeRecherche : public QObject
{
    Q_OBJECT
private slots:
    void colonnesTriTotauxEtDescription();
    void doubleClicEtEntreeOuvrentLeMois_data();
    void doubleClicEtEntreeOuvrentLeMois();
    void lEcritureChoisieEtNonSaVoisine();
    void evolutionDesSoldesDepuisLeMenu();
    void chaqueTableauSeCopieEtSImprime_data();
    void chaqueTableauSeCopieEtSImprime();
};

void TestProgrammeRecherche::colonnesTriTotauxEtDescription()
{
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& r = p.appli->FenetreRecherche();
    bool vu = false;
    // Must be queued before the action is triggered: trigger returns once the window has closed,
    // and this callback closes it.
    QTimer::singleShot(0, &r, [&] {
        QTRY_VERIFY(r.isVisible());
        vu = true;
        auto* liste = Enfant<QTableView>(r, "listeResultats");
        Enfant<MaskEdit>(r, "du")->SetTexte(QStringLiteral("01/03/1998"));
        Enfant<MaskEdit>(r, "au")->SetTexte(QStringLiteral("30/04/1998"));
        QTest::keyClick(Enfant<QLineEdit>(r, "montantMax"), Qt::Key_Return);
        QStringList entetes;
        for (int c = 0; c < liste->model()->columnCount(); ++c)
            entetes << liste->model()->headerData(c, Qt::Horizontal).toString();
        // The extra parentheses keep the commas between the braces from being taken by the
        // preprocessor as separate arguments of QCOMPARE.
        QCOMPARE(entetes, (QStringList{QStringLiteral("Compte"), QStringLiteral("Date"),
                                       QStringLiteral("Poste"), QStringLiteral("Description"),
                                       QStringLiteral("Dépenses"), QStringLiteral("Recettes")}));
        // Before any sort the entries come month by month, and account by account within a month:
        // Banque then Livret for March, then Banque for April.
        QCOMPARE(Lignes(liste), (QStringList{
                                    QStringLiteral("Banque|02/03/1998|Loyer|loyer de Mars|500,00|"),
                                    QStringLiteral("Banque|10/03/1998|Salaire|paie||1500,00"),
                                    QStringLiteral("Livret|03/03/1998|Alimentation|marché|20,00|"),
                                    QStringLiteral("Banque|01/04/1998|Loyer||100,00|"),
                                    QStringLiteral("Banque|02/04/1998|Loyer|avril|10,00|"),
                                }));
        // Expenses: 500 + 20 + 100 + 10 = 630,00. The salary is the one income.
        QCOMPARE(Enfant<QLabel>(r, "totaux")->text(),
                 QStringLiteral("5 écritures    Dépenses : 630,00    Recettes : 1500,00"));

        // Sorted by any column from its header: amounts by value, dates by day.
        liste->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
        QCOMPARE(Lignes(liste).first(), QStringLiteral("Banque|02/03/1998|Loyer|loyer de Mars|500,00|"));
        // Downwards by value the expenses run 500, 100, 20, 10, so 10,00 is at row 3 and the
        // salary, which has no expense, comes last.
        QCOMPARE(Lignes(liste).at(3), QStringLiteral("Banque|02/04/1998|Loyer|avril|10,00|"));
        // The click goes to the header's viewport, which is what receives the mouse in an item
        // view, five pixels inside the left edge of the date column.
        QTest::mouseClick(liste->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(liste->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        QStringList dates;
        for (const QString& l : Lignes(liste))
            dates << l.section(QLatin1Char('|'), 1, 1);
        // Either direction is accepted, as the test does not fix which one a first click gives. A
        // sort on the text would fit neither: it would put 01/04 before 02/03 and 02/04 before
        // 03/03.
        QVERIFY2(dates == (QStringList{QStringLiteral("02/03/1998"), QStringLiteral("03/03/1998"),
                                       QStringLiteral("10/03/1998"), QStringLiteral("01/04/1998"),
                                       QStringLiteral("02/04/1998")}) ||
                     dates == (QStringList{QStringLiteral("02/04/1998"), QStringLiteral("01/04/1998"),
                                           QStringLiteral("10/03/1998"), QStringLiteral("03/03/1998"),
                                           QStringLiteral("02/03/1998")}),
                 qPrintable(dates.join(QLatin1Char(' '))));

        // The description, case and accents ignored; the other criteria as before.
        struct Cas
        {
            QString texte;
            QStringList dates;
        };
        // A part of the description is enough: "AvRi" finds "avril" and "MARS" finds "loyer de
        // Mars", but not the other entries dated in March. "rien" must stay last, because the
        // totals checked after the loop are those of an empty result.
        const Cas cas[] = {{QStringLiteral("MARS"), {QStringLiteral("02/03/1998")}},
                           {QStringLiteral("marche"), {QStringLiteral("03/03/1998")}},
                           {QStringLiteral("AvRi"), {QStringLiteral("02/04/1998")}},
                           {QStringLiteral("rien"), {}}};
        for (const auto& c : cas) {
            Enfant<QLineEdit>(r, "description")->setText(c.texte);
            QTest::keyClick(Enfant<QLineEdit>(r, "description"), Qt::Key_Return);
            QStringList trouvees;
            for (const QString& l : Lignes(liste))
                trouvees << l.section(QLatin1Char('|'), 1, 1);
            QCOMPARE(trouvees, c.dates);
        }
        // With nothing found the totals are still written, as zeros, rather than left from the
        // previous search.
        QCOMPARE(Enfant<QLabel>(r, "totaux")->text(),
                 QStringLiteral("0 écritures    Dépenses : 0,00    Recettes : 0,00"));
        Enfant<QLineEdit>(r, "description")->clear();
        r.reject();
    });
    p.Action("Rechercher1")->trigger();
    QVERIFY(vu);
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

void TestProgrammeRecherche::doubleClicEtEntreeOuvrentLeMois_data()
{
    // The column names and types must match those of the QFETCH calls in the test. "entree"
    // chooses Return over a double click, and "rangee" is the row expected in the month's grid,
    // not in the list of results.
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("entree");
    QTest::addColumn<QString>("compte");
    QTest::addColumn<QString>("mois");
    QTest::addColumn<int>("rangee");
    QTest::addRow("double-clic, avril") << QStringLiteral("02/04/1998") << false << QStringLiteral("Banque")
                                        << QStringLiteral("Avril 1998") << 1;
    // Livret is not the account the program starts on, so this row also checks that the account is
    // changed.
    QTest::addRow("entrée, autre compte") << QStringLiteral("03/03/1998") << true << QStringLiteral("Livret")
                                          << QStringLiteral("Mars 1998") << 0;
    QTest::addRow("double-clic, deuxième rangée")
        << QStringLiteral("10/03/1998") << false << QStringLiteral("Banque") << QStringLiteral("Mars 1998")
        << 1;
}

// Two entries alike but for their amount: the one chosen is the one selected, not the first of
// its date, category and description.
void TestProgrammeRecherche::lEcritureChoisieEtNonSaVoisine()
{
    Programme p;
    PrepareFichiers(p);
    // Written again before the start, this replaces the prepared entries: the search then finds
    // two rows and no more. "M\xE9" is cut there because d, e and c are hex digits and would
    // lengthen the escape.
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({
                                              "25C199803000016/03/1998",
                                              "25C1998030001Sant\xE9",
                                              "25C1998030002M\xE9"
                                              "decin",
                                              "25C1998030003      25,00",
                                              "25C1998030004",
                                              "25C1998030005",
                                              "25C199803001016/03/1998",
                                              "25C1998030011Sant\xE9",
                                              "25C1998030012M\xE9"
                                              "decin",
                                              "25C1998030013      50,00",
                                              "25C1998030014",
                                              "25C1998030015",
                                          }));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& r = p.appli->FenetreRecherche();
    bool vu = false;
    QTimer::singleShot(0, &r, [&] {
        QTRY_VERIFY(r.isVisible());
        vu = true;
        auto* liste = Enfant<QTableView>(r, "listeResultats");
        Enfant<MaskEdit>(r, "du")->SetTexte(QStringLiteral("01/03/1998"));
        Enfant<MaskEdit>(r, "au")->SetTexte(QStringLiteral("31/03/1998"));
        QTest::keyClick(Enfant<QLineEdit>(r, "montantMax"), Qt::Key_Return);
        QCOMPARE(liste->model()->rowCount(), 2);
        // The 50,00 first, so that the row of the list and the row of the month differ.
        liste->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
        // Confirms the sort before clicking: the 50,00 is now row 0 of the list, while it is the
        // second entry of its month.
        QCOMPARE(liste->model()->index(0, 4).data().toString().trimmed(), QStringLiteral("50,00"));
        const QPoint centre = liste->visualRect(liste->model()->index(0, 3)).center();
        // A single click first, as in a real double click: an item view takes the double click as
        // such only on the index that was just pressed.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, centre);
        // The test does not reject the window; opening the entry has to close it.
        QTRY_VERIFY(!r.isVisible());
    });
    p.Action("Rechercher1")->trigger();
    QVERIFY(vu);
    auto* grille = Enfant<QTableView>(p.appli->FenetreBudget(), "grilleMois");
    // Matching on date, category and description would stop at row 0, the 25,00. Row 1 shows that
    // the choice reached the right one of the two.
    QCOMPARE(grille->currentIndex().row(), 1);
    QCOMPARE(grille->model()->index(1, 3).data().toString().trimmed(), QStringLiteral("50,00"));
    QVERIFY(grille->selectionModel()->isRowSelected(1, {}));
    // Selecting the entry must not leave the first row selected as well.
    QVERIFY(!grille->selectionModel()->isRowSelected(0, {}));
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

void TestProgrammeRecherche::doubleClicEtEntreeOuvrentLeMois()
{
    QFETCH(QString, date);
    QFETCH(bool, entree);
    QFETCH(QString, compte);
    QFETCH(QString, mois);
    QFETCH(int, rangee);
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& r = p.appli->FenetreRecherche();
    bool vu = false;
    QTimer::singleShot(0, &r, [&] {
        QTRY_VERIFY(r.isVisible());
        vu = true;
        auto* liste = Enfant<QTableView>(r, "listeResultats");
        Enfant<MaskEdit>(r, "du")->SetTexte(QStringLiteral("01/03/1998"));
        Enfant<MaskEdit>(r, "au")->SetTexte(QStringLiteral("30/04/1998"));
        QTest::keyClick(Enfant<QLineEdit>(r, "montantMax"), Qt::Key_Return);
        // Sorted first, so that the row on screen, not the store's order, is the one opened.
        liste->horizontalHeader()->setSortIndicator(4, Qt::AscendingOrder);
        // Looked up after the sort, since rows have moved: going up by expense, the salary of 10
        // March is at row 0 and the 10,00 of 2 April at row 1, where the unsorted list had them at
        // rows 1 and 4.
        const int l = Rangee(liste, date);
        QVERIFY(l >= 0);
        const QModelIndex i = liste->model()->index(l, 2);
        if (entree) {
            liste->setFocus();
            // Return acts on the current row, so it is set first; the column does not matter for
            // opening the entry.
            liste->setCurrentIndex(i);
            QTest::keyClick(liste, Qt::Key_Return);
        } else {
            // Scrolled into view first: visualRect gives viewport coordinates, and for a row out
            // of sight the click would fall outside the viewport.
            liste->scrollTo(i);
            const QPoint centre = liste->visualRect(i).center();
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, centre);
        }
        QTRY_VERIFY(!r.isVisible());
    });
    p.Action("Rechercher1")->trigger();
    QVERIFY(vu);
    QVERIFY(!r.isVisible());
    // The frame's current account has to follow the entry, not just the ledger's title. The name
    // is held as Latin-1 bytes, hence the conversion.
    QCOMPARE(QString::fromLatin1(p.appli->Cadre().CompteCourant().c_str()), compte);
    auto& budget = p.appli->FenetreBudget();
    QCOMPARE(Enfant<QLabel>(budget, "titre")->text(), compte + QStringLiteral(" - ") + mois);
    auto* grille = Enfant<QTableView>(budget, "grilleMois");
    QCOMPARE(grille->currentIndex().row(), rangee);
    // The right row number could still be in the wrong month, so the date in that row is compared
    // too.
    QCOMPARE(grille->model()->index(rangee, 0).data().toString(), date);
    QVERIFY(grille->selectionModel()->isRowSelected(rangee, {}));
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

void TestProgrammeRecherche::evolutionDesSoldesDepuisLeMenu()
{
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    QAction* action = p.Action("EvolutionSoldes1");
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    auto& g = p.appli->FenetreEvolutionSoldes();
    bool vu = false;
    QTimer::singleShot(0, &g, [&] {
        QTRY_VERIFY(g.isVisible());
        vu = true;
        // The 24 months to today's (15/03/1998), then a period of the user's.
        QCOMPARE(Enfant<QSpinBox>(g, "moisDebut")->value(), 4);
        QCOMPARE(Enfant<QSpinBox>(g, "anneeDebut")->value(), 1996);
        QCOMPARE(Enfant<QSpinBox>(g, "nombreMois")->value(), 24);
        // The chart follows the boxes as their values change; no button is pressed before the
        // series are read. The period becomes February to April 1998.
        Enfant<QSpinBox>(g, "anneeDebut")->setValue(1998);
        Enfant<QSpinBox>(g, "moisDebut")->setValue(2);
        Enfant<QSpinBox>(g, "nombreMois")->setValue(3);
        QList<QList<double>> soldes;
        QStringList noms;
        // Series of other kinds in the chart are passed over, and the lines are taken in the order
        // the chart holds them.
        for (QAbstractSeries* s : g.Graphe()->series())
            if (auto* ligne = qobject_cast<QLineSeries*>(s)) {
                noms << ligne->name();
                QList<double> v;
                for (const QPointF& pt : ligne->points())
                    v << pt.y();
                soldes << v;
            }
        QCOMPARE(noms, (QStringList{QStringLiteral("Banque"), QStringLiteral("Livret")}));
        // One point per month, the balance at its end. Banque: 1000 before any entry, 1000 - 500 +
        // 1500 = 2000 in March, 2000 - 100 - 10 = 1890 in April. Livret goes from -50 to -70 in
        // March and stays there. April counts although it lies after today's date.
        QCOMPARE(soldes, (QList<QList<double>>{{1000, 2000, 1890}, {-50, -70, -70}}));
        g.reject();
    });
    action->trigger();
    QVERIFY(vu);
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

void TestProgrammeRecherche::chaqueTableauSeCopieEtSImprime_data()
{
    // "debut" is how the copied text must begin: the headers separated by tabs, a line feed, then
    // in some rows the first cells of the table.
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("debut");
    QTest::addRow("soldes") << QStringLiteral("Soldes1")
                            << QStringLiteral("Compte\tDébit\tCrédit\tAu 15/03/1998\nBanque\t");
    QTest::addRow("répartition") << QStringLiteral("Repartition1")
                                 << QStringLiteral("Poste\tDépenses\tRecettes\nAlimentation\t");
    QTest::addRow("bilan") << QStringLiteral("Bilan1")
                           << QStringLiteral("Poste\tDépenses\tRecettes\nAlimentation\t");
    QTest::addRow("état") << QStringLiteral("Etat1")
                          << QStringLiteral("Poste\tPrévu\tRéalisé\nAlimentation\t");
    QTest::addRow("emprunts") << QStringLiteral("Emprunts1")
                              << QStringLiteral("Mois\tDate\tCapital\tIntérêt\tSolde\n");
    QTest::addRow("placements") << QStringLiteral("Placements1") << QStringLiteral("Mois\t");
    QTest::addRow("recherche") << QStringLiteral("Rechercher1")
                               << QStringLiteral("Compte\tDate\tPoste\tDescription\tDépenses\tRecettes\n");
    // An empty command stands for the ledger, which is already on show in the frame. Its last
    // column has no header, hence the tab just before the line feed.
    QTest::addRow("grand livre") << QString()
                                 << QStringLiteral("Date\tPoste\tDescription\tDépenses\tRecettes\t\n");
}

void TestProgrammeRecherche::chaqueTableauSeCopieEtSImprime()
{
    QFETCH(QString, commande);
    QFETCH(QString, debut);
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    // Emptied first, so that text left by an earlier row of the table cannot pass for this copy.
    QGuiApplication::clipboard()->clear();
    // The commands of the window: the copy, and the print key shown beside its menu item.
    auto verifie = [&](QWidget& fenetre) {
        QAction* copier = nullptr;
        QAction* imprimer = nullptr;
        // The two actions are looked for among those attached to the window itself, by object
        // name, which is why a window's actions must keep these names.
        for (QAction* a : fenetre.actions()) {
            if (a->objectName() == QLatin1String("actionCopier"))
                copier = a;
            if (a->objectName() == QLatin1String("actionImprimer"))
                imprimer = a;
        }
        QVERIFY(copier && imprimer);
        // Printing is not started here; its shortcut and the presence of its button are what is
        // checked.
        QCOMPARE(imprimer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QVERIFY(fenetre.findChild<QToolButton*>(QStringLiteral("boutonImprimer"))->isVisible());
        copier->trigger();
        const QString texte = QGuiApplication::clipboard()->text();
        // The beginning alone is compared, which leaves the amounts and later rows to the tests of
        // the reports.
        QVERIFY2(texte.startsWith(debut), qPrintable(texte));
    };
    if (commande.isEmpty()) {
        verifie(p.appli->FenetreBudget());
    } else {
        QDialog* fenetre = nullptr;
        bool vu = false;
        // The timer hangs on the frame because the dialog is not known yet: the table gives a
        // command's name, not its window.
        QTimer::singleShot(0, &p.appli->Cadre(), [&] {
            // There is no active modal widget until the command's dialog has opened, so this waits
            // for one and then takes it as the window to check.
            QTRY_VERIFY(QApplication::activeModalWidget());
            fenetre = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(fenetre);
            vu = true;
            verifie(*fenetre);
            // Ends the dialog's loop, without which the trigger below would not return.
            fenetre->reject();
        });
        // The temporary byte array lasts until the end of the statement, so the name given to
        // Action stays valid while it is being looked up.
        p.Action(commande.toLatin1().constData())->trigger();
        QVERIFY(vu);
    }
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

// Builds a main with a QApplication, which the widgets need, and runs the slots of the class.
QTEST_MAIN(TestProgrammeRecherche)
#include "search_program_test.moc"
