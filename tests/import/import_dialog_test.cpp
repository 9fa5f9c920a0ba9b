// The preview of a statement, driven as the user drives it: a file of two bank accounts, each
// imported into its own account, and a month with no room left, said before "Importer".
#include "app/program.h"

#include "app/data_folder.h"

#include "import/import_dialog.h"
#include "import/rules_dialog.h"
#include "support/visible_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <functional>

namespace {

// Bytes 0xA0, the no-break space of Windows-1252, set between an account's name and its amount in
// the .cpt files below. It stays a QByteArray because a lone 0xA0 is not valid UTF-8 and would not
// survive a trip through QString's default conversions.
const QByteArray Nbsp21 = QByteArray(21, '\xA0');

// Builds an OFX statement from pairs of account number and transaction names. {{"111", {"A",
// "B"}}, {"222", {"C"}}} gives T1 of -1.00 and T2 of -2.00 in 111, then T3 of -3.00 in 222, all
// debits dated 12 March 2024. An account with no names still gets its empty transaction list.
QByteArray Ofx(std::initializer_list<std::pair<const char*, std::vector<const char*>>> comptes)
{
    // The blank line after the last header field ends the header; the SGML body starts after it,
    // and its leaf tags are left unclosed, as OFX 1.x allows.
    QByteArray f = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                   "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                   "<BANKMSGSRSV1>\r\n";
    // Numbered across the whole file, not per account: an identifier found under the wrong account
    // can then be told apart, which the T3 checks of the first test count on.
    int id = 0;
    for (const auto& [compte, noms] : comptes) {
        f +=
            QByteArray(
                "<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
                "<STMTRS>\r\n<CURDEF>EUR\r\n<BANKACCTFROM>\r\n<BANKID>30004\r\n<BRANCHID>00123\r\n<ACCTID>") +
            compte + "\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
        for (const char* nom : noms) {
            ++id;
            // The same number makes the amount and the FITID, so two lines with the same name and
            // date are still two distinct transactions.
            f += QByteArray("<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240312\r\n<TRNAMT>-") +
                 QByteArray::number(id) + ".00\r\n<FITID>T" + QByteArray::number(id) + "\r\n<NAME>" + nom +
                 "\r\n</STMTTRN>\r\n";
        }
        f += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n";
    }
    return f + "</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// Runs the command with `fichier` chosen; `agir` acts in the preview while it is open.
void Importe(Programme& p, const QString& fichier, const std::function<void(TImport&)>& agir)
{
    TImport& dialogue = p.appli->FenetreImport();
    // The path is given by this function instead of being asked of the user, so the command runs
    // without anyone to answer a file dialog.
    dialogue.SetChoixFichier([&] { return p.dossier.filePath(fichier); });
    bool vu = false;
    // Queued before the command is triggered: trigger() returns after the command is done, so the
    // actions have to run from the event loop that turns while the preview is open.
    QTimer::singleShot(0, &dialogue, [&] {
        // Read before `agir`, which may close the window itself by importing.
        vu = dialogue.isVisible();
        agir(dialogue);
        // A failed check inside `agir` leaves that function alone and not the test; the preview
        // would then stay open and the command would wait on it forever.
        if (dialogue.isVisible())
            dialogue.reject();
    });
    p.Action("Importer1")->trigger();
    // Fails if the preview never came up, in which case none of the checks in `agir` ran. The
    // macro returns from this helper; the calling test goes on with its next statement.
    QVERIFY(vu);
}

// Reads one column of the preview from top to bottom, through TexteVisible, one string per row; an
// empty grid gives an empty list.
QStringList ColonneApercu(TImport& d, int colonne)
{
    auto* lignes = Enfant<QTableView>(d, "lignes");
    QStringList r;
    for (int i = 0; i < lignes->model()->rowCount(); ++i)
        r << TexteVisible(lignes, i, colonne);
    return r;
}

// One character per row, in the order shown: "x.." means three lines with the first one ticked. A
// cell without a check state reads as 0, hence as a dot.
QString Coches(TImport& d)
{
    auto* lignes = Enfant<QTableView>(d, "lignes");
    QString r;
    for (int i = 0; i < lignes->model()->rowCount(); ++i)
        r += lignes->model()->index(i, TImport::ColCoche).data(Qt::CheckStateRole).toInt() == Qt::Checked
                 ? QLatin1Char('x')
                 : QLatin1Char('.');
    return r;
}

} // namespace

// Each test writes its files into the folder of its own Programme, then calls Demarre, so no test
// depends on what another imported. The checks made in the functions given to Importe end that
// function when they fail; the test itself carries on after it.
class TestApercuImport : public QObject
{
    Q_OBJECT
private slots:
    void deuxComptesLUnApresLAutre();
    void moisPleinDitAvantImporter();
    void correctionFaitUneRegle();
    void reglesDepuisLeMenu();
    void posteAVerifier();
    void autreCompteMemesLignes();
    void lesColonnesSeVoientEnEntier();
    void leSoldeDuReleveEstCompareAuSoldePointe();
    void fermeLaFenetreRendLeReleve();
};

// Both accounts of one file pass through the same window: importing the first brings up the
// second, and importing the second closes it. A second run then shows what was remembered in
// Budget.imp.
void TestApercuImport::deuxComptesLUnApresLAutre()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\nLivret" + Nbsp21 + "50,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "divers\r\n");
    // The history gives both descriptions a category, so that the lines come ticked.
    p.Ecrit(QStringLiteral("Budget.bgt"),
            Lignes({"25C202402000005/02/2024", "25C2024020001Divers", "25C2024020002CB BOULANGERIE",
                    "25C2024020003          10,00", "25C2024020004", "25C2024020005",
                    "25C202402001005/02/2024", "25C2024020011Divers", "25C2024020012VIR EPARGNE",
                    "25C2024020013          10,00", "25C2024020014", "25C2024020015"}));
    // T1 and T2 fall in account 111 and T3 in account 222.
    p.Ecrit(QStringLiteral("deux.ofx"),
            Ofx({{"111", {"CB BOULANGERIE", "CB BOULANGERIE"}}, {"222", {"VIR EPARGNE"}}}));
    p.Demarre();
    Importe(p, QStringLiteral("deux.ofx"), [&](TImport& d) {
        auto* banque = Enfant<QComboBox>(d, "banque");
        QVERIFY(banque->isVisible());
        QCOMPARE(banque->count(), 2);
        QCOMPARE(banque->currentText(), QStringLiteral("30004 00123 111"));
        QVERIFY(Enfant<QLabel>(d, "fichier")->text().contains(QStringLiteral("2 comptes de la banque")));
        QCOMPARE(ColonneApercu(d, TImport::ColDescription),
                 (QStringList{QStringLiteral("CB BOULANGERIE"), QStringLiteral("CB BOULANGERIE")}));
        QCOMPARE(Coches(d), QStringLiteral("xx"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
        // The next account is shown in its turn, into the account the user picks for it.
        QVERIFY(d.isVisible());
        // The account just imported has left the list; the one still to do remains.
        QCOMPARE(banque->count(), 1);
        QCOMPARE(banque->currentText(), QStringLiteral("30004 00123 222"));
        QCOMPARE(ColonneApercu(d, TImport::ColDescription), QStringList{QStringLiteral("VIR EPARGNE")});
        auto* compte = Enfant<QComboBox>(d, "compte");
        compte->setCurrentIndex(compte->findText(QStringLiteral("Livret")));
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
        // test has to emit it for the window to react.
        emit compte->activated(compte->currentIndex());
        QCOMPARE(Coches(d), QStringLiteral("x"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(p.messages.Textes().size(), 2);
    // The program is left before its file is read, so that what it writes on leaving is there.
    p.Quitte();
    const QByteArray memoire = p.Lit(QStringLiteral("Budget.imp"));
    QVERIFY(memoire.contains("COMPTE\t30004 00123 111\tBanque\r\n"));
    QVERIFY(memoire.contains("COMPTE\t30004 00123 222\tLivret\r\n"));
    QVERIFY(memoire.contains("ID\t30004 00123 222\tT3\r\n"));
    // The identifier is kept under its own bank account: T3 went to Livret and must not count as
    // seen for 111.
    QVERIFY(!memoire.contains("ID\t30004 00123 111\tT3\r\n"));

    // Again: each account goes where it went, and finds its lines there.
    p.Redemarre();
    Importe(p, QStringLiteral("deux.ofx"), [&](TImport& d) {
        auto* banque = Enfant<QComboBox>(d, "banque");
        // The list holds both accounts again on a new run; index 1 is 222, which has to find
        // Livret without the user picking it.
        banque->setCurrentIndex(1);
        emit banque->activated(1);
        QCOMPARE(Enfant<QComboBox>(d, "compte")->currentText(), QStringLiteral("Livret"));
        QCOMPARE(Coches(d), QStringLiteral("."));
        QCOMPARE(ColonneApercu(d, TImport::ColRemarque),
                 QStringList{QStringLiteral("Doublon : déjà importée (identifiant T3)")});
    });
}

// Three March lines meet a month with one place left: the first in file order takes it, and the
// other two are refused with the reason in their remark, before anything is imported.
void TestApercuImport::moisPleinDitAvantImporter()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "divers\r\n");
    // March 2024 holds 127 rows: one left.
    QByteArray mars;
    // Rows 000 to 126, so the next free one, 127, is the last of the 128.
    for (int r = 0; r < 127; ++r) {
        // A key is the month's prefix and the row on three digits: row 7 gives 25C202403007. The
        // digit after it names the field: 0 the date, 1 the category, 2 the description, 3 the
        // amount. In "001/03/2024" the first 0 is thus the field, and 01/03/2024 the date.
        const QByteArray cle = "25C202403" + QByteArray::number(r).rightJustified(3, '0');
        mars += cle + "001/03/2024\r\n" + cle + "1Divers\r\n" + cle + "2CB BOULANGERIE\r\n" + cle +
                "3           1,00\r\n" + cle + "4\r\n" + cle + "5\r\n";
    }
    p.Ecrit(QStringLiteral("Budget.bgt"), mars);
    // The amounts are 1.00, 2.00 and 3.00, dated 12 March. The first has the description and
    // amount of the entries above but not their date, 1 March, and is not taken for a duplicate.
    p.Ecrit(QStringLiteral("mars.ofx"),
            Ofx({{"111", {"CB BOULANGERIE", "CB BOULANGERIE", "CB BOULANGERIE"}}}));
    p.Demarre();
    Importe(p, QStringLiteral("mars.ofx"), [&](TImport& d) {
        QCOMPARE(Coches(d), QStringLiteral("x.."));
        const QString plein =
            QStringLiteral("Non importable : le mois de Mars 2024 est plein (128 écritures)");
        QCOMPARE(ColonneApercu(d, TImport::ColRemarque), (QStringList{QString(), plein, plein}));
        // The four counts cover the three lines: 1 + 0 + 0 + 2.
        QCOMPARE(Enfant<QLabel>(d, "resume")->text(),
                 QStringLiteral("1 à importer, 0 doublon(s), 0 sans poste, 2 sans place dans leur mois"));
        // Ticked again, a line the month cannot take is unticked at once.
        auto* lignes = Enfant<QTableView>(d, "lignes");
        // Goes through the model as a click on the box would; row 2 is the third line, one of the
        // two left without a place.
        lignes->model()->setData(lignes->model()->index(2, TImport::ColCoche), Qt::Checked,
                                 Qt::CheckStateRole);
        QCOMPARE(Coches(d), QStringLiteral("x.."));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(
        p.messages.Textes().last(),
        QStringLiteral("1 écriture importée, 0 doublon laissé de côté, 0 opération sans poste non importée, "
                       "2 opérations laissées faute de place dans leur mois."));
}

// The rules window, open: its rows as "text -> category".
QStringList LignesRegles(TRegles& r)
{
    // Column 0 holds plain items and column 1 a combo box set as cell widget. The cast is
    // unchecked, so a change of widget in that column has to be followed here.
    auto* t = Enfant<QTableWidget>(r, "regles");
    QStringList l;
    for (int i = 0; i < t->rowCount(); ++i)
        l << t->item(i, 0)->text() + QStringLiteral(" -> ") +
                 static_cast<QComboBox*>(t->cellWidget(i, 1))->currentText();
    return l;
}

// Correcting a proposal offers a rule; accepted, the rules window opens with it first, and the
// proposals of the preview are made again, the user's own choices kept.
void TestApercuImport::correctionFaitUneRegle()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "alimentation\r\nloisirs\r\n");
    p.Ecrit(QStringLiteral("Budget.bgt"),
            Lignes({"25C202402000005/02/2024", "25C2024020001Alimentation", "25C2024020002CB AMAZON",
                    "25C2024020003          10,00", "25C2024020004", "25C2024020005"}));
    // The history knows "CB AMAZON". The second line is exactly that and comes ticked; the other
    // two have PRIME in addition, so they get the same category but have to be checked by the
    // user.
    p.Ecrit(QStringLiteral("amazon.ofx"),
            Ofx({{"111", {"CB AMAZON PRIME 12/03", "CB AMAZON", "CB AMAZON PRIME 14/03"}}}));
    p.Demarre();
    bool vuRegles = false;
    Importe(p, QStringLiteral("amazon.ofx"), [&](TImport& d) {
        QCOMPARE(ColonneApercu(d, TImport::ColPoste),
                 (QStringList{QStringLiteral("alimentation"), QStringLiteral("alimentation"),
                              QStringLiteral("alimentation")}));
        QCOMPARE(Coches(d), QStringLiteral(".x."));
        QCOMPARE(ColonneApercu(d, TImport::ColRemarque).first(), QStringLiteral("poste à vérifier"));
        auto* lignes = Enfant<QTableView>(d, "lignes");
        // Shown apart: another style than a sure proposal.
        const QModelIndex aVerifier = lignes->model()->index(0, TImport::ColPoste);
        QVERIFY(aVerifier.data(Qt::FontRole).value<QFont>().italic());
        // A sure proposal has no font of its own and is drawn in the grid's; the italic set on the
        // first line is what marks the doubt.
        QVERIFY(!lignes->model()->index(1, TImport::ColPoste).data(Qt::FontRole).isValid());
        QVERIFY(Enfant<QLabel>(d, "resume")->text().contains(QStringLiteral("2 à vérifier")));
        // Queued before the category is chosen, for the same reason as in Importe: the choice
        // opens the rules window and returns once that window is closed.
        QTimer::singleShot(0, &d, [&] {
            TRegles& r = d.Regles();
            vuRegles = r.isVisible();
            // The rule's text is drawn from "CB AMAZON PRIME 12/03" without the leading CB and the
            // date, which lets it also match the line of 14/03.
            QCOMPARE(LignesRegles(r), QStringList{QStringLiteral("AMAZON PRIME -> loisirs")});
            r.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // The category chosen below applies to the selected lines, so the row is selected first.
        lignes->selectRow(0);
        auto* choix = Enfant<QComboBox>(d, "poste");
        choix->setCurrentIndex(choix->findText(QStringLiteral("loisirs")));
        emit choix->activated(choix->currentIndex());
        QVERIFY(vuRegles);
        QCOMPARE(
            p.messages.Textes().last(),
            QStringLiteral("Donner toujours le poste « loisirs » aux opérations dont la description contient "
                           "« AMAZON PRIME » ? (Règles d'affectation)"));
        // The rule now gives the third line its category, sure and ticked.
        QCOMPARE(ColonneApercu(d, TImport::ColPoste),
                 (QStringList{QStringLiteral("loisirs"), QStringLiteral("alimentation"),
                              QStringLiteral("loisirs")}));
        QCOMPARE(Coches(d), QStringLiteral("xxx"));
    });
    p.Quitte();
    QVERIFY(p.Lit(QStringLiteral("Budget.imp")).contains("REGLE\tAMAZON PRIME\tloisirs\r\n"));
}

// From the menu, with its key: the rules kept, edited, in their order; undone as one step.
void TestApercuImport::reglesDepuisLeMenu()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "alimentation\r\nloisirs\r\n");
    // A file from an earlier run, written by hand: its heading, then one rule with tabs between
    // its fields.
    p.Ecrit(QStringLiteral("Budget.imp"), "VARNEL IMPORT 1\r\nREGLE\tNETFLIX\tloisirs\r\n");
    p.Demarre();
    QAction* action = p.Action("Regles1");
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    QCOMPARE(action->text(), QStringLiteral("Rè&gles d'affectation..."));
    bool vu = false;
    // Set before the action is triggered at the end, since trigger() does not return until the
    // rules window has closed.
    QTimer::singleShot(0, [&] {
        TRegles& r = p.appli->FenetreImport().Regles();
        vu = r.isVisible();
        QCOMPARE(LignesRegles(r), QStringList{QStringLiteral("NETFLIX -> loisirs")});
        // The new row goes below NETFLIX, as row 1, with no category chosen yet.
        Enfant<QPushButton>(r, "ajouter")->click();
        auto* t = Enfant<QTableWidget>(r, "regles");
        t->item(1, 0)->setText(QStringLiteral("Monoprix"));
        // A rule without its category is not taken.
        r.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(r.isVisible());
        QCOMPARE(p.messages.Textes().last(), QStringLiteral("Choisissez le poste de la règle « Monoprix »."));
        // Index 1 is alimentation, the first category of the .pst; the entry before it stands for
        // no category.
        static_cast<QComboBox*>(t->cellWidget(1, 1))->setCurrentIndex(1);
        // The added row is still the current one, so it is the one that moves up, above NETFLIX.
        Enfant<QPushButton>(r, "monter")->click();
        QCOMPARE(LignesRegles(r), (QStringList{QStringLiteral("Monoprix -> alimentation"),
                                               QStringLiteral("NETFLIX -> loisirs")}));
        r.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!r.isVisible());
    });
    action->trigger();
    QVERIFY(vu);
    // The order is compared as well as the content: the rules are kept as the window listed them.
    QCOMPARE(p.appli->Donnees().imports().Regles(),
             (std::vector<RegleImport>{{"Monoprix", "alimentation"}, {"NETFLIX", "loisirs"}}));
    QCOMPARE(p.Action("Annuler1")->text(),
             QStringLiteral("&Annuler la modification des règles d'affectation"));
    // One undo takes back both the added rule and the move.
    p.Action("Annuler1")->trigger();
    QCOMPARE(p.appli->Donnees().imports().Regles(), (std::vector<RegleImport>{{"NETFLIX", "loisirs"}}));
}

// Ticking a line "à vérifier" confirms its category.
void TestApercuImport::posteAVerifier()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "alimentation\r\n");
    p.Ecrit(QStringLiteral("Budget.bgt"),
            Lignes({"25C202402000005/02/2024", "25C2024020001Alimentation", "25C2024020002Carrefour",
                    "25C2024020003          10,00", "25C2024020004", "25C2024020005"}));
    // The second line matches "Carrefour" despite the case, the CB and the date, and is sure. The
    // first has MARKET in addition and is left to verify.
    p.Ecrit(QStringLiteral("c.ofx"), Ofx({{"111", {"CB CARREFOUR MARKET 12/03", "CB CARREFOUR 13/03"}}}));
    p.Demarre();
    Importe(p, QStringLiteral("c.ofx"), [&](TImport& d) {
        QCOMPARE(Coches(d), QStringLiteral(".x"));
        QCOMPARE(Enfant<QLabel>(d, "resume")->text(),
                 QStringLiteral("1 à importer, 0 doublon(s), 0 sans poste, 1 à vérifier"));
        auto* lignes = Enfant<QTableView>(d, "lignes");
        lignes->model()->setData(lignes->model()->index(0, TImport::ColCoche), Qt::Checked,
                                 Qt::CheckStateRole);
        // Once confirmed, the line loses its "poste à vérifier" remark, and the summary drops that
        // count instead of showing a zero.
        QCOMPARE(ColonneApercu(d, TImport::ColRemarque), (QStringList{QString(), QString()}));
        QCOMPARE(Enfant<QLabel>(d, "resume")->text(),
                 QStringLiteral("2 à importer, 0 doublon(s), 0 sans poste"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
    });
    QCOMPARE(p.messages.Textes().last(),
             QStringLiteral(
                 "2 écritures importées, 0 doublon laissé de côté, 0 opération sans poste non importée."));
}

// The preview opens wide enough for its columns (as the screen allows); a remark longer than its
// column wraps in a row high enough for it, and its tip holds it whole.
void TestApercuImport::lesColonnesSeVoientEnEntier()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    // Kept in a variable because Ofx takes bare pointers: the bytes have to live until the call is
    // over.
    const QByteArray longue = "PRLV SEPA " + QByteArray(300, 'X');
    p.Ecrit(QStringLiteral("long.ofx"), Ofx({{"111", {longue.constData(), "CB BOULANGERIE"}}}));
    p.Demarre();
    Importe(p, QStringLiteral("long.ofx"), [&](TImport& d) {
        auto* lignes = Enfant<QTableView>(d, "lignes");
        int total = 0;
        for (int c = 0; c < TImport::NbCols; ++c)
            total += lignes->columnWidth(c);
        // The window cannot be asked to be wider than the screen: on a small one, the available
        // width less 40 pixels is enough.
        const int ecran = d.screen()->availableGeometry().width() - 40;
        QVERIFY2(d.width() >= std::min(total, ecran), qPrintable(QString::number(d.width())));
        const QString remarque = lignes->model()->index(0, TImport::ColRemarque).data().toString();
        QVERIFY(!remarque.isEmpty());
        QCOMPARE(lignes->model()->index(0, TImport::ColRemarque).data(Qt::ToolTipRole).toString(), remarque);
        // Each row is at least as high as its remark's lines in its column.
        const QFontMetrics m(lignes->font());
        // One letter M is taken off the column's width for the cell's margins, so the estimate of
        // the lines needed is not too low.
        const int dispo = lignes->columnWidth(TImport::ColRemarque) - m.horizontalAdvance(QLatin1Char('M'));
        for (int r = 0; r < lignes->model()->rowCount(); ++r) {
            const QString t = lignes->model()->index(r, TImport::ColRemarque).data().toString();
            // The width divided by the column and rounded up, kept between 1 and 3. With 100
            // pixels to spare, a text of 250 needs (250 + 99) / 100 = 3 lines, one of 450 would
            // need 5 but is held to 3, and an empty one counts as 1.
            const int n = std::min(3, std::max(1, (m.horizontalAdvance(t) + dispo - 1) / dispo));
            QVERIFY2(lignes->rowHeight(r) >= n * m.height(), qPrintable(t));
        }
    });
}

// An OFX of one account gives the bank's closing balance (LEDGERBAL): after the import into the
// account on screen, the program says whether the pointed balance at that date is it.
void TestApercuImport::leSoldeDuReleveEstCompareAuSoldePointe()
{
    // Each case gives the bank's balance and the message it must lead to, against a pointed
    // balance of 100,00 in both. The difference is the bank's less the program's: 80,00 - 100,00 =
    // -20,00.
    const struct
    {
        const char* solde;
        QString message;
    } cas[] = {
        {"100.00", QStringLiteral("Le solde pointé au 15/03/2024 est celui du relevé : 100,00.")},
        {"80.00",
         QStringLiteral("Le relevé donne un solde de 80,00 au 15/03/2024 ; le solde pointé à cette date "
                        "est 100,00 (écart -20,00). « Rapprocher... » (Ctrl+Maj+H) aide à trouver la "
                        "différence.")},
    };
    for (const auto& c : cas) {
        Programme p;
        p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
        p.Ecrit(QStringLiteral("Budget.pst"), "Divers\r\n");
        // An earlier entry of the same shop, not pointed: the import's line gets its category.
        p.Ecrit(QStringLiteral("Budget.bgt"),
                "25C202402000001/02/2024\r\n25C2024020001Divers\r\n"
                "25C2024020002CB BOULANGERIE\r\n25C2024020003           2,00\r\n"
                "25C2024020004\r\n25C2024020005\r\n");
        QByteArray f = Ofx({{"111", {"CB BOULANGERIE"}}});
        // Ofx writes no closing balance, so it is put in after the transaction list. replace()
        // changes every occurrence, and one account has a single list. The balance is dated 15
        // March, after the transaction of the 12th.
        f.replace("</BANKTRANLIST>\r\n", QByteArray("</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>") + c.solde +
                                             "\r\n<DTASOF>20240315120000\r\n</LEDGERBAL>\r\n");
        p.Ecrit(QStringLiteral("releve.ofx"), f);
        p.Demarre();
        Importe(p, QStringLiteral("releve.ofx"), [&](TImport& d) {
            QCOMPARE(Coches(d), QStringLiteral("x"));
            Enfant<QCheckBox>(d, "pointe")->setChecked(false); // the pointed balance stays the opening one
            QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
            QVERIFY(!d.isVisible());
        });
        QVERIFY(!p.messages.recus.isEmpty());
        // The message on the balance has to be the last one, after whatever the import itself
        // said.
        QCOMPARE(p.messages.Textes().last(), c.message);
    }
}

// The macro needs the class declared, not its tests defined, so the two tests below can follow it.
QTEST_MAIN(TestApercuImport)
// Another account chosen: the same lines, checked for duplicates against its own entries, and
// back again as they were.
void TestApercuImport::autreCompteMemesLignes()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\nLivret" + Nbsp21 + "50,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "divers\r\n");
    p.Ecrit(QStringLiteral("Budget.bgt"),
            Lignes({"25C202402000005/02/2024", "25C2024020001Divers", "25C2024020002CB BOULANGERIE",
                    "25C2024020003          10,00", "25C2024020004", "25C2024020005"}));
    // The \xE9 is é in Windows-1252. The second line has the date, description and amount of the
    // entry in Budget.bgt, which makes it a duplicate in Banque; the first is new.
    p.Ecrit(QStringLiteral("releve.csv"),
            "Date;Libell\xE9;Montant\r\n12/03/2024;CB BOULANGERIE 12/03;-4,10\r\n"
            "05/02/2024;CB BOULANGERIE;-10,00\r\n");
    p.Demarre();
    Importe(p, QStringLiteral("releve.csv"), [&](TImport& d) {
        const QStringList libelles{QStringLiteral("CB BOULANGERIE 12/03"), QStringLiteral("CB BOULANGERIE")};
        QCOMPARE(ColonneApercu(d, TImport::ColDescription), libelles);
        QCOMPARE(ColonneApercu(d, TImport::ColPoste),
                 (QStringList{QStringLiteral("divers"), QStringLiteral("divers")}));
        QCOMPARE(Coches(d), QStringLiteral("x."));
        auto* compte = Enfant<QComboBox>(d, "compte");
        // Livret first, then Banque: the loop ends on the account it started from, so the check
        // after it sees whether the first state came back.
        for (const char* nom : {"Livret", "Banque"}) {
            compte->setCurrentIndex(compte->findText(QString::fromLatin1(nom)));
            emit compte->activated(compte->currentIndex());
            QCOMPARE(ColonneApercu(d, TImport::ColDescription), libelles);
            QCOMPARE(ColonneApercu(d, TImport::ColDepenses),
                     (QStringList{QStringLiteral("4,10"), QStringLiteral("10,00")}));
            // Livret holds no entry: the second line is no duplicate there; the categories come
            // from the whole ledger.
            if (std::string(nom) == "Livret")
                QCOMPARE(Coches(d), QStringLiteral("xx"));
        }
        // Back in Banque: its entry is the second line's duplicate again.
        QCOMPARE(Coches(d), QStringLiteral("x."));
        QVERIFY(ColonneApercu(d, TImport::ColRemarque)[1].startsWith(QStringLiteral("Doublon")));
    });
}

