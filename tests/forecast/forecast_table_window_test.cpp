/*
 * Drives the forecast table window with simulated keys, clicks and clipboard pastes, then compares
 * the list of lines it keeps with an exact expected list. Typed amounts stay in the twelve month
 * fields until the year or category changes or the window closes, so a test makes one of those
 * happen before it reads the list. Expected lists start with a line holding one space, followed by
 * a line for each month that has an amount. Two tests also go through real files in a temporary
 * directory.
 */
#include "common/errors.h"
#include "forecast/forecast_table_window.h"
#include "support/form_layout.h"
#include "support/scripted.h"
#include "tables/categories.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One single byte, not the two-byte UTF-8 form: lines are compared byte for byte, in memory and in
// the saved file. It stands between key and amount, as in 199801AUTO, this byte, 10.
const std::string NBSP = "\xA0";

using Lignes = std::vector<std::string>;

// The forecast window over a categories window holding Auto and Loyer; today is 15/03/1998.
struct Fenetre
{
    MessagesScriptes messages;
    HorlogeFixe horloge;
    Postes postes;
    Previsions previsions;
    // Must stay the last member: members are built in declaration order and destroyed in reverse,
    // so the three objects passed here exist before the window and outlive it.
    TTableauP tableau{horloge, previsions, postes};

