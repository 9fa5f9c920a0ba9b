// The preview of a statement, driven as the user drives it: a file of two bank accounts, each
// imported into its own account, and a month with no room left, said before "Importer".
#include "app/program.h"

#include "import/import_dialog.h"
#include "support/visible_text.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace {

const QByteArray Nbsp21 = QByteArray(21, '\xA0');

QByteArray Ofx(std::initializer_list<std::pair<const char*, std::vector<const char*>>> comptes)
{
    QByteArray f = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                   "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                   "<BANKMSGSRSV1>\r\n";
    int id = 0;
    for (const auto& [compte, noms] : comptes) {
        f +=
            QByteArray(
                "<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
                "<STMTRS>\r\n<CURDEF>EUR\r\n<BANKACCTFROM>\r\n<BANKID>30004\r\n<BRANCHID>00123\r\n<ACCTID>") +
            compte + "\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
        for (const char* nom : noms) {
            ++id;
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
    TImport& dialogue = p.appli->Import();
    dialogue.SetChoixFichier([&] { return p.dossier.filePath(fichier); });
    bool vu = false;
    QTimer::singleShot(0, &dialogue, [&] {
        vu = dialogue.isVisible();
        agir(dialogue);
        if (dialogue.isVisible())
            dialogue.reject();
    });
    p.Action("Importer1")->trigger();
    QVERIFY(vu);
}

QStringList Colonne(TImport& d, int colonne)
{
    auto* lignes = Enfant<QTableView>(d, "lignes");
    QStringList r;
    for (int i = 0; i < lignes->model()->rowCount(); ++i)
        r << TexteVisible(lignes, i, colonne);
    return r;
}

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

class TestApercuImport : public QObject
{
    Q_OBJECT
private slots:
    void deuxComptesLUnApresLAutre();
    void moisPleinDitAvantImporter();
};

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
    p.Ecrit(QStringLiteral("deux.ofx"),
            Ofx({{"111", {"CB BOULANGERIE", "CB BOULANGERIE"}}, {"222", {"VIR EPARGNE"}}}));
    p.Demarre();
    Importe(p, QStringLiteral("deux.ofx"), [&](TImport& d) {
        auto* banque = Enfant<QComboBox>(d, "banque");
        QVERIFY(banque->isVisible());
        QCOMPARE(banque->count(), 2);
        QCOMPARE(banque->currentText(), QStringLiteral("30004 00123 111"));
        QVERIFY(Enfant<QLabel>(d, "fichier")->text().contains(QStringLiteral("2 comptes de la banque")));
        QCOMPARE(Colonne(d, TImport::ColDescription),
                 (QStringList{QStringLiteral("CB BOULANGERIE"), QStringLiteral("CB BOULANGERIE")}));
        QCOMPARE(Coches(d), QStringLiteral("xx"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
        // The next account is shown in its turn, into the account the user picks for it.
        QVERIFY(d.isVisible());
        QCOMPARE(banque->count(), 1);
        QCOMPARE(banque->currentText(), QStringLiteral("30004 00123 222"));
        QCOMPARE(Colonne(d, TImport::ColDescription), QStringList{QStringLiteral("VIR EPARGNE")});
        auto* compte = Enfant<QComboBox>(d, "compte");
        compte->setCurrentIndex(compte->findText(QStringLiteral("Livret")));
        emit compte->activated(compte->currentIndex());
        QCOMPARE(Coches(d), QStringLiteral("x"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(p.messages.Textes().size(), 2);
    p.Quitte();
    const QByteArray memoire = p.Lit(QStringLiteral("Budget.imp"));
    QVERIFY(memoire.contains("COMPTE\t30004 00123 111\tBanque\r\n"));
    QVERIFY(memoire.contains("COMPTE\t30004 00123 222\tLivret\r\n"));
    QVERIFY(memoire.contains("ID\t30004 00123 222\tT3\r\n"));
    QVERIFY(!memoire.contains("ID\t30004 00123 111\tT3\r\n"));

    // Again: each account goes where it went, and finds its lines there.
    p.Redemarre();
    Importe(p, QStringLiteral("deux.ofx"), [&](TImport& d) {
        auto* banque = Enfant<QComboBox>(d, "banque");
        banque->setCurrentIndex(1);
        emit banque->activated(1);
        QCOMPARE(Enfant<QComboBox>(d, "compte")->currentText(), QStringLiteral("Livret"));
        QCOMPARE(Coches(d), QStringLiteral("."));
        QCOMPARE(Colonne(d, TImport::ColRemarque),
                 QStringList{QStringLiteral("Doublon : déjà importée (identifiant T3)")});
    });
}

void TestApercuImport::moisPleinDitAvantImporter()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "divers\r\n");
    // March 2024 holds 127 rows: one left.
    QByteArray mars;
    for (int r = 0; r < 127; ++r) {
        const QByteArray cle = "25C202403" + QByteArray::number(r).rightJustified(3, '0');
        mars += cle + "001/03/2024\r\n" + cle + "1Divers\r\n" + cle + "2CB BOULANGERIE\r\n" + cle +
                "3           1,00\r\n" + cle + "4\r\n" + cle + "5\r\n";
    }
    p.Ecrit(QStringLiteral("Budget.bgt"), mars);
    p.Ecrit(QStringLiteral("mars.ofx"),
            Ofx({{"111", {"CB BOULANGERIE", "CB BOULANGERIE", "CB BOULANGERIE"}}}));
    p.Demarre();
    Importe(p, QStringLiteral("mars.ofx"), [&](TImport& d) {
        QCOMPARE(Coches(d), QStringLiteral("x.."));
        const QString plein =
            QStringLiteral("Non importable : le mois de Mars 2024 est plein (128 écritures)");
        QCOMPARE(Colonne(d, TImport::ColRemarque), (QStringList{QString(), plein, plein}));
        QCOMPARE(Enfant<QLabel>(d, "resume")->text(),
                 QStringLiteral("1 à importer, 0 doublon(s), 0 sans poste, 2 sans place dans leur mois"));
        // Ticked again, a line the month cannot take is unticked at once.
        auto* lignes = Enfant<QTableView>(d, "lignes");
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

QTEST_MAIN(TestApercuImport)
#include "import_dialog_test.moc"
