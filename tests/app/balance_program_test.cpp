/*
 * Drives the whole budget program through simulated keys and clicks, then checks balances,
 * messages and the saved file. Each scenario writes its data files into a Programme, starts it,
 * waits for the frame to be active and then works it as a user would. Results are read back from
 * named fields of the ledger and the reconciliation window, from the recorded messages, and from
 * Budget.bgt. The data files have to be written before Demarre, and Budget.bgt read after Quitte.
 * Nothing passes from one scenario to the next, since each builds its own Programme.
 */
#include "ledger/budget_window.h"
#include "ledger/reconcile_dialog.h"
#include "program.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

namespace {

// Banque's code is 25C.
const QByteArray FichierCpt = Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                      "\xA0\xA0\xA0\xA0\xA0"
                                      "1000,00"});

// An entry of March 1998 typed as a user would.
void Tape(QWidget& budget, const QString& date, const QString& description, const QString& depense)
{
    // The date field gets the focus first, then each Tab leaves a field as a user would, so
    // whatever the form does on leaving a field runs before the next one is filled. The date is
    // typed as eight digits, 05031998 for 05/03/1998.
    auto* champ = Enfant<MaskEdit>(budget, "date");
    champ->setFocus();
    QTest::keyClicks(champ, date);
    QTest::keyClick(champ, Qt::Key_Tab);
    // One Down picks a category from the list; the scenarios that call this provide a single one,
    // "alimentation".
    QTest::keyClick(Enfant<QComboBox>(budget, "poste"), Qt::Key_Down);
    QTest::keyClick(Enfant<QComboBox>(budget, "poste"), Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "description"), description);
    QTest::keyClick(Enfant<QLineEdit>(budget, "description"), Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "depense"), depense);
    // Return in the amount field files the entry: balances read right after the call already
    // include it.
    QTest::keyClick(Enfant<QLineEdit>(budget, "depense"), Qt::Key_Return);
}

// visualRect gives viewport coordinates and an item view takes its mouse events on its viewport,
// so the click goes there and not to the table itself. The cell has to be scrolled into view, or
// its centre lies outside the viewport.
void Clique(QTableView* grille, int rangee, int colonne)
{
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                      grille->visualRect(grille->model()->index(rangee, colonne)).center());
}

} // namespace

// Qt Test runs each private slot as one test, in the order declared here. A failed QVERIFY or
// QCOMPARE returns from its slot, so the later steps of a scenario can rely on the earlier ones.
class TestProgrammeSoldes : public QObject
{
    Q_OBJECT
private slots:
    void rapprochementEnPointant();
    void suppressionDitCommentLAnnuler();
    void comptesIllisiblesOffrentUneSauvegarde();
    void uneDateDAvrilTapeeEnMars();
};

