/*
 * Drives the program from keystrokes and menu actions in the ledger window down to the bytes left
 * on disk. Each row of the table gives a starting ledger, a function that acts in the window, and
 * the ledger, categories and messages expected afterwards. The loop writes the files before
 * starting the program, runs the function once the frame is active, then quits, because the files
 * are compared after the save that quitting makes. The helper for modal windows has to be called
 * before the action that opens one, since that action does not return until the window is closed.
 */
#include "program.h"

#include "ledger/budget_window.h"
#include "ui/mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace {

// A key is three characters of account code, four of year, two of month, three for the rank of the
// entry and one for the field: 25C 1998 04 000 0 is the date of April's entry 000. Fichier puts
// this line first, so an entry of March filed later is expected after it: the file is not sorted
// by month.
const char* const Avril = "25C1998040000"
                          "02/04/1998";

// The ledger file after one entry of March on the account Banque (code 25C), filed under `poste`.
QByteArray Fichier(const char* poste, const char* description, const char* montant)
{
    // Fields 0 to 3 are the date, category, description and expense; 4 and 5 end right after their
    // key, so a ledger equal to this one holds no income. `montant` must come padded to the
    // fifteen characters of the file, such as ten spaces then 12,00.
    return Lignes({Avril}) + "25C1998030000" + "05/03/1998\r\n" + "25C1998030001" + poste + "\r\n" +
           "25C1998030002" + description + "\r\n" + "25C1998030003" + montant + "\r\n" + "25C1998030004\r\n" +
           "25C1998030005\r\n";
}

// One row of the table. The accounts and categories are the same at the start of each route, so a
// row gives only the ledger it starts from.
struct Route
{
    const char* nom;
    // Acts in the ledger window, whose file holds `depart`.
    std::function<void(Programme&, TBudget&)> faire;
    // `depart` is the ledger before the start; `budget` and `postes` are the two files expected
    // after quitting, compared byte for byte.
    QByteArray depart, budget, postes;
    // Every message of the run in order, from the start to the quit; an empty list means that none
    // may appear.
    QStringList messages;
};

// Pastes with Ctrl+V rather than setText, so that the field's own handling of pasted text is what
// runs. The clipboard keeps `texte` afterwards.
void Colle(QWidget* champ, const QString& texte)
{
    QApplication::clipboard()->setText(texte);
    champ->setFocus();
    QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
}

// Once the modal window that the next command opens is up, acts in it, then closes it.
void DansLaFenetre(std::function<void(QWidget&)> faire = {})
{
    // The timer is queued before the modal window exists and fires inside that window's own event
    // loop, while the caller is still blocked in trigger(). `faire` is captured by copy because
    // this function has returned by then.
    QTimer::singleShot(0, [faire] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget& fenetre = *QApplication::activeModalWidget();
        if (faire)
            faire(fenetre);
        // Closing ends the modal loop, which lets the caller's trigger() return.
        fenetre.close();
    });
}

// A single click comes before the double click, as from a real mouse. visualRect gives viewport
// coordinates, hence the events sent to the viewport and not to the grid; the row has to be in
// view.
void DoubleClic(TBudget& b, int rangee)
{
    auto* grille = Enfant<QTableView>(b, "grilleMois");
    const QPoint centre = grille->visualRect(grille->model()->index(rangee, 2)).center();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, centre);
}

// The ledger keeps one field per line, so a line break inside a text would cut its record in two.
const QString RetourALaLigne =
    QStringLiteral("Les retours à la ligne et les tabulations ne peuvent pas être enregistrés");

} // namespace

class TestProgrammeSaisie : public QObject
{
    Q_OBJECT
private slots:
    void chaqueRouteJusquAuxFichiers();
};

