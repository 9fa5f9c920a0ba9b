/*
 * Runs the whole program on small account files and checks what its report windows show: balances,
 * breakdown by category, annual summary and search. A slot builds its own Programme, writes the
 * files, starts it, triggers menu commands and quits. The commands open modal windows, so the
 * checks are queued on a zero timer beforehand and run inside the window's own event loop. Grids
 * are read back as text with their padding kept, so alignment is tested along with the values.
 * Windows keep their state between openings, so the order of steps within a slot matters.
 */
#include "program.h"

#include "ledger/budget_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/search_window.h"
#include "ui/mask_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace {

// Opens the window through its menu command, acts in it once it shows, then closes it.
void Ouvre(Programme& p, const char* commande, QDialog& fenetre, std::function<void()> faire)
{
    bool vu = false;
    // Queued before the command is triggered, because trigger comes back only once the modal
    // window has closed; code placed after it would find the window gone. The zero timer fires as
    // soon as the window's loop runs, and QTRY_VERIFY waits if it is not on screen yet.
    QTimer::singleShot(0, &fenetre, [&] {
        QTRY_VERIFY(fenetre.isVisible());
        vu = true;
        // A check that fails in here returns from this callback alone, so the reject below still
        // runs and lets trigger come back.
        faire();
        fenetre.reject();
    });
    p.Action(commande)->trigger();
    // Fails when the command showed no window, in which case none of the checks would have run.
    QVERIFY(vu);
    QVERIFY(!fenetre.isVisible());
}

// The headers come first and the rows after them, cells joined by bars, so index 1 of the result
// is row 0 of the model. Cells are not trimmed: a wrong column width fails the comparison too.
QStringList Cellules(QWidget& fenetre)
{
    const auto* m = Enfant<QTableView>(fenetre, "grilleRapport")->model();
    QStringList r;
    QStringList entete;
    for (int c = 0; c < m->columnCount(); ++c)
        entete << m->headerData(c, Qt::Horizontal).toString();
    r << entete.join(QLatin1Char('|'));
    for (int l = 0; l < m->rowCount(); ++l) {
        QStringList rangee;
        for (int c = 0; c < m->columnCount(); ++c)
            rangee << m->index(l, c).data().toString();
        r << rangee.join(QLatin1Char('|'));
    }
    return r;
}

QString Titre(QWidget& fenetre)
{
    return Enfant<QLabel>(fenetre, "titre")->text();
}

// Pads on the left to the given width, counted in characters after decoding the UTF-8:
// D("1900,00", 12) is five spaces and the seven characters. The amounts of Gros take 14
// characters, more than the 12 of their column, so they are written out in full where they are
// expected.
QString D(const char* texte, int largeur)
{
    const QString t = QString::fromUtf8(texte);
    return QString(largeur - t.size(), QLatin1Char(' ')) + t;
}

// Three accounts, three categories and four entries. A line of Budget.bgt holds the account's code
// (3 characters), the year (4), the month (2), the entry's rank in that month (3), the field (1)
// and then the text. Field 0 is the date, 1 the category, 2 the description, 3 the expense and 4
// the income. So "25C1998030014    1500,00" is the income of Banque's second entry of March 1998.
// Gros has an opening balance and no entry.
void PrepareFichiers(Programme& p)
{
    // The literals are cut after \xA0 because a hexadecimal escape takes in all the hex digits
    // that follow it: joined up, the 1000 of the amount would become part of the escape.
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0\xA0"
                                                  "1000,00",
                                                  "Livret\xA0"
                                                  "-50,00",
                                                  "Gros\xA0"
                                                  "-1234567900,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"Alimentation", "Loyer", "Salaire"}));
    // Banque is 25C, Livret 276.
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({
                                              "25C199803000002/03/1998",
                                              "25C1998030001Loyer",
                                              "25C1998030002mars",
                                              "25C1998030003     500,00",
                                              "25C1998030004",
                                              "25C1998030005",
                                              "25C199803001010/03/1998",
                                              "25C1998030011Salaire",
                                              "25C1998030012",
                                              "25C1998030013",
                                              "25C1998030014    1500,00",
                                              "25C1998030015",
                                              "276199803000003/03/1998",
                                              "2761998030001Alimentation",
                                              "2761998030002",
                                              "2761998030003      20,00",
                                              "2761998030004",
                                              "2761998030005",
                                              "25C199804000001/04/1998",
                                              "25C1998040001Loyer",
                                              "25C1998040002",
                                              "25C1998040003     100,00",
                                              "25C1998040004",
                                              "25C1998040005",
                                          }));
}

} // namespace