    // The names are added once the window is already built, so the tests also rely on it picking
    // up the categories when it is shown. Passing {} gives a window without categories.
    explicit Fenetre(std::initializer_list<const char*> categories = {"Auto", "Loyer"})
    {
        for (const char* c : categories)
            postes.Ajoute(c);
    }
    // Waits for activation because the focus checks need an active window. It returns false on a
    // timeout, hence the QVERIFY around the calls.
    bool Ouvre()
    {
        tableau.show();
        tableau.activateWindow();
        return QTest::qWaitForWindowActive(&tableau);
    }
    // Widgets are found by object name, month 3 being "mois3". findChild returns null for an
    // unknown name and the callers dereference it unchecked, so renaming a widget crashes the
    // tests instead of failing them.
    QLineEdit* Mois(int n) { return tableau.findChild<QLineEdit*>(QStringLiteral("mois%1").arg(n)); }
    QSpinBox* Annee() { return tableau.findChild<QSpinBox*>(QStringLiteral("annee")); }
    QComboBox* Poste() { return tableau.findChild<QComboBox*>(QStringLiteral("poste")); }
    QPushButton* Fermer() { return tableau.findChild<QPushButton*>(QStringLiteral("boutonFermer")); }
    // Types at the cursor without clearing the field first, so text already there stays and the
    // result is the two together.
    void Tape(int mois, const QString& texte)
    {
        Mois(mois)->setFocus();
        QTest::keyClicks(Mois(mois), texte);
    }
    // Sends a single arrow key, so it can only reach the category just above or below the current
    // one. A failed QCOMPARE here leaves this helper alone; the calling test still runs on.
    void ChoisitPoste(int index)
    {
        Poste()->setFocus();
        QTest::keyClick(Poste(), index > Poste()->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(Poste()->currentIndex(), index);
    }
    QStringList Champs()
    {
        QStringList r;
        for (int m = 1; m <= 12; ++m)
            r.append(Mois(m)->text());
        return r;
    }
    const Lignes& Liste() const { return tableau.Table().Lignes(); }
};

// Months count from 1 and list positions from 0, hence m - 1: {{1, "10"}, {3, "30"}} gives "10",
// "", "30" and nine more empty texts. {} stands for twelve empty fields.
QStringList Champs(std::initializer_list<std::pair<int, const char*>> remplis)
{
    QStringList r;
    for (int m = 1; m <= 12; ++m)
        r.append(QString());
    for (const auto& [m, t] : remplis)
        r[m - 1] = QString::fromLatin1(t);
    return r;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows of its
// namesake. Each test builds its own Fenetre, so nothing carries over between them but the system
// clipboard.
class TestTableauP : public QObject
{
    Q_OBJECT
private slots:
    void ouvreSurLAnneeCouranteEtLePremierPoste();
    void frappeSuppressionEtCollageAtteignentLaListe_data();
    void frappeSuppressionEtCollageAtteignentLaListe();
    void lesChampsNeTiennentQueNeufChiffres();
    void changerDAnneeOuDePosteEcritDAbord();
    void chaqueFermetureEcritLesMontants_data();
    void chaqueFermetureEcritLesMontants();
    void sansPosteRienNEstEcrit();
    void rouvrirNEcritRienSousUneAutreCle();
    void unFichierIllisibleNePrendAucunMontant();
    void unPosteSansNomNAPasDePrevision();
    void champsGrandisAvecLaFenetre();
};

void TestTableauP::champsGrandisAvecLaFenetre()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    QCOMPARE(HorsDisposition(f.tableau), QStringList());
    // The resize below counts from this size: 633 is 433 + 200. A new default size means changing
    // both.
    QCOMPARE(f.tableau.size(), QSize(433, 315));
    // Each month's name reads whole beside its field, in two columns of six.
    for (int m = 1; m <= 12; ++m) {
        auto* nom = f.tableau.findChild<QLabel*>(QStringLiteral("etiquetteMois%1").arg(m));
        QVERIFY(nom->fontMetrics().horizontalAdvance(nom->text()) <= nom->contentsRect().width());
        QVERIFY(nom->geometry().right() < f.Mois(m)->geometry().left());
        // Pairs each month with the one six away, 2 with 8 and 9 with 3: equal heights put them on
        // the same row.
        QCOMPARE(f.Mois(m)->y(), f.Mois(m > 6 ? m - 6 : m + 6)->y());
    }
    const int largeur = f.Mois(1)->width();
    const int poste = f.Poste()->width();
    f.tableau.resize(633, 415);
    // The layout may be applied only after events are processed, so this one waits. The category
    // box takes the whole 200 pixels; once it has, the checks after it can read the geometry
    // directly.
    QTRY_COMPARE(f.Poste()->width(), poste + 200);
    QVERIFY(f.Mois(1)->width() > largeur);
    // One pixel of difference is allowed because an odd width cannot be shared equally between two
    // columns.
    QVERIFY(std::abs(f.Mois(12)->width() - f.Mois(1)->width()) <= 1);
    QVERIFY(f.Mois(12)->geometry().right() <
            f.tableau.findChild<QWidget*>(QStringLiteral("cadreMois"))->width());
}

void TestTableauP::ouvreSurLAnneeCouranteEtLePremierPoste()
{
    Fenetre f;
    QCOMPARE(f.tableau.windowTitle(), QStringLiteral("Tableau prévisionnel"));
    // Amounts are given from January on: the empty text leaves February without one, and the
    // months after March are simply not given.
    f.tableau.Table().Ecrit(1998, "Auto", {"10", "", "30"});
    QVERIFY(f.Ouvre());
    QCOMPARE(f.Annee()->value(), 1998);
    // The category was added as "Auto"; the box shows it in lower case, while the keys of the list
    // carry it in upper case.
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("auto"));
    QCOMPARE(f.Poste()->count(), 2);
    QCOMPARE(f.Champs(), Champs({{1, "10"}, {3, "30"}}));
    QVERIFY(f.Mois(1)->hasFocus());
    // Any year, not only 0 to 99.
    f.Annee()->setValue(2500);
    // setValue clamps to the range of the box, so reading the value back is what tests the range.
    QCOMPARE(f.Annee()->value(), 2500);
    f.Annee()->setValue(-5);
    QCOMPARE(f.Annee()->value(), -5);
}

