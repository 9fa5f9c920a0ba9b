/*
 * Plays a user's session in the accounts, categories and ledger windows of the running program,
 * then reads the data files to see what was saved and what was left alone. The windows opened from
 * a menu or a button are modal, so the actions to carry out inside one are queued before the
 * command that opens it, and that command returns once the window has closed. Files are compared
 * after the program quits, by their bytes and, where a needless rewrite is the concern, by their
 * modification time. Account changes must also show at once in the selector and in the ledger's
 * title.
 */
#include "program.h"

#include "ledger/budget_window.h"
#include "tables/account_dialog.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/mask_edit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// Once the running modal window has shown, acts in it.
void DansLaFenetre(QWidget& fenetre, std::function<void()> faire)
{
    // Returns at once; the work runs later, in the event loop of the window that the caller opens
    // next. That is why the function is copied into the timer. Giving the window as context drops
    // the call if the window is destroyed first.
    QTimer::singleShot(0, &fenetre, [&fenetre, faire] {
        // The timer may fire before the window is on screen, so this keeps handling events until
        // it is.
        QTRY_VERIFY(fenetre.isVisible());
        faire();
    });
}

// A time long past and in whole seconds: any rewrite of a file stamped with it would replace it
// with the present time.
QDateTime Ancienne()
{
    return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
}

} // namespace

// Each slot builds its own Programme and writes the files it wants, so none relies on another
// having run.
class TestProgrammeTables : public QObject
{
    Q_OBJECT
private slots:
    void comptesEtPostesEcritsPuisLaissesIntacts();
    void uneEcritureTapeeJusquAuFichier();
    void changerDeCompteEcritLeMoisAffiche();
    void sansCompteLeRegistreMeneAuxComptes();
};

// The first run starts with no data files and creates an account and two categories by hand; the
// second changes nothing and must not write them again.
void TestProgrammeTables::comptesEtPostesEcritsPuisLaissesIntacts()
{
    Programme p;
    p.Demarre();
    auto& comptes = p.appli->FenetreComptes();
    auto& form3 = p.appli->FenetreCompte();
    // The two calls are nested because the windows are. The actions for the account form are
    // queued from inside the accounts window, just before Ajouter opens the form; the click comes
    // back once the form has closed, and only then is the outer window's OK pressed.
    DansLaFenetre(comptes, [&] {
        DansLaFenetre(form3, [&] {
            QTest::keyClicks(Enfant<QLineEdit>(form3, "intitule"), QStringLiteral("Banque"));
            QTest::keyClicks(Enfant<QLineEdit>(form3, "soldeInitial"), QStringLiteral("1000"));
            Enfant<QPushButton>(form3, "boutonOk")->click();
        });
        Enfant<QPushButton>(comptes, "boutonAjouter")->click();
        Enfant<QPushButton>(comptes, "boutonOk")->click();
    });
    p.Action("Comptes1")->trigger();

    auto& postes = p.appli->FenetrePostes();
    DansLaFenetre(postes, [&] {
        auto* nom = Enfant<QLineEdit>(postes, "nouveauPoste");
        // Typed with spaces around it, which must not reach the file. This name is added with
        // Return and the next one with the button, so both ways are covered.
        QTest::keyClicks(nom, QStringLiteral(" loyer "));
        QTest::keyClick(nom, Qt::Key_Return);
        QTest::keyClicks(nom, QStringLiteral("Alimentation"));
        Enfant<QPushButton>(postes, "boutonAjouter")->click();
        Enfant<QPushButton>(postes, "boutonOk")->click();
    });
    p.Action("Postes1")->trigger();
    QVERIFY(!postes.isVisible() && !comptes.isVisible());
    // The ledger's selector has the new categories as soon as its window is active again.
    QCOMPARE(Enfant<QComboBox>(p.appli->FenetreBudget(), "poste")->count(), 2);

    p.Quitte();
    QCOMPARE(p.messages.recus.size(), 0);
    // Name and amount are pushed apart with no-break spaces to a line of 27 characters: 6 for
    // Banque, 14 of padding and 7 for 1000,00.
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")),
             QByteArray("Banque" + QByteArray(14, '\xA0') + "1000,00\r\n"));
    // Alimentation was typed second and with a capital, yet comes out first and in lower case: new
    // categories are saved sorted and without capitals.
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), QByteArray("alimentation\r\nloyer\r\n"));

    // A second run that changes nothing leaves both files as they are.
    for (const char* nom : {"Budget.cpt", "Budget.pst"}) {
        QFile f(p.dossier.filePath(QString::fromLatin1(nom)));
        // The file has to be open for Qt to set its time.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(Ancienne(), QFileDevice::FileModificationTime));
    }
    p.Redemarre();
    QCOMPARE(p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"))->currentText(),
             QStringLiteral("Banque"));
    // The month shown at the start comes from the test's clock, which stands in March 1998, not
    // from today's date.
    QCOMPARE(Enfant<QLabel>(p.appli->FenetreBudget(), "titre")->text(), QStringLiteral("Banque - Mars 1998"));
    p.Quitte();
    for (const char* nom : {"Budget.cpt", "Budget.pst"})
        QCOMPARE(QFileInfo(p.dossier.filePath(QString::fromLatin1(nom))).lastModified(), Ancienne());
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), QByteArray("alimentation\r\nloyer\r\n"));
}