void TestProgrammeSoldes::rapprochementEnPointant()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"alimentation"}));
    p.Demarre();
    // Focus and shortcuts depend on an active window, so no key is sent before this holds.
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TBudget& budget = p.appli->FenetreBudget();
    Tape(budget, QStringLiteral("05031998"), QStringLiteral("pain"), QStringLiteral("5"));
    Tape(budget, QStringLiteral("06031998"), QStringLiteral("lait"), QStringLiteral("5"));
    Tape(budget, QStringLiteral("20031998"), QStringLiteral("plus tard"), QStringLiteral("5"));
    // 1000 less three expenses of 5 gives 985. The pointed balance stays at 1000 because no entry
    // is marked yet.
    QCOMPARE(Enfant<QLineEdit>(budget, "soldeFin")->text(), QStringLiteral("985,00"));
    QCOMPARE(Enfant<QLineEdit>(budget, "soldePointe")->text(), QStringLiteral("1000,00"));

    // By its key, from the ledger; the ledger then takes the marks.
    QTest::keyClick(Enfant<QLineEdit>(budget, "description"), Qt::Key_H,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut has opened this window and switched marking on, which is what lets the clicks
    // below tick entries in the grid.
    TRapprochement& r = p.appli->FenetreRapprochement();
    QVERIFY(r.isVisible());
    QVERIFY(p.Action(Commande::Pointage)->isChecked());
    QCOMPARE(Enfant<QLabel>(r, "compte")->text(), QStringLiteral("Banque"));
    // 990 on the 15th is 1000 less the entries of the 5th and 6th, so the statement agrees once
    // those two are marked.
    QTest::keyClicks(Enfant<MaskEdit>(r, "date"), QStringLiteral("15031998"));
    QTest::keyClicks(Enfant<QLineEdit>(r, "solde"), QStringLiteral("990"));
    auto* ecart = Enfant<QLineEdit>(r, "ecart");
    auto* resultat = Enfant<QLabel>(r, "resultat");
    QCOMPARE(Enfant<QLineEdit>(r, "pointe")->text(), QStringLiteral("1000,00"));
    // The gap is the statement balance less the pointed balance at the statement date: 990 - 1000
    // = -10.
    QCOMPARE(ecart->text(), QStringLiteral("-10,00"));
    QVERIFY(resultat->text() != QStringLiteral("Le relevé est rapproché"));

    // Every tick and untick in the ledger shows at once.
    auto* grille = Enfant<QTableView>(budget, "grilleMois");
    // Row 2 is the entry of the 20th and column 5 takes the marks. The ledger's own pointed
    // balance has no such date limit, so it drops to 995 while the gap stays put.
    Clique(grille, 2, 5); // dated after the statement: not in its pointed balance
    QCOMPARE(ecart->text(), QStringLiteral("-10,00"));
    QCOMPARE(Enfant<QLineEdit>(budget, "soldePointe")->text(), QStringLiteral("995,00"));
    Clique(grille, 0, 5);
    // 990 - 995 = -5 with the first entry marked, then 990 - 990 = 0 with the second.
    QCOMPARE(ecart->text(), QStringLiteral("-5,00"));
    Clique(grille, 1, 5);
    QCOMPARE(ecart->text(), QStringLiteral("0,00"));
    QCOMPARE(resultat->text(), QStringLiteral("Le relevé est rapproché"));
    // The sentence has to fit its label, or its end would be cut off on screen.
    QVERIFY(resultat->fontMetrics().horizontalAdvance(resultat->text()) <= resultat->width());
    // Unticking must bring the gap back too. The third click on this row restores the mark that
    // the saved file is checked for at the end.
    Clique(grille, 1, 5);
    QCOMPARE(ecart->text(), QStringLiteral("-5,00"));
    QVERIFY(resultat->text() != QStringLiteral("Le relevé est rapproché"));
    Clique(grille, 1, 5);
    QCOMPARE(resultat->text(), QStringLiteral("Le relevé est rapproché"));

    // A statement handed over whole (an import that knows its balance) is checked at once.
    r.hide();
    // All three entries are still marked, but only the one of the 5th counts at this date: 1000 -
    // 5 = 995, so the gap is zero.
    r.Propose("05/03/1998", 995);
    QVERIFY(r.isVisible());
    QCOMPARE(Enfant<MaskEdit>(r, "date")->Texte(), QStringLiteral("05/03/1998"));
    QCOMPARE(Enfant<QLineEdit>(r, "solde")->text(), QStringLiteral("995,00"));
    QCOMPARE(resultat->text(), QStringLiteral("Le relevé est rapproché"));
    // One day later the entry of the 6th counts as well, so the gap is 995 - 990 = 5, positive
    // because the statement is now the higher.
    r.Propose("06/03/1998", 995);
    QCOMPARE(ecart->text(), QStringLiteral("5,00"));

    // A balance that does not read is asked for again.
    Enfant<QLineEdit>(r, "solde")->setText(QStringLiteral("99x"));
    // The old gap must not stay on screen beside a balance that cannot be read. The explanation
    // goes in the result label, and no message box is raised.
    QVERIFY(ecart->text().isEmpty());
    QCOMPARE(resultat->text(), QStringLiteral("Le solde du relevé se tape comme un montant : 1234,56."));
    QVERIFY(p.messages.recus.isEmpty());

    // The marks are the ledger's: saved with the entries.
    p.messages.reponses = {true};
    p.Quitte();
    // Both keys start with 25C and 199803, the account and March 1998, and the mark has to follow
    // directly.
    QVERIFY(p.Lit(QStringLiteral("Budget.bgt")).contains("25C1998030005\xD7"));
    QVERIFY(p.Lit(QStringLiteral("Budget.bgt")).contains("25C1998030015\xD7"));
}