void TestTableauP::frappeSuppressionEtCollageAtteignentLaListe_data()
{
    QTest::addColumn<int>("geste");
    // What February must hold after the gesture, starting from "20": typing 5 at the end gives
    // 205, Delete at the start leaves 0, and refused characters leave 20. The empty text of the
    // cut row also means that no line is expected for February.
    QTest::addColumn<QString>("fevrier");
    QTest::addRow("frappe") << 0 << QStringLiteral("205");
    QTest::addRow("Suppr") << 1 << QStringLiteral("0");
    QTest::addRow("collage") << 2 << QStringLiteral("777");
    QTest::addRow("couper") << 3 << QString();
    QTest::addRow("lettre") << 4 << QStringLiteral("20");
}

void TestTableauP::frappeSuppressionEtCollageAtteignentLaListe()
{
    QFETCH(int, geste);
    QFETCH(QString, fevrier);
    Fenetre f;
    f.tableau.Table().Ecrit(1998, "Auto", {"10", "20", "30"});
    QVERIFY(f.Ouvre());
    QLineEdit* champ = f.Mois(2);
    champ->setFocus();
    champ->end(false);
    switch (geste) {
    case 0:
        QTest::keyClicks(champ, QStringLiteral("5"));
        break;
    case 1: // Delete alone, no character typed
        champ->home(false);
        QTest::keyClick(champ, Qt::Key_Delete);
        break;
    case 2:
        QApplication::clipboard()->setText(QStringLiteral("777"));
        champ->selectAll();
        champ->paste(); // as the context menu does, with no key at all
        break;
    case 3:
        champ->selectAll();
        champ->cut();
        break;
    case 4:
        // Turned away, but it still counts as typed: the list is to be saved.
        QTest::keyClicks(champ, QStringLiteral("x-, "));
        break;
    }
    QCOMPARE(champ->text(), fevrier);
    QVERIFY(f.tableau.Table().Modifie());
    f.tableau.reject();

    // A key is the year, the month on two digits and the category in upper case. An emptied month
    // has no line, but an amount of 0 keeps one, as the Delete row shows.
    Lignes attendu = {" ", "199801AUTO" + NBSP + "10"};
    if (!fevrier.isEmpty())
        attendu.push_back("199802AUTO" + NBSP + fevrier.toStdString());
    attendu.push_back("199803AUTO" + NBSP + "30");
    QCOMPARE(f.Liste(), attendu);
    // And so into the file at the save.
    QTemporaryDir dossier;
    // The path given is that of the .bgt file; the forecasts go beside it under the same base name
    // with .prv. Each line ends in CR LF, the opening one-space line included.
    f.tableau.Table().Sauve(dossier.filePath(QStringLiteral("Budget.bgt")).toStdString());
    QFile fichier(dossier.filePath(QStringLiteral("Budget.prv")));
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    std::string octets;
    for (const auto& l : attendu)
        octets += l + "\r\n";
    QCOMPARE(fichier.readAll(), QByteArray::fromStdString(octets));
}

void TestTableauP::lesChampsNeTiennentQueNeufChiffres()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    // A paste that would leave anything but nine digits at most is turned away whole.
    const std::pair<QString, QString> collages[] = {
        {QStringLiteral("12a"), QStringLiteral("4")},
        {QStringLiteral("-5"), QStringLiteral("4")},
        {QStringLiteral("4,5"), QStringLiteral("4")},
        {QStringLiteral(" 5"), QStringLiteral("4")},
        {QStringLiteral("1234567890"), QStringLiteral("4")},
        {QStringLiteral("12345678"), QStringLiteral("412345678")},
    };
    for (const auto& [colle, reste] : collages) {
        f.Mois(7)->setText(QStringLiteral("4"));
        QApplication::clipboard()->setText(colle);
        f.Mois(7)->setFocus();
        f.Mois(7)->end(false);
        QTest::keyClick(f.Mois(7), Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(f.Mois(7)->text() == reste, qPrintable(colle + QStringLiteral(" -> ") + f.Mois(7)->text()));
    }
    f.Mois(8)->clear();
    // Typing differs from pasting: keys are refused one at a time, so of these eleven digits the
    // first nine stay.
    f.Tape(8, QStringLiteral("98765432109"));
    QCOMPARE(f.Mois(8)->text(), QStringLiteral("987654321"));
}

