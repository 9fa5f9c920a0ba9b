/*
 * Runs the whole program on small ledgers in a temporary folder, imports bank statements through
 * the real preview dialog and checks the files left after quitting. Each test first writes its
 * Budget.* and statement files, because the program loads the ledger when it starts, then calls
 * Importe, which opens the dialog and hands it to a lambda. Inside that lambda, Colonne and Coches
 * turn the preview table into strings to compare, and ChoisitPoste files a row as a user would.
 * Two of the tests then start the program again in the same folder to see what the first import
 * left behind.
 */
#include "program.h"

#include "import/import_dialog.h"
#include "support/visible_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <functional>

namespace {

// Finds the samples from the path of this source: section(0, -3) drops the last two segments, so
// .../tests/app/import_program_test.cpp gives .../tests. A sample that cannot be opened gives
// empty bytes and no failure here; it shows later, as a preview without the expected rows.
QByteArray Echantillon(const char* nom)
{
    QFile f(QStringLiteral(__FILE__).section(QLatin1Char('/'), 0, -3) + QStringLiteral("/import/samples/") +
            QString::fromLatin1(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// In Budget.cpt the account's name and its amount are separated by single-byte non-breaking spaces
// (A0), not by ordinary blanks.
const QByteArray Nbsp21 = QByteArray(21, '\xA0');

// February 2024 of "Banque" (code 25C): the history the categories are proposed from.
const QByteArray Fevrier =
    Lignes({"25C202402000005/02/2024", "25C2024020001Alimentation", "25C2024020002CB SUPERMARCHE DU PORT",
            "25C2024020003          10,00", "25C2024020004", "25C2024020005", "25C202402001010/02/2024",
            "25C2024020011Salaire", "25C2024020012VIR SALAIRE FEVRIER", "25C2024020013",
            "25C2024020014        1800,00", "25C2024020015"});

// The é is in UTF-8 here (C3 A9), while solde.csv below holds single-byte accents, so both
// encodings go through the import. The first description also occurs in Fevrier and the second
// does not: one row gets a proposed category, the other is left to choose.
const QByteArray Csv = "Date;Libell\xC3\xA9;Montant\r\n12/03/2024;CB SUPERMARCHE DU PORT;-20,00\r\n"
                       "02/05/2024;PHARMACIE;-8,90\r\n";

// Runs the command with `fichier` chosen; `agir` acts in the preview while it is open.
void Importe(Programme& p, const QString& fichier, const std::function<void(TImport&)>& agir)
{
    TImport& dialogue = p.appli->FenetreImport();
    // Answers in place of the file chooser, which would otherwise wait for a user.
    dialogue.SetChoixFichier([&] { return p.dossier.filePath(fichier); });
    bool vu = false;
    // Queued before the command is triggered, because trigger() returns only once the modal
    // preview has closed; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, &dialogue, [&] {
        vu = dialogue.isVisible();
        agir(dialogue);
        // A failed QCOMPARE returns from `agir` alone and leaves the preview open. Without this
        // reject, trigger() would then never return and the test would hang.
        if (dialogue.isVisible())
            dialogue.reject();
    });
    p.Action("Importer1")->trigger();
    // Still false if the preview did not open. None of the checks in `agir` would have run then,
    // and the test would pass for nothing.
    QVERIFY(vu);
}

// Selects `rangee` and files it under the category at `index` of the selector.
void ChoisitPoste(TImport& d, int rangee, const QString& poste)
{
    auto* lignes = Enfant<QTableView>(d, "lignes");
    lignes->selectRow(rangee);
    auto* choix = Enfant<QComboBox>(d, "poste");
    const int index = choix->findText(poste);
    // Refuses -1, no such entry, as well as 0, which is not a category. findText is
    // case-sensitive, so the caller gives the spelling of the moment: "frais" before the first
    // import, "Frais" after it.
    QVERIFY(index > 0);
    choix->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit choix->activated(index);
}

// Keeps one entry per row, an empty string for an empty cell, so positions in the list are row
// numbers. An empty preview gives an empty list.
QStringList Colonne(TImport& d, int colonne)
{
    auto* lignes = Enfant<QTableView>(d, "lignes");
    QStringList r;
    for (int i = 0; i < lignes->model()->rowCount(); ++i)
        r << TexteVisible(lignes, i, colonne);
    return r;
}

// One character per row from the top: "xx." means that rows 0 and 1 are ticked and row 2 is not.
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

class TestProgrammeImport : public QObject
{
    Q_OBJECT
private slots:
    void ofxPuisCsvJusquAuxFichiers();
    void colonnesChoisiesUneFois();
    void importAnnule();
};

// The order of the two imports matters: the CSV meets the category names as the OFX import left
// them, and one of its entries has to slip between two that are already there.
void TestProgrammeImport::ofxPuisCsvJusquAuxFichiers()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "alimentation\r\nfrais\r\nsalaire\r\n");
    p.Ecrit(QStringLiteral("Budget.bgt"), Fevrier);
    p.Ecrit(QStringLiteral("releve.ofx"), Echantillon("releve_102.ofx"));
    p.Ecrit(QStringLiteral("releve.csv"), Csv);
    p.Demarre();