// Qt Test runs the private slots in turn. Since a slot has its own Programme, what it types or
// selects does not reach the next one.
class TestProgrammeRapports : public QObject
{
    Q_OBJECT
private slots:
    void chaqueRapportDepuisSonMenu();
    void soldesAvecLEcritureTapeeJusteAvant();
    void soldeDOuvertureIllisible();
    void choixDesRapportsGardesDUnLancementALAutre();
    void duRapportAuxEcritures();
};

void TestProgrammeRapports::chaqueRapportDepuisSonMenu()
{
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));

    auto& soldes = p.appli->FenetreSoldes();
    Ouvre(p, "Soldes1", soldes, [&] {
        QCOMPARE(soldes.windowTitle(), QStringLiteral("Soldes des comptes"));
        QCOMPARE(Titre(soldes), QStringLiteral("Soldes au 15/03/1998"));
        // Banque opens at 1000,00; less 500,00 and plus 1500,00 it stands at 2000,00 on 15 March,
        // and April's 100,00 brings the balance of all entries to 1900,00. Livret goes from -50,00
        // to -70,00. Negative balances go under Débit, positive ones under Crédit. The total is
        // 1900 - 70 - 1234567900 = -1234566070, and 100 more on the day.
        QCOMPARE(Cellules(soldes),
                 QStringList({
                     QStringLiteral("Compte|    Débit|    Crédit|Au 15/03/1998"),
                     // Beside every entry's balance, the day's: April's rent
                     // left out.
                     QStringLiteral("Banque||") + D("1900,00", 12) + QStringLiteral("|") + D("2000,00", 12),
                     QStringLiteral("Livret|") + D("-70,00", 12) + QStringLiteral("||") + D("-70,00", 12),
                     QStringLiteral("Gros|-1234567900,00||-1234567900,00"),
                     // The net total of every account.
                     QStringLiteral("Patrimoine|-1234566070,00||-1234565970,00"),
                 }));
        QCOMPARE(soldes.focusWidget(), Enfant<QPushButton>(soldes, "boutonFermer"));
    });

    auto& repartition = p.appli->FenetreRepartition();
    Ouvre(p, "Repartition1", repartition, [&] {
        QCOMPARE(Titre(repartition), QStringLiteral("Banque - Mars 1998"));
        // The breakdown opens on Banque alone: Alimentation keeps its row but stays blank, since
        // the 20,00 spent on it is Livret's. The expense column is 20 characters wide and the
        // income column 18.
        QCOMPARE(Cellules(repartition),
                 QStringList({
                     QStringLiteral("Poste|Dépenses|Recettes"),
                     QStringLiteral("Alimentation||"),
                     QStringLiteral("Loyer|") + D("500,00", 20) + QStringLiteral("|"),
                     QStringLiteral("Salaire||") + D("1500,00", 18),
                     QStringLiteral("Total|") + D("500,00", 20) + QStringLiteral("|") + D("1500,00", 18),
                 }));
        QTest::keyClick(Enfant<QTableView>(repartition, "grilleRapport"), Qt::Key_PageDown);
        QCOMPARE(Titre(repartition), QStringLiteral("Banque - Avril 1998"));
        // Index 2 is Loyer: the headers are at 0 and Alimentation at 1.
        QCOMPARE(Cellules(repartition)[2], QStringLiteral("Loyer|") + D("100,00", 20) + QStringLiteral("|"));
    });

    // Another account in the frame's selector: the breakdown follows it, on the month last shown.
    auto* selecteur = p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"));
    selecteur->setCurrentIndex(1);
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to stand for that choice. Index 1 is Livret, the second account of
    // Budget.cpt.
    emit selecteur->activated(1);
    Ouvre(p, "Repartition1", repartition, [&] {
        QCOMPARE(Titre(repartition), QStringLiteral("Livret - Avril 1998"));
        QTest::keyClick(Enfant<QTableView>(repartition, "grilleRapport"), Qt::Key_PageUp);
        QCOMPARE(Titre(repartition), QStringLiteral("Livret - Mars 1998"));
        QCOMPARE(Cellules(repartition)[1],
                 QStringLiteral("Alimentation|") + D("20,00", 20) + QStringLiteral("|"));
    });

    auto& bilan = p.appli->FenetreBilan();
    Ouvre(p, "Bilan1", bilan, [&] {
        QCOMPARE(bilan.windowTitle(), QStringLiteral("Bilan annuel"));
        QCOMPARE(Titre(bilan), QStringLiteral("Bilan 1998"));
        // The summary covers the accounts together and the whole year, although Livret is the one
        // selected and today is in March: Loyer is 500,00 + 100,00 from Banque, Alimentation is
        // Livret's 20,00, and the expenses add up to 620,00.
        QCOMPARE(Cellules(bilan),
                 QStringList({
                     QStringLiteral("Poste|Dépenses|Recettes"),
                     QStringLiteral("Alimentation|") + D("20,00", 21) + QStringLiteral("|"),
                     QStringLiteral("Loyer|") + D("600,00", 21) + QStringLiteral("|"),
                     QStringLiteral("Salaire||") + D("1500,00", 21),
                     QStringLiteral("Total|") + D("620,00", 21) + QStringLiteral("|") + D("1500,00", 21),
                 }));
    });

    auto& rechercher = p.appli->FenetreRecherche();
    Ouvre(p, "Rechercher1", rechercher, [&] {
        Enfant<MaskEdit>(rechercher, "du")->SetTexte(QStringLiteral("01/03/1998"));
        Enfant<MaskEdit>(rechercher, "au")->SetTexte(QStringLiteral("31/03/1998"));
        // Return in an amount field starts the search. Neither amount has been filled in, so the
        // limits checked at the end are the ones the window put there itself.
        QTest::keyClick(Enfant<QLineEdit>(rechercher, "montantMax"), Qt::Key_Return);
        const auto* m = Enfant<QTableView>(rechercher, "listeResultats")->model();
        QStringList lignes;
        for (int i = 0; i < m->rowCount(); ++i) {
            const QString depense = m->index(i, 4).data().toString();
            // Rebuilds a fixed-width line: the category cut or padded to 25 characters, then 15
            // blanks in place of a missing expense. "Loyer" and 21 spaces make 26, cut to 25. The
            // amounts bring their own padding, to 11 characters.
            lignes << m->index(i, 1).data().toString() + QLatin1Char(' ') +
                          (m->index(i, 2).data().toString() + QString(21, QLatin1Char(' '))).left(25) +
                          (depense.isEmpty() ? QString(15, QLatin1Char(' ')) : depense) +
                          m->index(i, 5).data().toString();
        }
        // The results are not in date order: Banque's entry of 10 March comes before Livret's of 3
        // March.
        QCOMPARE(
            lignes,
            QStringList({
                QStringLiteral("02/03/1998 Loyer                         500,00"),
                QStringLiteral("10/03/1998 Salaire") + QString(18 + 15, QLatin1Char(' ')) + D("1500,00", 11),
                QStringLiteral("03/03/1998 Alimentation") + QString(13, QLatin1Char(' ')) + D("20,00", 11),
            }));
        QCOMPARE(Enfant<QLineEdit>(rechercher, "montantMin")->text(), QStringLiteral("0"));
        QCOMPARE(Enfant<QLineEdit>(rechercher, "montantMax")->text(), QStringLiteral("9999999"));
    });

    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