void TestTableauP::changerDAnneeOuDePosteEcritDAbord()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    f.Tape(1, QStringLiteral("100"));
    // The change of category must store 100 under Auto before the fields are refilled for Loyer;
    // the other way round, the amount would be lost or filed under the wrong key.
    f.ChoisitPoste(1);
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("loyer"));
    QCOMPARE(f.Champs(), Champs({}));
    QVERIFY(f.Mois(1)->hasFocus());
    f.Tape(1, QStringLiteral("200"));
    // The year's arrows, then a typed year, confirmed by Enter.
    f.Annee()->setFocus();
    QTest::keyClick(f.Annee(), Qt::Key_Up);
    QCOMPARE(f.Annee()->value(), 1999);
    QCOMPARE(f.Champs(), Champs({}));
    f.Tape(12, QStringLiteral("3"));
    f.Annee()->setFocus();
    f.Annee()->selectAll();
    // Typing passes through 1, 19 and 199 before 1998. The exact list compared below leaves no
    // room for a line under one of these passing years.
    QTest::keyClicks(f.Annee(), QStringLiteral("1998"));
    QTest::keyClick(f.Annee(), Qt::Key_Return);
    // Enter confirms the year only and must not close the window.
    QVERIFY(f.tableau.isVisible());
    QCOMPARE(f.Annee()->value(), 1998);
    QCOMPARE(f.Champs(), Champs({{1, "200"}}));
    f.ChoisitPoste(0);
    QCOMPARE(f.Champs(), Champs({{1, "100"}}));
    const Lignes attendu = {" ", "199801AUTO" + NBSP + "100", "199801LOYER" + NBSP + "200",
                            "199912LOYER" + NBSP + "3"};
    QCOMPARE(f.Liste(), attendu);
    // Emptying a month with backspace removes its line.
    f.Mois(1)->setFocus();
    f.Mois(1)->end(false);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.Mois(1), Qt::Key_Backspace);
    f.ChoisitPoste(1);
    const Lignes apres = {" ", "199801LOYER" + NBSP + "200", "199912LOYER" + NBSP + "3"};
    QCOMPARE(f.Liste(), apres);
}

void TestTableauP::chaqueFermetureEcritLesMontants_data()
{
    QTest::addColumn<int>("facon");
    QTest::addRow("Fermer") << 0;
    QTest::addRow("Echap") << 1;
    QTest::addRow("cadre") << 2;
}

void TestTableauP::chaqueFermetureEcritLesMontants()
{
    QFETCH(int, facon);
    Fenetre f;
    QVERIFY(f.Ouvre());
    // Neither year nor category changes after this, and the field still has the focus, so only the
    // closing can bring 450 into the list.
    f.Tape(3, QStringLiteral("450"));
    if (facon == 0)
        QTest::mouseClick(f.Fermer(), Qt::LeftButton);
    else if (facon == 1)
        QTest::keyClick(f.Mois(3), Qt::Key_Escape);
    else
        f.tableau.close();
    QVERIFY(!f.tableau.isVisible());
    const Lignes attendu = {" ", "199803AUTO" + NBSP + "450"};
    QCOMPARE(f.Liste(), attendu);
}

void TestTableauP::sansPosteRienNEstEcrit()
{
    Fenetre f({});
    f.tableau.Table().Ecrit(1998, "", {"5"});
    // A copy, not a reference, since it has to keep the state from before the window opened.
    const Lignes avant = f.Liste();
    QVERIFY(f.Ouvre());
    for (int m = 1; m <= 12; ++m)
        QVERIFY(!f.Mois(m)->isEnabled());
    QCOMPARE(f.Champs(), Champs({}));
    QTest::keyClicks(f.Mois(1), QStringLiteral("9"));
    // A change of year and a close are both moments when fields get written; without a category
    // neither may touch the list.
    f.Annee()->setValue(2000);
    f.tableau.reject();
    QCOMPARE(f.Liste(), avant);
}