void TestProgrammeSaisie::chaqueRouteJusquAuxFichiers()
{
    const Route routes[] = {
        {"Entrée dans le sélecteur après un retour en arrière",
         [](Programme&, TBudget& b) {
             auto* date = Enfant<MaskEdit>(b, "date");
             auto* poste = Enfant<QComboBox>(b, "poste");
             date->setFocus();
             QTest::keyClicks(date, QStringLiteral("05031998"));
             QTest::keyClick(date, Qt::Key_Tab);
             QTest::keyClick(poste, Qt::Key_Down);
             QTest::keyClick(poste, Qt::Key_Tab);
             QTest::keyClicks(Enfant<QLineEdit>(b, "description"), QStringLiteral("courses"));
             QTest::keyClick(Enfant<QLineEdit>(b, "description"), Qt::Key_Tab);
             QTest::keyClicks(Enfant<QLineEdit>(b, "depense"), QStringLiteral("12"));
             // Two steps back, from the expense to the description and then to the selector, where
             // Down moves from alimentation to loyer. The category is thus changed after the rest
             // of the entry was typed.
             QTest::keyClick(Enfant<QLineEdit>(b, "depense"), Qt::Key_Tab, Qt::ShiftModifier);
             QTest::keyClick(Enfant<QLineEdit>(b, "description"), Qt::Key_Tab, Qt::ShiftModifier);
             QVERIFY(poste->hasFocus());
             QTest::keyClick(poste, Qt::Key_Down);
             QTest::keyClick(poste->lineEdit(), Qt::Key_Return);
             // Lets queued events run before the focus is read. A date that is empty and focused
             // shows that the entry was filed and the form made ready for the next one.
             QTest::qWait(50);
             QVERIFY(date->hasFocus());
             QVERIFY(date->EstVide());
         },
         Lignes({Avril}),
         Fichier("Loyer", "courses", "          12,00"),
         // Only the category filed under is marked: leaving the selector on another only
         // showed the mark.
         Lignes({"alimentation", "Loyer"}),
         {}},
        {"Valider, le focus dans le sélecteur",
         [](Programme&, TBudget& b) {
             Enfant<MaskEdit>(b, "date")->SetTexte(QStringLiteral("05/03/1998"));
             Enfant<QLineEdit>(b, "description")->setText(QStringLiteral("loyer"));
             Enfant<QLineEdit>(b, "depense")->setText(QStringLiteral("500"));
             auto* poste = Enfant<QComboBox>(b, "poste");
             poste->setFocus();
             QTest::keyClick(poste, Qt::Key_Down);
             QTest::keyClick(poste, Qt::Key_Down);
             // click() does not move the focus, so the button acts while the selector still has
             // it. Two presses of Down from an empty selector reach the second category, loyer.
             Enfant<QPushButton>(b, "boutonValider")->click();
         },
         Lignes({Avril}),
         Fichier("Loyer", "loyer", "         500,00"),
         Lignes({"alimentation", "Loyer"}),
         {}},
        {"Coller puis Entrée",
         [](Programme& p, TBudget& b) {
             Enfant<MaskEdit>(b, "date")->SetTexte(QStringLiteral("05/03/1998"));
             Enfant<QComboBox>(b, "poste")->setEditText(QStringLiteral("loyer"));
             Enfant<QLineEdit>(b, "description")->setText(QStringLiteral("mars"));
             Enfant<QLineEdit>(b, "depense")->setText(QStringLiteral("1.5"));
             // The copy is taken from the form before anything is filed. The fields are then
             // emptied except the date, so what is filed later can only come from the paste. The
             // 1.5 typed with a point is expected in the file as 1,50.
             p.Action("Copier1")->trigger();
             Enfant<QComboBox>(b, "poste")->setEditText(QString());
             for (const char* nom : {"description", "depense"})
                 Enfant<QLineEdit>(b, nom)->clear();
             p.Action("Coller1")->trigger();
             QTest::keyClick(Enfant<QLineEdit>(b, "description"), Qt::Key_Return);
         },
         Lignes({Avril}),
         Fichier("Loyer", "mars", "           1,50"),
         Lignes({"alimentation", "Loyer"}),
         {}},
        {"Correction d'une ligne",
         [](Programme&, TBudget& b) {
             auto* grille = Enfant<QTableView>(b, "grilleMois");
             // Row 0 is the entry of March. Return in the expense then rewrites that entry in
             // place: the expected ledger has the same keys, with 20,00 instead of 12,00, and the
             // category takes its marked spelling, Alimentation.
             const QPoint centre = grille->visualRect(grille->model()->index(0, 2)).center();
             QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre);
             QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, centre);
             auto* montant = Enfant<QLineEdit>(b, "depense");
             montant->setText(QStringLiteral("20"));
             QTest::keyClick(montant, Qt::Key_Return);
         },
         Fichier("alimentation", "courses", "          12,00"),
         Fichier("Alimentation", "courses", "          20,00"),
         Lignes({"Alimentation", "loyer"}),
         {}},
        {"Retour à la ligne collé dans chaque champ",
         [](Programme&, TBudget& b) {
             const QString texte = QStringLiteral("loyer\nappartement rue des Lilas");
             Enfant<MaskEdit>(b, "date")->SetTexte(QStringLiteral("05/03/1998"));
             Colle(Enfant<QLineEdit>(b, "description"), texte);
             // Each of these holds a line break or a tab. The expected ledger has an empty income
             // and a description of just "appartement", so nothing of the refused text may stay in
             // a field. Over the four pastes exactly three messages are expected.
             Colle(Enfant<QLineEdit>(b, "depense"), QStringLiteral("1\r\n2"));
             Colle(Enfant<QLineEdit>(b, "recette"), QStringLiteral("3\t4"));
             Colle(Enfant<QComboBox>(b, "poste")->lineEdit(), texte);
             QVERIFY(Enfant<QComboBox>(b, "poste")->currentText().isEmpty());
             QTest::keyClick(Enfant<QComboBox>(b, "poste"), Qt::Key_Down);
             QTest::keyClicks(Enfant<QLineEdit>(b, "description"), QStringLiteral("appartement"));
             Enfant<QLineEdit>(b, "depense")->setText(QStringLiteral("7"));
             QTest::keyClick(Enfant<QLineEdit>(b, "depense"), Qt::Key_Return);
         },
         Lignes({Avril}), Fichier("Alimentation", "appartement", "           7,00"),
         Lignes({"Alimentation", "loyer"}), QStringList(3, RetourALaLigne)},
        {"Tabulation enregistrée, ligne corrigée sans changement",
         [](Programme&, TBudget& b) {
             DoubleClic(b, 0);
             // The tab of the file shows as a space in the field. Filing the line unchanged must
             // still write the tab back, so the field's text cannot simply replace the stored one.
             QCOMPARE(Enfant<QLineEdit>(b, "description")->text(), QStringLiteral("Loyer juin"));
             QTest::keyClick(Enfant<QLineEdit>(b, "depense"), Qt::Key_Return);
         },
         Fichier("Loyer", "Loyer\tjuin", "         500,00"),
         Fichier("Loyer", "Loyer\tjuin", "         500,00"),
         Lignes({"alimentation", "Loyer"}),
         {}},
        {"Calculatrice ouverte en pleine saisie",
         [](Programme& p, TBudget& b) {
             auto* date = Enfant<MaskEdit>(b, "date");
             date->setFocus();
             QTest::keyClicks(date, QStringLiteral("05031998"));
             QTest::keyClick(date, Qt::Key_Tab);
             QTest::keyClick(Enfant<QComboBox>(b, "poste"), Qt::Key_Down);
             QTest::keyClick(Enfant<QComboBox>(b, "poste"), Qt::Key_Tab);
             QTest::keyClicks(Enfant<QLineEdit>(b, "description"), QStringLiteral("courses"));
             for (const char* fenetre : {"Calculatrice1", "Euro1", "Bilan1"}) {
                 // Armed anew on each turn, because one call handles one window.
                 DansLaFenetre();
                 p.Action(fenetre)->trigger();
             }
             // The field typed in keeps the focus for when the frame is active again.
             QCOMPARE(b.focusWidget(), Enfant<QLineEdit>(b, "description"));
             // Typed with no click or selection first: the result "courses du soir" needs the
             // cursor still at the end and the earlier text not selected.
             QTest::keyClicks(Enfant<QLineEdit>(b, "description"), QStringLiteral(" du soir"));
             QTest::keyClick(Enfant<QLineEdit>(b, "description"), Qt::Key_Tab);
             QTest::keyClicks(Enfant<QLineEdit>(b, "depense"), QStringLiteral("12"));
             QTest::keyClick(Enfant<QLineEdit>(b, "depense"), Qt::Key_Return);
         },
         Lignes({Avril}),
         Fichier("Alimentation", "courses du soir", "          12,00"),
         Lignes({"Alimentation", "loyer"}),
         {}},
        {"Soldes ouverts pendant une correction",
         [](Programme& p, TBudget& b) {
             DoubleClic(b, 0);
             DansLaFenetre();
             p.Action("Soldes1")->trigger();
             auto* montant = Enfant<QLineEdit>(b, "depense");
             // The correction has to survive the modal window: the amount is still in the field,
             // and Return changes the March entry instead of adding a second one.
             QCOMPARE(montant->text(), QStringLiteral("12,00"));
             montant->setText(QStringLiteral("20"));
             QTest::keyClick(montant, Qt::Key_Return);
         },
         Fichier("alimentation", "courses", "          12,00"),
         Fichier("Alimentation", "courses", "          20,00"),
         Lignes({"Alimentation", "loyer"}),
         {}},
        {"Coller après la suppression du poste",
         [](Programme& p, TBudget& b) {
             Enfant<MaskEdit>(b, "date")->SetTexte(QStringLiteral("05/03/1998"));
             Enfant<QComboBox>(b, "poste")->setEditText(QStringLiteral("loyer"));
             Enfant<QLineEdit>(b, "description")->setText(QStringLiteral("mars"));
             Enfant<QLineEdit>(b, "depense")->setText(QStringLiteral("500"));
             p.Action("Copier1")->trigger();
             DansLaFenetre([](QWidget& postes) {
                 auto* liste = Enfant<QListView>(postes, "listePostes");
                 // Row 1 is loyer, the category held by the copied entry. Deleting it asks the
                 // first of the two expected messages; the second comes once the copy names a
                 // category that is gone.
                 liste->selectionModel()->select(liste->model()->index(1, 0),
                                                 QItemSelectionModel::ClearAndSelect);
                 Enfant<QPushButton>(postes, "boutonSupprimer")->click();
             });
             p.Action("Postes1")->trigger();
             p.Action("Coller1")->trigger();
             QTest::keyClick(Enfant<QLineEdit>(b, "depense"), Qt::Key_Return);
             // Refusing the entry must not lose what was typed; the ledger stays at its April
             // line.
             QCOMPARE(Enfant<QLineEdit>(b, "description")->text(), QStringLiteral("mars"));
         },
         Lignes({Avril}),
         Lignes({Avril}),
         Lignes({"alimentation"}),
         {QStringLiteral("Supprimer le poste loyer ?"),
          QStringLiteral("Le poste loyer n'existe plus : choisissez un poste")}},
    };
    for (const auto& r : routes) {
        // Printed first, so that a failure in the log can be traced to its route.
        qInfo() << r.nom;
        Programme p;
        // Both names start in lower case: the mark put on a category in use is its capital
        // initial, so a changed letter in the file shows which one was marked.
        p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"alimentation", "loyer"}));
        // The literal is cut after \xA0 because the 1 that follows is a hexadecimal digit and
        // would be read as part of the escape.
        p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                      "1,00"}));
        p.Ecrit(QStringLiteral("Budget.bgt"), r.depart);
        p.Demarre();
        QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
        r.faire(p, p.appli->FenetreBudget());
        // A failed QVERIFY inside a route returns from its lambda alone, so the failure has to be
        // looked up here to stop the test.
        if (QTest::currentTestFailed())
            return;
        p.Quitte();
        QVERIFY(!p.appli->Cadre().isVisible());
        QCOMPARE(p.messages.Textes(), r.messages);
        QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), r.budget);
        QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), r.postes);
    }
}

QTEST_MAIN(TestProgrammeSaisie)
#include "entry_program_test.moc"