// Follows one entry from the keyboard to the ledger file, and checks its effect on the other
// files.
void TestProgrammeTables::uneEcritureTapeeJusquAuFichier()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1000,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer", "salaire"}));
    // This line's key starts with 584, not with the 25C that Banque's entry gets below, so the
    // save has another account's data to preserve.
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({"5841998040000"
                                                  "02/04/1998"}));
    p.Demarre();
    // Tab and Return move the focus between fields, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));

    auto& budget = p.appli->FenetreBudget();
    auto* date = Enfant<MaskEdit>(budget, "date");
    date->setFocus();
    // Digits alone are typed; the mask puts in the slashes, giving 05/03/1998.
    QTest::keyClicks(date, QStringLiteral("05031998"));
    QTest::keyClick(date, Qt::Key_Tab);
    auto* poste = Enfant<QComboBox>(budget, "poste");
    // One press of Down picks the first category, loyer.
    QTest::keyClick(poste, Qt::Key_Down);
    QTest::keyClick(poste, Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "description"), QStringLiteral("mars"));
    QTest::keyClick(Enfant<QLineEdit>(budget, "description"), Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "depense"), QStringLiteral("500"));
    // Return in the amount field validates the entry. The click that follows leaves March, and the
    // title must move on to April.
    QTest::keyClick(Enfant<QLineEdit>(budget, "depense"), Qt::Key_Return);
    Enfant<QAbstractButton>(budget, "boutonSuivant")->click();
    QCOMPARE(Enfant<QLabel>(budget, "titre")->text(), QStringLiteral("Banque - Avril 1998"));

    p.Quitte();
    QCOMPARE(p.messages.recus.size(), 0);
    // The line that was there stays first and the new entry follows with its six fields. The 500
    // typed is saved as 500,00 padded to fifteen characters, and the two fields left empty keep a
    // line with the key alone.
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Lignes({"5841998040000"
                                                          "02/04/1998",
                                                          "25C1998030000"
                                                          "05/03/1998",
                                                          "25C1998030001"
                                                          "Loyer",
                                                          "25C1998030002"
                                                          "mars",
                                                          "25C1998030003"
                                                          "         500,00",
                                                          "25C1998030004", "25C1998030005"}));
    // The category now used by an entry has gained a capital, while salaire, still unused, stays
    // in lower case. That is why this file is rewritten although its window was never opened.
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), Lignes({"Loyer", "salaire"}));
    // No temporary file is left behind, and the untouched accounts file is not rewritten. (No
    // deferred-debit file is made: that list was not changed.)
    QCOMPARE(p.Fichiers(), (QStringList{QStringLiteral("Budget.bgt"), QStringLiteral("Budget.cpt"),
                                        QStringLiteral("Budget.pst"), QStringLiteral("Budget.sce")}));
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), Lignes({"Banque\xA0"
                                                          "1000,00"}));
}

void TestProgrammeTables::changerDeCompteEcritLeMoisAffiche()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00",
                                                  "Caisse\xA0"
                                                  "2,00"}));
    p.Demarre();
    auto& budget = p.appli->FenetreBudget();
    // Puts the entry straight into the month, without the keyboard, as only the change of account
    // matters here.
    budget.Noyau().MoisAffiche().Valide({"05/03/1998", "", "pain", "2", ""});
    auto* selecteur = p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"));
    selecteur->setCurrentIndex(1);
    // Qt sends activated for a user's choice, not when code sets the index, so the signal is sent
    // by hand to have the program react.
    emit selecteur->activated(1);
    QCOMPARE(Enfant<QLabel>(budget, "titre")->text(), QStringLiteral("Caisse - Mars 1998"));
    QCOMPARE(p.appli->Cadre().CompteCourant(), std::string("Caisse"));
    auto* grille = Enfant<QTableView>(budget, "grilleMois");
    // Column 2 is the description; an empty first row means that nothing of Banque's month is left
    // on screen.
    QCOMPARE(grille->model()->index(0, 2).data().toString(), QString());
    // Banque's month went into the store before Caisse's was read.
    std::vector<std::string> copie;
    budget.Noyau().Pst(copie);
    QVERIFY(std::find(copie.begin(), copie.end(), "25C1998030002pain") != copie.end());

    // Going back reads March again from the store, so the entry must return although no file has
    // been saved yet.
    selecteur->setCurrentIndex(0);
    emit selecteur->activated(0);
    QCOMPARE(grille->model()->index(0, 2).data().toString(), QStringLiteral("pain"));
}