// Closed, imported or abandoned (its button, Escape, the title bar), the window holds nothing of
// the statement: neither the transactions read, nor the preview's lines, nor the rows of its grid.
void TestApercuImport::fermeLaFenetreRendLeReleve()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "divers\r\n");
    p.Ecrit(QStringLiteral("deux.ofx"),
            Ofx({{"111", {"CB BOULANGERIE", "CB PHARMACIE"}}, {"222", {"VIR EPARGNE"}}}));
    p.Ecrit(QStringLiteral("un.ofx"), Ofx({{"111", {"CB BOULANGERIE", "CB PHARMACIE", "CB TABAC"}}}));
    // Four ways to close, each tried on both files. The importing one comes last, so that the
    // three others run on a ledger nothing was imported into.
    const std::function<void(TImport&)> fermetures[] = {
        [](TImport& d) { QTest::mouseClick(Enfant<QPushButton>(d, "annuler"), Qt::LeftButton); },
        [](TImport& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TImport& d) { d.close(); },
        [](TImport& d) {
            // Every line under a category, then imported, one bank account after the other: the
            // window closes by itself after the last. The second account is offered the category
            // as the first one's import marked it.
            auto* importer = Enfant<QPushButton>(d, "importer");
            // At most two turns, the number of accounts in deux.ofx. With un.ofx the window closes
            // after the first import, and the loop stops there.
            for (int compte = 0; compte < 2 && d.isVisible(); ++compte) {
                auto* poste = Enfant<QComboBox>(d, "poste");
                Enfant<QTableView>(d, "lignes")->selectAll();
                // MatchFixedString ignores case, so the category is found both as "divers" and,
                // after the first import, as "Divers". An index above 0 rules out both "not found"
                // (-1) and the first entry.
                const int divers = poste->findText(QStringLiteral("divers"), Qt::MatchFixedString);
                QVERIFY(divers > 0);
                if (compte > 0)
                    QCOMPARE(poste->itemText(divers), QStringLiteral("Divers"));
                emit poste->activated(divers);
                // Checked first, because a click on a disabled button does nothing and the failure
                // would show up later, far from its cause.
                QVERIFY(importer->isEnabled());
                QTest::mouseClick(importer, Qt::LeftButton);
            }
        },
    };
    p.Demarre();
    int k = 0;
    for (const auto& ferme : fermetures)
        for (const QString& fichier : {QStringLiteral("deux.ofx"), QStringLiteral("un.ofx")}) {
            // Names the case in a failure: "0 deux.ofx" and "1 un.ofx" for the first way of
            // closing, up to "7 un.ofx" for the last.
            const QByteArray cas = QByteArray::number(k++) + " " + fichier.toLatin1();
            // Kept so that the window can be looked at after Importe returns; closing hides it
            // without destroying it.
            TImport* vue = nullptr;
            Importe(p, fichier, [&](TImport& d) {
                vue = &d;
                // Counts the transactions of the whole file, 2 + 1 for deux.ofx and 3 for un.ofx,
                // whereas the grid shows one bank account at a time, hence the 2 rows asked for
                // below.
                QVERIFY2(d.OperationsTenues() >= 3, cas);
                QVERIFY2(Enfant<QTableView>(d, "lignes")->model()->rowCount() >= 2, cas);
                ferme(d);
                QVERIFY2(!d.isVisible(), cas);
            });
            QVERIFY2(vue, cas);
            QCOMPARE(vue->OperationsTenues(), std::size_t(0));
            QCOMPARE(Enfant<QTableView>(*vue, "lignes")->model()->rowCount(), 0);
            QVERIFY2(Enfant<QPlainTextEdit>(*vue, "refusees")->toPlainText().isEmpty(), cas);
        }
    // The import went through: its summary was said, and what the program tells after it
    // still knows where the entries went.
    QVERIFY(p.messages.Textes().last().contains(QStringLiteral("importée")));
    QCOMPARE(p.appli->FenetreImport().CompteImporte(), std::string("Banque"));
}

#include "import_dialog_test.moc"