void TestProgrammeRapports::soldesAvecLEcritureTapeeJusteAvant()
{
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));

    auto& budget = p.appli->FenetreBudget();
    auto* date = Enfant<MaskEdit>(budget, "date");
    date->setFocus();
    // The digits alone are typed; the mask supplies the slashes, as the date read back from the
    // month's grid shows.
    QTest::keyClicks(date, QStringLiteral("06031998"));
    QTest::keyClick(date, Qt::Key_Tab);
    // One step down in the list picks Alimentation, which the breakdown confirms further on.
    QTest::keyClick(Enfant<QComboBox>(budget, "poste"), Qt::Key_Down);
    QTest::keyClick(Enfant<QComboBox>(budget, "poste"), Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "depense"), QStringLiteral("30"));
    QTest::keyClick(Enfant<QLineEdit>(budget, "depense"), Qt::Key_Return);
    // Return has recorded the entry, and it takes its place by date at row 1, between 2 and 10
    // March.
    QCOMPARE(Enfant<QTableView>(budget, "grilleMois")->model()->index(1, 0).data().toString(),
             QStringLiteral("06/03/1998"));

    auto& soldes = p.appli->FenetreSoldes();
    Ouvre(p, "Soldes1", soldes, [&] {
        // The entry is dated before 15 March, so both balances drop by 30,00: 1900,00 to 1870,00
        // and 2000,00 to 1970,00. No save is asked for in between.
        QCOMPARE(Cellules(soldes)[1],
                 QStringLiteral("Banque||") + D("1870,00", 12) + QStringLiteral("|") + D("1970,00", 12));
    });
    // The search and the breakdown see it too.
    auto& repartition = p.appli->FenetreRepartition();
    Ouvre(p, "Repartition1", repartition, [&] {
        QCOMPARE(Cellules(repartition)[1],
                 QStringLiteral("Alimentation|") + D("30,00", 20) + QStringLiteral("|"));
    });
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