// Starts with categories but no account, then adds, deletes and corrects accounts while watching
// the selector, the title and the ledger's fields follow.
void TestProgrammeTables::sansCompteLeRegistreMeneAuxComptes()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& budget = p.appli->FenetreBudget();
    auto& comptes = p.appli->FenetreComptes();
    auto& form3 = p.appli->FenetreCompte();
    auto* selecteur = p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"));
    auto* titre = Enfant<QLabel>(budget, "titre");
    // The first run: nothing to file under, and the way to start.
    QVERIFY(Enfant<QLabel>(budget, "texteAucunCompte")->isVisible());
    QVERIFY(!Enfant<MaskEdit>(budget, "date")->isEnabled());
    QCOMPARE(selecteur->count(), 0);

    // Call it only while the accounts window is open. The name and balance are copied into the
    // queued action because it runs later, inside the form's event loop.
    auto ajoute = [&](const QString& nom, const QString& solde) {
        DansLaFenetre(form3, [&form3, nom, solde] {
            QTest::keyClicks(Enfant<QLineEdit>(form3, "intitule"), nom);
            QTest::keyClicks(Enfant<QLineEdit>(form3, "soldeInitial"), solde);
            Enfant<QPushButton>(form3, "boutonOk")->click();
        });
        Enfant<QPushButton>(comptes, "boutonAjouter")->click();
    };
    // Sets the selection directly; rows are in the order of the accounts, so 0 is Banque and 1 is
    // Caisse. Supprimer and Modifier then act on that row.
    auto choisit = [&](int ligne) {
        auto* liste = Enfant<QAbstractItemView>(comptes, "listeComptes");
        liste->selectionModel()->select(liste->model()->index(ligne, 0), QItemSelectionModel::ClearAndSelect);
    };
    DansLaFenetre(comptes, [&] {
        ajoute(QStringLiteral("Banque"), QStringLiteral("100"));
        // The selector follows at once, while the accounts window is still open.
        QCOMPARE(selecteur->count(), 1);
        ajoute(QStringLiteral("Caisse"), QStringLiteral("5"));
        comptes.accept();
    });
    // The button shown when there is no account opens the same window as the menu command used
    // further down.
    Enfant<QPushButton>(budget, "boutonComptes")->click();
    QCOMPARE(selecteur->count(), 2);
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(titre->text(), QStringLiteral("Banque - Mars 1998"));
    QVERIFY(!Enfant<QLabel>(budget, "texteAucunCompte")->isVisible());
    QVERIFY(Enfant<MaskEdit>(budget, "date")->isEnabled());

    // Caisse on screen, then deleted: the first account takes its place; never used, it goes
    // whatever its initial.
    selecteur->setCurrentIndex(1);
    emit selecteur->activated(1);
    QCOMPARE(titre->text(), QStringLiteral("Caisse - Mars 1998"));
    DansLaFenetre(comptes, [&] {
        // No answer is queued for the confirmation, and the deletion is expected to go through.
        // Caisse goes although its opening balance is 5,00, since no entry uses it.
        choisit(1);
        Enfant<QPushButton>(comptes, "boutonSupprimer")->click();
        comptes.accept();
    });
    p.Action("Comptes1")->trigger();
    QCOMPARE(selecteur->count(), 1);
    QCOMPARE(selecteur->itemText(0), QStringLiteral("Banque"));
    QCOMPARE(titre->text(), QStringLiteral("Banque - Mars 1998"));
    QCOMPARE(p.appli->Cadre().CompteCourant(), std::string("Banque"));

    // With an entry, Banque is in use; its opening balance can still be corrected.
    budget.Noyau().MoisAffiche().Valide({"05/03/1998", "Loyer", "mars", "500", ""});
    DansLaFenetre(comptes, [&] {
        choisit(0);
        // This deletion must be refused with a message; the account is still there to be modified
        // just after.
        Enfant<QPushButton>(comptes, "boutonSupprimer")->click();
        // Queued only now, because it is Modifier, not Supprimer, that opens the form.
        DansLaFenetre(form3, [&form3] {
            auto* solde = Enfant<QLineEdit>(form3, "soldeInitial");
            // Without selecting the old balance first, the new digits would be added to it instead
            // of replacing it.
            solde->selectAll();
            // Typed with a point and saved with a comma, as 12,34 in the file below.
            QTest::keyClicks(solde, QStringLiteral("12.34"));
            QTest::keyClick(solde, Qt::Key_Return);
        });
        Enfant<QPushButton>(comptes, "boutonModifier")->click();
        comptes.accept();
    });
    p.Action("Comptes1")->trigger();
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));

    p.Quitte();
    QVERIFY(!p.appli->Cadre().isVisible());
    // Two messages in the whole session: the question about Caisse, then the refusal for Banque.
    // The question quotes the line as it is stored, 6 characters of name, 17 of padding and 4 of
    // amount, again 27.
    QCOMPARE(p.messages.Textes(), (QStringList{QStringLiteral("Supprimer le compte Caisse") +
                                                   QString(17, QChar(0xA0)) + QStringLiteral("5,00 ?"),
                                               QStringLiteral("Ce compte est déjà utilisé")}));
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")),
             Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                     "\xA0\xA0\xA0\xA0"
                     "12,34"}));
    // A new store's line, then the entry under Banque.
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")).left(26), QByteArray(" \r\n25C1998030000"
                                                                      "05/03/1998"));
}

QTEST_MAIN(TestProgrammeTables)
#include "tables_program_test.moc"