    Importe(p, QStringLiteral("releve.ofx"), [&](TImport& d) {
        QCOMPARE(Colonne(d, TImport::ColDate),
                 (QStringList{QStringLiteral("05/03/2024"), QStringLiteral("10/03/2024"),
                              QStringLiteral("31/03/2024")}));
        QCOMPARE(Colonne(d, TImport::ColDepenses),
                 (QStringList{QStringLiteral("42,30"), QString(), QStringLiteral("7,50")}));
        QCOMPARE(Colonne(d, TImport::ColRecettes),
                 (QStringList{QString(), QStringLiteral("1850,00"), QString()}));
        // The same description's category, a similar one's, none.
        QCOMPARE(Colonne(d, TImport::ColPoste),
                 (QStringList{QStringLiteral("alimentation"), QStringLiteral("salaire"),
                              QStringLiteral("(à choisir)")}));
        // The two rows with a proposed category start ticked and the third does not; filing it
        // under "frais" is enough to tick it.
        QCOMPARE(Coches(d), QStringLiteral("xx."));
        QCOMPARE(Enfant<QComboBox>(d, "compte")->currentText(), QStringLiteral("Banque"));
        QVERIFY(Enfant<QCheckBox>(d, "pointe")->isChecked());
        ChoisitPoste(d, 2, QStringLiteral("frais"));
        QCOMPARE(Coches(d), QStringLiteral("xxx"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
    });
    // What was imported, then the bank's closing balance against the pointed one.
    const QStringList textes = p.messages.Textes();
    // Guards the index size() - 2 just below: QVERIFY leaves the test before a list that is too
    // short is read.
    QVERIFY(textes.size() >= 2);
    QCOMPARE(textes[textes.size() - 2],
             QStringLiteral(
                 "3 écritures importées, 0 doublon laissé de côté, 0 opération sans poste non importée."));
    // The three rows add up to this balance: 1850,00 - 42,30 - 7,50 = 1800,20. Only the start of
    // the message is compared.
    QVERIFY2(textes.last().startsWith(QStringLiteral("Le relevé donne un solde de 1800,20 au 31/03/2024")),
             qPrintable(textes.last()));

    Importe(p, QStringLiteral("releve.csv"), [&](TImport& d) {
        QCOMPARE(Colonne(d, TImport::ColPoste),
                 (QStringList{QStringLiteral("Alimentation"), QStringLiteral("(à choisir)")}));
        // The column pickers show their whole text.
        for (const char* nom : {"colDate", "colLibelle", "colMontant", "colDebit", "colCredit"}) {
            auto* choix = Enfant<QComboBox>(d, nom);
            QVERIFY2(choix->isVisible(), nom);
            // The style is asked for the width left to the text once the frame and the arrow are
            // taken off; the widget's own width would let a cut text pass.
            QStyleOptionComboBox option;
            option.initFrom(choix);
            const QRect champ = choix->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, choix);
            QVERIFY2(choix->fontMetrics().horizontalAdvance(choix->currentText()) <= champ.width(),
                     qPrintable(QStringLiteral("%1 %2 %3")
                                    .arg(QString::fromLatin1(nom))
                                    .arg(champ.width())
                                    .arg(choix->fontMetrics().horizontalAdvance(choix->currentText()))));
        }
        // The pickers number the columns from 1, entry 0 being "(aucune)", while Budget.imp counts
        // from 0: this 2 is stored as 1.
        QCOMPARE(Enfant<QComboBox>(d, "colLibelle")->currentText(), QStringLiteral("2 : Libellé"));
        ChoisitPoste(d, 1, QStringLiteral("Frais"));
        // Unticked for this import only, so its two entries have an empty field 5 in the expected
        // ledger, where the OFX ones carry the D7 mark.
        Enfant<QCheckBox>(d, "pointe")->setChecked(false);
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
    });
    QCOMPARE(p.messages.Textes().last(),
             QStringLiteral(
                 "2 écritures importées, 0 doublon laissé de côté, 0 opération sans poste non importée."));
    p.Quitte();

    // Each line is a key followed by its value: "25C2024030023" is account 25C, March 2024, row
    // 002, field 3. Amounts are right-aligned on 15 characters. Rows follow the dates, not the
    // order of import: the CSV entry of 12/03 takes row 002 and pushes the OFX entry of 31/03 to
    // row 003. Rows start again at 000 in May.
    const QByteArray budget = Fevrier + Lignes({"25C202403000005/03/2024",
                                                "25C2024030001Alimentation",
                                                "25C2024030002CB SUPERMARCHE DU PORT",
                                                "25C2024030003          42,30",
                                                "25C2024030004",
                                                "25C2024030005\xD7",
                                                "25C202403001010/03/2024",
                                                "25C2024030011Salaire",
                                                "25C2024030012VIR SALAIRE MARS",
                                                "25C2024030013",
                                                "25C2024030014        1850,00",
                                                "25C2024030015\xD7",
                                                "25C202403002012/03/2024",
                                                "25C2024030021Alimentation",
                                                "25C2024030022CB SUPERMARCHE DU PORT",
                                                "25C2024030023          20,00",
                                                "25C2024030024",
                                                "25C2024030025",
                                                "25C202403003031/03/2024",
                                                "25C2024030031Frais",
                                                "25C2024030032FRAIS TENUE DE COMPTE",
                                                "25C2024030033           7,50",
                                                "25C2024030034",
                                                "25C2024030035\xD7",
                                                "25C202405000002/05/2024",
                                                "25C2024050001Frais",
                                                "25C2024050002PHARMACIE",
                                                "25C2024050003           8,90",
                                                "25C2024050004",
                                                "25C2024050005"});
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), budget);
    // Written in small letters at the start, the names come back capitalised.
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), QByteArray("Alimentation\r\nFrais\r\nSalaire\r\n"));
    // What the import remembers, fields separated by tabs. The five numbers after COLONNES are the
    // date, description, amount, debit and credit columns, -1 for none. POSTE lines hold just the
    // two descriptions filed by hand, not those proposed from the ledger, and ID lines come from
    // the OFX alone.
    const QByteArray memoire =
        Lignes({"VARNEL IMPORT 1", "COMPTE\t30004 00123 00012345678\tBanque",
                "COLONNES\tDATE;LIBELLE;MONTANT\t0\t1\t2\t-1\t-1", "POSTE\tFRAIS TENUE DE COMPTE\tfrais",
                "POSTE\tPHARMACIE\tfrais", "ID\t30004 00123 00012345678\t2024030500001",
                "ID\t30004 00123 00012345678\t2024031000002", "ID\t30004 00123 00012345678\t2024033100003"});
    QCOMPARE(p.Lit(QStringLiteral("Budget.imp")), memoire);

    // The same files again: every line is a duplicate, nothing is imported.
    p.Redemarre();
    Importe(p, QStringLiteral("releve.ofx"), [&](TImport& d) {
        QCOMPARE(Coches(d), QStringLiteral("..."));
        QCOMPARE(Colonne(d, TImport::ColRemarque).first(),
                 QStringLiteral("Doublon : déjà importée (identifiant 2024030500001)"));
        // With no row ticked there is nothing to import. The lambda leaves the preview open and
        // Importe closes it.
        QVERIFY(!Enfant<QPushButton>(d, "importer")->isEnabled());
    });
    Importe(p, QStringLiteral("releve.csv"), [&](TImport& d) {
        QCOMPARE(Coches(d), QStringLiteral(".."));
        // These rows have no identifier in Budget.imp; they are recognised by the entries already
        // in the account, hence a remark with a date.
        QCOMPARE(Colonne(d, TImport::ColRemarque),
                 (QStringList{QStringLiteral("Doublon : déjà dans le compte le 12/03/2024"),
                              QStringLiteral("Doublon : déjà dans le compte le 02/05/2024")}));
    });
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), budget);
    QCOMPARE(p.Lit(QStringLiteral("Budget.imp")), memoire);
}