// The accounts and the period a report was left on come back at the next run, through the
// choices' file saved with the others.
void TestProgrammeRapports::choixDesRapportsGardesDUnLancementALAutre()
{
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& repartition = p.appli->FenetreRepartition();
    Ouvre(p, "Repartition1", repartition, [&] {
        QCOMPARE(Titre(repartition), QStringLiteral("Banque - Mars 1998"));
        // Unlike the account selector of the frame, this box needs no activated signal: the title
        // follows the change of index at once.
        Enfant<QComboBox>(repartition, "porteeComptes")->setCurrentIndex(1);
        QCOMPARE(Titre(repartition), QStringLiteral("Tous les comptes - Mars 1998"));
        QTest::keyClick(Enfant<QTableView>(repartition, "grilleRapport"), Qt::Key_PageDown);
    });
    // Closing the report writes nothing; the choices reach the disk when the program quits.
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rap")));
    p.Quitte();
    // Tab-separated lines ending in CRLF, with the month on two digits. April is expected, the
    // month the report was left on, not the March it opened on.
    QCOMPARE(p.Lit(QStringLiteral("Budget.rap")), QByteArray("VARNEL RAPPORTS 1\r\n"
                                                             "REPARTITION\tCOMPTES\tTOUS\r\n"
                                                             "REPARTITION\tPERIODE\t1998\t04\r\n"));
    p.Redemarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    // Asked for again from p.appli, since repartition was taken from the run that has just ended.
    auto& encore = p.appli->FenetreRepartition();
    Ouvre(p, "Repartition1", encore, [&] {
        QCOMPARE(Titre(encore), QStringLiteral("Tous les comptes - Avril 1998"));
        QCOMPARE(Cellules(encore)[2], QStringLiteral("Loyer|") + D("100,00", 20) + QStringLiteral("|"));
    });
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
}