void TestTableauP::rouvrirNEcritRienSousUneAutreCle()
{
    Fenetre f;
    QVERIFY(f.Ouvre());
    f.Tape(1, QStringLiteral("5"));
    f.ChoisitPoste(1);
    f.Annee()->setValue(2000);
    f.Tape(2, QStringLiteral("7"));
    f.tableau.reject();
    const Lignes attendu = {" ", "199801AUTO" + NBSP + "5", "200002LOYER" + NBSP + "7"};
    QCOMPARE(f.Liste(), attendu);
    // The fields of Loyer 2000 are still on screen when the window opens on Auto 1998.
    QVERIFY(f.Ouvre());
    QCOMPARE(f.Annee()->value(), 1998);
    QCOMPARE(f.Poste()->currentIndex(), 0);
    QCOMPARE(f.Champs(), Champs({{1, "5"}}));
    f.tableau.reject();
    QCOMPARE(f.Liste(), attendu);
}

void TestTableauP::unFichierIllisibleNePrendAucunMontant()
{
    // A forecast file that exists but cannot be read: its amounts stay unknown, and whatever
    // was typed could never be saved.
    QTemporaryDir dossier;
    // A directory bearing the file's name exists but cannot be read as a file, whatever the rights
    // of the user running the test.
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("Budget.prv")));
    Fenetre f;
    const std::string base = (dossier.path() + QStringLiteral("/Budget.bgt")).toStdString();
    QVERIFY_THROWS_EXCEPTION(ErreurFichier, f.tableau.Table().Charge(base));
    f.tableau.SetLectureSeule(true); // as the start-up does for a file that did not load
    QVERIFY(f.Ouvre());
    for (int m = 1; m <= 12; ++m)
        QVERIFY(!f.Mois(m)->isEnabled());
    QTest::keyClicks(f.Mois(1), QStringLiteral("450"));
    f.tableau.reject();
    QCOMPARE(f.Liste(), Lignes{" "});
    QVERIFY(!f.tableau.Table().Modifie());
}

void TestTableauP::unPosteSansNomNAPasDePrevision()
{
    // An empty line of the categories file is a category without a name: no key can tell
    // its forecasts from the month's other lines.
    QTemporaryDir dossier;
    const std::string base = (dossier.path() + QStringLiteral("/Budget.bgt")).toStdString();
    QFile pst(dossier.filePath(QStringLiteral("Budget.pst")));
    QVERIFY(pst.open(QIODevice::WriteOnly));
    // The first line is empty, so position 0 is the nameless category and position 1 is auto.
    pst.write("\r\nauto\r\n");
    pst.close();
    Fenetre f({});
    f.postes.Charge(base);
    QVERIFY(f.Ouvre());
    QCOMPARE(f.Poste()->count(), 2);
    QCOMPARE(f.Poste()->currentText(), QString());
    for (int m = 1; m <= 12; ++m)
        QVERIFY(!f.Mois(m)->isEnabled());
    QTest::keyClicks(f.Mois(1), QStringLiteral("9"));
    f.ChoisitPoste(1);
    for (int m = 1; m <= 12; ++m)
        QVERIFY(f.Mois(m)->isEnabled());
    f.Tape(2, QStringLiteral("40"));
    // Leaving auto stores its 40, then the fields are emptied and disabled again. The change of
    // year that follows must add nothing for the nameless category.
    f.ChoisitPoste(0);
    for (int m = 1; m <= 12; ++m)
        QVERIFY(!f.Mois(m)->isEnabled());
    QCOMPARE(f.Champs(), Champs({}));
    QTest::keyClicks(f.Mois(3), QStringLiteral("7"));
    f.Annee()->setValue(1999);
    f.tableau.reject();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(f.Liste(), (Lignes{" ", "199802AUTO" + NBSP + "40"}));
}

QTEST_MAIN(TestTableauP)
#include "forecast_table_window_test.moc"