void TestProgrammeSoldes::suppressionDitCommentLAnnuler()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"alimentation"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TBudget& budget = p.appli->FenetreBudget();
    Tape(budget, QStringLiteral("05031998"), QStringLiteral("pain"), QStringLiteral("5"));
    auto* grille = Enfant<QTableView>(budget, "grilleMois");
    Clique(grille, 0, 2);
    QTest::keyClick(grille, Qt::Key_Delete);
    // The count comes from the ledger's data, so this checks more than what the grid displays.
    QCOMPARE(budget.Noyau().MoisAffiche().NbLignes(), 0);
    QCOMPARE(p.appli->Cadre().statusBar()->currentMessage(),
             QStringLiteral("Écriture supprimée : Ctrl+Z pour l'annuler"));
    QCOMPARE(Enfant<QLineEdit>(budget, "soldeFin")->text(), QStringLiteral("1000,00"));
    // And Ctrl+Z does take it back.
    QTest::keyClick(grille, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(budget.Noyau().MoisAffiche().NbLignes(), 1);
    QCOMPARE(Enfant<QLineEdit>(budget, "soldeFin")->text(), QStringLiteral("995,00"));
}

void TestProgrammeSoldes::comptesIllisiblesOffrentUneSauvegarde()
{
    Programme p;
    // A folder takes the name Budget.cpt, so the name exists but cannot be read as a file. Unlike
    // removed permissions, this also holds for a privileged user.
    QVERIFY(QDir(p.dossier.path()).mkpath(QStringLiteral("Budget.cpt/x")));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TBudget& budget = p.appli->FenetreBudget();
    auto* texte = Enfant<QLabel>(budget, "texteAucunCompte");
    QVERIFY(texte->isVisible());
    QCOMPARE(
        texte->text(),
        QStringLiteral("Le fichier Budget.cpt n'a pas pu être lu : ses comptes ne sont pas disponibles."));
    auto* bouton = Enfant<QPushButton>(budget, "boutonComptes");
    QCOMPARE(bouton->text(), QStringLiteral("&Restaurer une sauvegarde..."));
    // The button runs the command: here no backup exists yet, and it says so.
    p.messages.recus.clear();
    bouton->click();
    // The list was cleared just before the click, so this must be the one message the button
    // causes, with nothing left from the start-up.
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("Il n'y a encore aucune sauvegarde : une sauvegarde "
                                        "des fichiers est faite à chaque enregistrement.")});
}

void TestProgrammeSoldes::uneDateDAvrilTapeeEnMars()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"alimentation"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TBudget& budget = p.appli->FenetreBudget();
    // This reference is read again after each change of month, so MoisAffiche has to keep
    // returning the same object, refilled for the month on screen.
    const Mois& mois = budget.Noyau().MoisAffiche();
    p.messages.choix = {0};
    // March 1998 is on screen and the date falls in April, so filing asks first. The question
    // comes up inside this call, which is why its answer is queued beforehand.
    Tape(budget, QStringLiteral("15041998"), QStringLiteral("avril"), QStringLiteral("5"));
    QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral("La date 15/04/1998 n'est pas en mars 1998 : "
                                                             "classer l'écriture en avril 1998 ?")});
    QCOMPARE(mois.NumeroMois(), 4);
    QCOMPARE(mois.NbLignes(), 1);
    QCOMPARE(Enfant<QLineEdit>(budget, "soldeFin")->text(), QStringLiteral("995,00"));
    // One undo takes it back whole: March on screen again, April empty.
    QTest::keyClick(Enfant<MaskEdit>(budget, "date"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(mois.NumeroMois(), 3);
    QTest::keyClick(Enfant<MaskEdit>(budget, "date"), Qt::Key_PageDown);
    QCOMPARE(mois.NumeroMois(), 4);
    QCOMPARE(mois.NbLignes(), 0);
    QCOMPARE(Enfant<QLineEdit>(budget, "soldeFin")->text(), QStringLiteral("1000,00"));
    // Redone and saved, the entry is filed under April's key.
    QTest::keyClick(Enfant<MaskEdit>(budget, "date"), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(mois.NumeroMois(), 3); // the month the step began in
    QTest::keyClick(Enfant<MaskEdit>(budget, "date"), Qt::Key_PageDown);
    QCOMPARE(mois.NbLignes(), 1);
    QCOMPARE(Enfant<QLineEdit>(budget, "soldeFin")->text(), QStringLiteral("995,00"));
    p.Quitte();
    const QByteArray bgt = p.Lit(QStringLiteral("Budget.bgt"));
    // An entry filed by the month on screen when it was typed, and not by its own date, would show
    // up under 25C199803.
    QVERIFY(bgt.contains("25C1998040002avril"));
    QVERIFY(!bgt.contains("25C199803"));
}

// QTEST_MAIN supplies a main with the QApplication that widgets need. The .moc include is required
// because a Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestProgrammeSoldes)
#include "balance_program_test.moc"