void TestProgrammeRapports::soldeDOuvertureIllisible()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1000,00",
                                                  "Caisse\xA0"
                                                  "12.50"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    bool montre = false;
    // Ouvre cannot serve here, as it requires the window to show. Should the window open after
    // all, this notes the fact and closes it so that trigger can come back.
    QTimer::singleShot(0, &p.appli->FenetreSoldes(), [&] {
        montre = p.appli->FenetreSoldes().isVisible();
        p.appli->FenetreSoldes().reject();
    });
    p.Action("Soldes1")->trigger();
    // With no window, no modal loop of its own may have fired the timer. It has to fire here,
    // while the locals it refers to still exist.
    QCoreApplication::processEvents();
    // The operation stops with the conversion message; the window is not opened.
    QVERIFY(!montre);
    // The amounts are read with a decimal comma, so the point in Caisse's 12.50 makes it
    // unreadable. A single message is expected.
    QCOMPARE(p.messages.Textes(),
             QStringList({QStringLiteral("'12.50' n'est pas une valeur flottante correcte")}));
    p.Quitte();
}

// Enter on a row of the annual summary opens the search on the entries behind its figure; an
// entry chosen there closes the report and shows the entry in the ledger.
void TestProgrammeRapports::duRapportAuxEcritures()
{
    Programme p;
    PrepareFichiers(p);
    p.Demarre();
    auto& bilan = p.appli->FenetreBilan();
    auto& rechercher = p.appli->FenetreRecherche();
    QStringList trouvees;
    bool choisie = false;
    QTimer::singleShot(0, &bilan, [&] {
        QTRY_VERIFY(bilan.isVisible());
        auto* grille = Enfant<QTableView>(bilan, "grilleRapport");
        // Queued before Return is sent, so that it is already waiting when the search window runs
        // its own loop.
        QTimer::singleShot(0, &rechercher, [&] {
            QTRY_VERIFY(rechercher.isVisible());
            const auto* m = Enfant<QTableView>(rechercher, "listeResultats")->model();
            for (int i = 0; i < m->rowCount(); ++i)
                trouvees << m->index(i, 1).data().toString() + QLatin1Char(' ') +
                                m->index(i, 2).data().toString() + QLatin1Char(' ') +
                                m->index(i, 4).data().toString().trimmed();
            // Row 0 is opened whatever entry it holds, which is why the title checked at the end
            // may be that of March or of April.
            rechercher.OuvreResultat(0);
            choisie = true;
        });
        grille->setFocus();
        // Row 1 of the model itself, with no header line to count as there is in Cellules.
        grille->setCurrentIndex(grille->model()->index(1, 0)); // Loyer
        QTest::keyClick(grille, Qt::Key_Return);
    });
    p.Action("Bilan1")->trigger();
    QVERIFY(choisie);
    // Nothing in the test rejects the summary: choosing the entry is what closes it.
    QVERIFY(!bilan.isVisible());
    // Loyer's two entries of 1998 on Banque, and nothing else.
    trouvees.sort();
    // Sorted as text, so 01/04 comes before 02/03 whatever order the search gave.
    QCOMPARE(trouvees, (QStringList{QStringLiteral("01/04/1998 Loyer 100,00"),
                                    QStringLiteral("02/03/1998 Loyer 500,00")}));
    const QString titre = Enfant<QLabel>(p.appli->FenetreBudget(), "titre")->text();
    QVERIFY2(titre == QStringLiteral("Banque - Mars 1998") || titre == QStringLiteral("Banque - Avril 1998"),
             qPrintable(titre));
    p.Quitte();
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(TestProgrammeRapports)
#include "reports_program_test.moc"