void TestProgrammeImport::colonnesChoisiesUneFois()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), "loisirs\r\n");
    // Without a header, a date and an amount in every row: read at once, the columns shown.
    p.Ecrit(QStringLiteral("sans.csv"), Echantillon("sans_entete.csv"));
    // The balance beside the amount leaves a doubt: the columns are offered, the user confirms.
    p.Ecrit(QStringLiteral("solde.csv"), "08/08/2024;Cr\xEAperie Ty Breizh;-18,40;981,60\r\n"
                                         "09/08/2024;P\xE9"
                                         "age A11;-9,70;971,90\r\n");
    p.Demarre();
    Importe(p, QStringLiteral("sans.csv"), [&](TImport& d) {
        QCOMPARE(Colonne(d, TImport::ColDescription),
                 (QStringList{QStringLiteral("Crêperie Ty Breizh"), QStringLiteral("Péage A11")}));
        QCOMPARE(Enfant<QComboBox>(d, "colLibelle")->currentIndex(), 2);
        QVERIFY(Enfant<QLabel>(d, "fichier")
                    ->text()
                    .endsWith(QStringLiteral(
                        "Colonnes déduites des lignes : changez-les au besoin, puis « Relire ».")));
        // Leaves without importing, so this file adds no entry that could make a duplicate of the
        // next one's rows.
        d.reject();
    });
    Importe(p, QStringLiteral("solde.csv"), [&](TImport& d) {
        // Nothing to read until the columns are confirmed.
        QCOMPARE(Colonne(d, TImport::ColDate), QStringList());
        QVERIFY(!Enfant<QPushButton>(d, "importer")->isEnabled());
        // The third column is already proposed as the amount. The fourth is a running balance:
        // 981,60 - 9,70 = 971,90.
        QCOMPARE(Enfant<QComboBox>(d, "colMontant")->currentIndex(), 3);
        const struct
        {
            const char* nom;
            int index; // 0 is "(aucune)"
        } choix[] = {{"colDate", 1}, {"colLibelle", 2}, {"colMontant", 3}};
        for (const auto& c : choix)
            Enfant<QComboBox>(d, c.nom)->setCurrentIndex(c.index);
        QTest::mouseClick(Enfant<QPushButton>(d, "relire"), Qt::LeftButton);
        QCOMPARE(Colonne(d, TImport::ColDescription),
                 (QStringList{QStringLiteral("Crêperie Ty Breizh"), QStringLiteral("Péage A11")}));
        // A negative amount is shown without its sign in the expenses column: -18,40 gives 18,40.
        QCOMPARE(Colonne(d, TImport::ColDepenses),
                 (QStringList{QStringLiteral("18,40"), QStringLiteral("9,70")}));
        // The category goes to every selected row, so a single choice ticks both.
        Enfant<QTableView>(d, "lignes")->selectAll();
        auto* poste = Enfant<QComboBox>(d, "poste");
        poste->setCurrentIndex(1);
        emit poste->activated(1);
        QCOMPARE(Coches(d), QStringLiteral("xx"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
    });
    p.Quitte();
    // Without a header the layout is recognised by its number of columns. The pickers' 1, 2 and 3
    // are stored as 0, 1 and 2.
    QVERIFY(p.Lit(QStringLiteral("Budget.imp"))
                .contains("COLONNES\tsans en-t\xEAte, 4 colonnes\t0\t1\t2\t-1\t-1\r\n"));

    // The next file of the same layout is read at once, and its lines are already there.
    p.Redemarre();
    Importe(p, QStringLiteral("solde.csv"), [&](TImport& d) {
        QCOMPARE(Coches(d), QStringLiteral(".."));
        QCOMPARE(Colonne(d, TImport::ColPoste),
                 (QStringList{QStringLiteral("Loisirs"), QStringLiteral("Loisirs")}));
    });
}

// An import is one step of the undo list: undone, the files after Quitter are those of a run
// that never imported, the import's memory not written at all.
void TestProgrammeImport::importAnnule()
{
    Programme p;
    // Kept in small letters so that the last comparison also proves that the capitals brought by
    // an import are undone.
    const QByteArray postes = "alimentation\r\nfrais\r\nsalaire\r\n";
    p.Ecrit(QStringLiteral("Budget.cpt"), "Banque" + Nbsp21 + "100,00\r\n");
    p.Ecrit(QStringLiteral("Budget.pst"), postes);
    p.Ecrit(QStringLiteral("Budget.bgt"), Fevrier);
    p.Ecrit(QStringLiteral("releve.ofx"), Echantillon("releve_102.ofx"));
    p.Demarre();
    Importe(p, QStringLiteral("releve.ofx"), [&](TImport& d) {
        ChoisitPoste(d, 2, QStringLiteral("frais"));
        QTest::mouseClick(Enfant<QPushButton>(d, "importer"), Qt::LeftButton);
    });
    QCOMPARE(p.Action("Annuler1")->text(), QStringLiteral("&Annuler l'import du relevé"));
    // Undone before quitting, since the files are compared as the program leaves them.
    p.Action("Annuler1")->trigger();
    QCOMPARE(p.Action("Retablir1")->text(), QStringLiteral("Ré&tablir l'import du relevé"));
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Fevrier);
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), postes);
    QVERIFY(!QFile::exists(p.dossier.filePath(QStringLiteral("Budget.imp"))));
}

QTEST_MAIN(TestProgrammeImport)
#include "import_program_test.moc"
