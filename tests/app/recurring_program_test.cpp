/*
 * Runs the whole program against a folder of small data files and checks what a start does with
 * automatic transfers and deferred debits that are due. A test writes the files with Ecrit, sets
 * the fixed clock, calls Demarre, and compares the scripted message list with the expected texts.
 * Postings stay in memory until Quitte writes them, so the files are read back after it, and
 * Redemarre then starts again from what was saved. The clock and files must be in place before the
 * start, since that is when due dates are compared and postings made.
 */
#include "program.h"

#include "common/text.h"
#include "ledger/budget_window.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "tables/list_helpers.h"
#include "ui/mask_edit.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace {

// Banque's code is 25C, Carte's 1EF.
const QByteArray FichierCpt =
    Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
            "\xA0\xA0\xA0\xA0\xA0"
            "1000,00",
            "Carte\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
            "\xA0\xA0\xA0\xA0\xA0"
            "0,00"});
// The literal is cut after \xE9 because a hex escape takes in every hex digit that follows: uncut,
// the "b" of "bit" would become part of it. The é is the single byte E9 here, not UTF-8.
const QByteArray FichierPst = Lignes({"D\xE9"
                                      "bit diff\xE9r\xE9",
                                      "Loyer", "Salaire"});
// Fields are account, category, next date, label, debit, credit. An amount in the fifth field is
// taken from the account (Loyer, "de Banque"); one in the sixth is paid in (Paie, "sur Banque").
const QByteArray FichierVrt = Lignes({"Banque\tLoyer\t15/01/1998\tLoyer\t500,00\t",   // two months late
                                      "Banque\tSalaire\t20/03/1998\tPaie\t\t1200,50", // today
                                      "Banque\tLoyer\t21/03/1998\tDemain\t1\t"});     // tomorrow
// Fields are the card account, the account that pays, the last day counted and the day of the
// debit. The first record is due on 05/03, the second has no card account and is dropped on
// loading, and the third is not due before 05/04.
const QByteArray FichierDdf =
    Lignes({"Carte\tBanque\t25/02/1998\t05/03/1998", "\tBanque\t25/02/1998\t05/03/1998",
            "Carte\tBanque\t25/03/1998\t05/04/1998"});
// A line starts with a key: account code, year, month, three-digit entry number and one field
// digit, then the value. "1EF199802000010/02/1998" is 1EF, 1998, 02, entry 000, field 0, date
// 10/02/1998. Field 1 is the category, 2 the label, 3 the debit and 4 the credit. Carte has 30,25
// on 10/02 and 10,00 on 26/02, so a debit counted up to 25/02 takes 30,25 only.
const QByteArray FichierBgt = Lignes(
    {"1EF199802000010/02/1998", "1EF1998020001Courses", "1EF1998020002", "1EF1998020003         30,25",
     "1EF1998020004", "1EF1998020005", "1EF199802001026/02/1998", "1EF1998020011Courses", "1EF1998020012",
     "1EF1998020013         10,00", "1EF1998020014", "1EF1998020015", "25C199803000002/03/1998",
     "25C1998030001Loyer", "25C1998030002", "25C1998030003        500,00", "25C1998030004", "25C1998030005"});

// Leaves out Budget.bgt on purpose: the tests that need a ledger write it themselves, and the one
// about a missing ledger does not. Call it before Demarre; a test may then overwrite a file or the
// date.
void Prepare(Programme& p)
{
    // A due date equal to this day is posted, a later one is not: Paie on 20/03 goes through and
    // Demain on 21/03 waits.
    p.horloge.date = {1998, 3, 20};
    p.Ecrit(QStringLiteral("Budget.cpt"), FichierCpt);
    p.Ecrit(QStringLiteral("Budget.pst"), FichierPst);
    p.Ecrit(QStringLiteral("Budget.vrt"), FichierVrt);
    p.Ecrit(QStringLiteral("Budget.ddf"), FichierDdf);
}

// The first line as it always was, then each posting.
const QStringList Effectues = {QStringLiteral("Virement automatique effectué\n"
                                              "15/01/1998 Loyer : 500,00 de Banque\n"
                                              "20/03/1998 Paie : 1200,50 sur Banque"),
                               QStringLiteral("Débit différé effectué\n05/03/1998 Carte <-- Banque : 30,25")};

} // namespace

// Qt Test runs the private slots one by one. A failed QCOMPARE or QVERIFY only returns from the
// function it stands in, so inside a callback it would not stop the test; the callbacks store what
// they see and the slot checks it afterwards.
class TestProgrammeRecurrents : public QObject
{
    Q_OBJECT
private slots:
    void echeancesPosteesAuDemarrageEtEcritesAQuitter();
    void fermerSansQuitterNeDemandeRienEtLeDemarrageSuivantRepostE();
    void sansLedgerRienNEstPoste();
    void fenetresOuvertesDepuisLeMenu();
    void listeIllisibleEnLectureSeule();
    void ficheSurUnCompteAbsentOuLeMemeCompteNonPostee();
    void leJourChoisiRevientEtUneDateImpossibleEstNommee();
    void fichierDesJoursAbimeDitEtGarde();
};

// Follows the postings from the message to the month grid, then to the saved files, then through a
// second start on the same day.
void TestProgrammeRecurrents::echeancesPosteesAuDemarrageEtEcritesAQuitter()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.bgt"), FichierBgt);
    p.Demarre();
    // Two transfers due give one message.
    QCOMPARE(p.messages.Textes(), Effectues);
    // Index 0 exists here, as the comparison above has already left the test if the list differs.
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Information);

    // Banque's March shows its entry and the pending postings at their days (02, 05, 20/03);
    // the files are not changed by it (below).
    auto* grille = p.appli->FenetreBudget().findChild<QTableView*>(QStringLiteral("grilleMois"));
    // Reads the displayed text of a cell. Column 1 is the category, 2 the label and 3 the debit.
    auto cellule = [grille](int r, int c) { return grille->model()->index(r, c).data().toString(); };
    QCOMPARE(cellule(0, 1), QStringLiteral("Loyer"));
    QCOMPARE(cellule(1, 2), QStringLiteral("Echéance Carte"));
    QCOMPARE(cellule(1, 3).trimmed(), QStringLiteral("30,25"));
    QCOMPARE(cellule(2, 1), QStringLiteral("Salaire"));

    // Nothing reaches the files before this call, so the checks on the grid had to come first.
    p.Quitte();
    // New entries come after the old text, transfers first, then the debit, all numbered 999. Each
    // is filed under the month of its own date, not the current one: "25C199801999015/01/1998" is
    // 25C, 1998, 01, entry 999, field 0. The deferred debit makes two entries, a credit of 30,25
    // on Carte (field 4) and a debit of 30,25 on Banque (field 3).
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), FichierBgt + Lignes({"25C199801999015/01/1998",
                                                                       "25C1998019991Loyer",
                                                                       "25C1998019992Loyer",
                                                                       "25C1998019993500,00",
                                                                       "25C1998019994",
                                                                       "25C199803999020/03/1998",
                                                                       "25C1998039991Salaire",
                                                                       "25C1998039992Paie",
                                                                       "25C1998039993",
                                                                       "25C19980399941200,50",
                                                                       "1EF199803999005/03/1998",
                                                                       "1EF1998039991D\xE9"
                                                                       "bit diff\xE9r\xE9",
                                                                       "1EF1998039992Ech\xE9"
                                                                       "ance Banque",
                                                                       "1EF1998039993",
                                                                       "1EF199803999430,25",
                                                                       "25C199803999005/03/1998",
                                                                       "25C1998039991D\xE9"
                                                                       "bit diff\xE9r\xE9",
                                                                       "25C1998039992Ech\xE9"
                                                                       "ance Carte",
                                                                       "25C199803999330,25",
                                                                       "25C1998039994"}));
    // A posted record moves on by one month only, even when the new date is already past: 15/01
    // becomes 15/02, not 15/04. A late transfer therefore catches up by one occurrence per start.
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")), Lignes({"Banque\tLoyer\t15/02/1998\tLoyer\t500,00\t",
                                                          "Banque\tSalaire\t20/04/1998\tPaie\t\t1200,50",
                                                          "Banque\tLoyer\t21/03/1998\tDemain\t1\t"}));
    // Both dates of the posted record move on a month, which makes it equal to the third one. The
    // two are kept, not merged.
    QCOMPARE(p.Lit(QStringLiteral("Budget.ddf")),
             Lignes({"Carte\tBanque\t25/03/1998\t05/04/1998", "Carte\tBanque\t25/03/1998\t05/04/1998"}));
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), FichierCpt);

    // The next start posts the next occurrence of the late transfer only.
    p.Redemarre();
    // Still 20/03: the transfer of 15/02 is due, while Paie (20/04) and the debit (05/04) have
    // moved past today.
    QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral("Virement automatique effectué\n"
                                                             "15/02/1998 Loyer : 500,00 de Banque")});
    p.Quitte();
    QVERIFY(p.Lit(QStringLiteral("Budget.vrt")).startsWith("Banque\tLoyer\t15/03/1998\t"));
    QVERIFY(p.Lit(QStringLiteral("Budget.bgt"))
                .endsWith(Lignes({"25C199802999015/02/1998", "25C1998029991Loyer", "25C1998029992Loyer",
                                  "25C1998029993500,00", "25C1998029994"})));
}

// Closing the main window, unlike Quitte, saves nothing. The postings are lost with it, which does
// no harm because the due dates in the files have not moved either.
void TestProgrammeRecurrents::fermerSansQuitterNeDemandeRienEtLeDemarrageSuivantRepostE()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.bgt"), FichierBgt);
    p.Demarre();
    QCOMPARE(p.messages.Textes(), Effectues);
    // Emptied so that the check after close() sees only what closing itself says.
    p.messages.recus.clear();
    // Postings and load-check drops alone are redone by the next start from the same files.
    QVERIFY(p.appli->Cadre().close());
    QVERIFY(p.messages.recus.isEmpty());
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")), FichierVrt);
    QCOMPARE(p.Lit(QStringLiteral("Budget.ddf")), FichierDdf);
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), FichierBgt);
    p.Redemarre();
    QCOMPARE(p.messages.Textes(), Effectues);
}

void TestProgrammeRecurrents::sansLedgerRienNEstPoste()
{
    Programme p;
    Prepare(p);
    // The bytes alone could not tell an untouched file from one rewritten with the same content,
    // so the time is compared too.
    const QDateTime avant = QFileInfo(p.dossier.filePath(QStringLiteral("Budget.vrt"))).lastModified();
    p.Demarre();
    // Two transfers and a debit are due, and a record is dropped on loading, yet nothing is said.
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
    // An empty ledger is saved as one line holding a single space.
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), QByteArray(" \r\n"));
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")), FichierVrt);
    QCOMPARE(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.vrt"))).lastModified(), avant);
    // Only the record without an account A is gone.
    QCOMPARE(p.Lit(QStringLiteral("Budget.ddf")),
             Lignes({"Carte\tBanque\t25/02/1998\t05/03/1998", "Carte\tBanque\t25/03/1998\t05/04/1998"}));
}

void TestProgrammeRecurrents::fenetresOuvertesDepuisLeMenu()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.bgt"), FichierBgt);
    p.Demarre();
    QVERIFY(p.Action("Virements1")->isEnabled());
    QVERIFY(p.Action("Debits1")->isEnabled());

    auto& virement = p.appli->FenetreVirements();
    QString date, libelle;
    // The callback has to be set before the action is triggered, and must close the window itself:
    // the values it stores are compared as soon as trigger() returns.
    QuandOuvert(virement, [&] {
        date = virement.findChild<MaskEdit*>(QStringLiteral("date"))->Texte();
        auto* edit = virement.findChild<QLineEdit*>(QStringLiteral("libelle"));
        QTest::keyClicks(edit, QStringLiteral(" avril"));
        libelle = edit->text();
        virement.close();
    });
    p.Action("Virements1")->trigger();
    // The window shows the first record as the start left it, already moved on from 15/01.
    QCOMPARE(date, QStringLiteral("15/02/1998"));
    QCOMPARE(libelle, QStringLiteral("Loyer avril"));

    auto& debit = p.appli->FenetreDebitsDifferes();
    QuandOuvert(debit, [&] {
        date = debit.findChild<MaskEdit*>(QStringLiteral("dateDebit"))->Texte();
        debit.close();
    });
    p.Action("Debits1")->trigger();
    QCOMPARE(date, QStringLiteral("05/04/1998"));

    // A change by the user asks before closing without saving.
    p.messages.reponses = {false};
    p.messages.recus.clear();
    QVERIFY(!p.appli->Cadre().close());
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("Enregistrer les modifications avant de quitter ?")});
    p.Quitte();
    QVERIFY(p.Lit(QStringLiteral("Budget.vrt"))
                .startsWith("Banque\tLoyer\t15/02/1998\tLoyer avril\t500,00\t\r\n"));
}

void TestProgrammeRecurrents::listeIllisibleEnLectureSeule()
{
    Programme p;
    Prepare(p);
    // The file has to go first, as mkdir fails on a name already taken. A folder in its place
    // cannot be read as a file whatever rights the tests run with, which permission bits would not
    // ensure for root.
    QFile::remove(p.dossier.filePath(QStringLiteral("Budget.vrt")));
    QVERIFY(QDir(p.dossier.path()).mkdir(QStringLiteral("Budget.vrt")));
    p.Demarre();
    QTRY_VERIFY(p.messages.Textes().contains(QStringLiteral("Ne peut ouvrir le fichier Budget.vrt")));

    auto& virement = p.appli->FenetreVirements();
    // Both start as false, so a callback that never ran fails the checks.
    bool lectureSeule = false, ajouterInactif = false;
    QuandOuvert(virement, [&] {
        auto* edit = virement.findChild<QLineEdit*>(QStringLiteral("libelle"));
        QTest::keyClicks(edit, QStringLiteral("perdu"));
        // The typed text must leave no trace, besides the field saying it is read-only.
        lectureSeule = edit->isReadOnly() && edit->text().isEmpty();
        ajouterInactif = !virement.findChild<QToolButton*>(QStringLiteral("boutonAjouter"))->isEnabled();
        virement.close();
    });
    p.Action("Virements1")->trigger();
    QVERIFY(lectureSeule);
    QVERIFY(ajouterInactif);
    // The other list, read as usual, can still be changed.
    QuandOuvert(p.appli->FenetreDebitsDifferes(), [&] {
        auto* date = p.appli->FenetreDebitsDifferes().findChild<MaskEdit*>(QStringLiteral("dateDebit"));
        // The flag is still true from the first window, so the check below also fails if this
        // callback does not run.
        lectureSeule = date->isReadOnly();
        p.appli->FenetreDebitsDifferes().close();
    });
    p.Action("Debits1")->trigger();
    QVERIFY(!lectureSeule);
}

// A record that cannot be posted is named with its reason, keeps its date and does not hold back
// the others of its list.
void TestProgrammeRecurrents::ficheSurUnCompteAbsentOuLeMemeCompteNonPostee()
{
    Programme p;
    Prepare(p);
    const QByteArray vrt = Lignes({"Ancien\tLoyer\t15/03/1998\tLoyer\t500,00\t"});
    const QByteArray ddf =
        Lignes({"Carte\tCarte\t25/02/1998\t05/03/1998", "Carte\tBanque\t25/02/1998\t05/03/1998"});
    p.Ecrit(QStringLiteral("Budget.vrt"), vrt);
    p.Ecrit(QStringLiteral("Budget.ddf"), ddf);
    p.Ecrit(QStringLiteral("Budget.bgt"), FichierBgt);
    p.Demarre();
    // One message per list. In the second, the posted debit comes before the refused one, although
    // the refused record is first in the file.
    const QStringList attendus = {
        QStringLiteral("Non effectué : virement « Loyer » du 15/03/1998, le compte « Ancien » n'est pas dans "
                       "la liste des comptes.\nCorrigez sa fiche : Fichier > Virements automatiques."),
        QStringLiteral(
            "Débit différé effectué\n05/03/1998 Carte <-- Banque : 30,25\nNon effectué : débit différé "
            "Carte <-- Carte du 05/03/1998, le "
            "compte à débiter est le compte à débit différé lui-même.\nCorrigez sa fiche : Fichier > "
            "Débits différés.")};
    QCOMPARE(p.messages.Textes(), attendus);
    p.Quitte();
    // Only the card between two accounts is posted; the others stay due, and say so again.
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")), vrt);
    QCOMPARE(p.Lit(QStringLiteral("Budget.ddf")),
             Lignes({"Carte\tCarte\t25/02/1998\t05/03/1998", "Carte\tBanque\t25/03/1998\t05/04/1998"}));
    const QByteArray bgt = p.Lit(QStringLiteral("Budget.bgt"));
    // Entry 999, field 0, date 05/03/1998: one such line for Carte and one for Banque. A posting
    // of the Carte to Carte record would raise the count.
    QCOMPARE(bgt.count("999005/03/1998"), 2);
    QVERIFY(!bgt.contains(QByteArray::fromStdString(CodeCompte("Ancien") + "199803999")));
    p.Redemarre();
    // The second message is expected without its posted part. "Débit différé effectué" has 22
    // characters, so its line break is at index 22; searching from 24 finds the break after the
    // posted line, and the text kept starts at "Non effectué".
    QCOMPARE(p.messages.Textes(),
             (QStringList{attendus[0], attendus[1].mid(attendus[1].indexOf(u'\n', 24) + 1)}));
}

// A transfer of the 31st through February and March, starts on its due dates, with a record of
// a day that does not exist beside it.
void TestProgrammeRecurrents::leJourChoisiRevientEtUneDateImpossibleEstNommee()
{
    Programme p;
    Prepare(p);
    p.horloge.date = {2027, 1, 31};
    // Kept as raw text, since the record must come back from each save byte for byte.
    const char* const faux = "Banque\tLoyer\t31/02/2027\tFaux\t1\t";
    p.Ecrit(QStringLiteral("Budget.vrt"), Lignes({"Banque\tLoyer\t31/01/2027\tLoyer\t500,00\t", faux, " "}));
    // No deferred debits, so the messages below come from the transfers alone.
    p.Ecrit(QStringLiteral("Budget.ddf"), QByteArray());
    p.Ecrit(QStringLiteral("Budget.bgt"), FichierBgt);
    p.Demarre();
    // Expected at all three starts, in January as well as in March: an impossible date is reported
    // whatever the day, not when it falls due.
    const QString nomme =
        QStringLiteral("Non effectué : virement « Faux » du 31/02/2027, cette date n'existe pas.\n"
                       "Corrigez sa fiche : Fichier > Virements automatiques.");
    QCOMPARE(
        p.messages.Textes(),
        QStringList{QStringLiteral("Virement automatique effectué\n31/01/2027 Loyer : 500,00 de Banque\n") +
                    nomme});
    p.Quitte();
    // 31/01 plus one month is cut to 28/02, the last day of February 2027. The line with a single
    // space is kept as well.
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")),
             Lignes({"Banque\tLoyer\t28/02/2027\tLoyer\t500,00\t", faux, " "}));
    // The date alone no longer tells that the 31st was chosen, so this file keeps the day next to
    // a copy of the transfer's line.
    QCOMPARE(p.Lit(QStringLiteral("Budget.jrs")),
             Lignes({"VARNEL JOURS 1", "VIREMENT\t31\tBanque\tLoyer\t28/02/2027\tLoyer\t500,00\t"}));

    p.horloge.date = {2027, 2, 28};
    p.Redemarre();
    QCOMPARE(
        p.messages.Textes(),
        QStringList{QStringLiteral("Virement automatique effectué\n28/02/2027 Loyer : 500,00 de Banque\n") +
                    nomme});
    p.Quitte();
    // With the kept day, 28/02 moves on to 31/03; from the date alone it would be 28/03.
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")),
             Lignes({"Banque\tLoyer\t31/03/2027\tLoyer\t500,00\t", faux, " "}));
    // The date is on the 31st again, so there is nothing left to remember and only the heading
    // remains.
    QCOMPARE(p.Lit(QStringLiteral("Budget.jrs")), Lignes({"VARNEL JOURS 1"}));
    // Both months' postings, on their days.
    const QByteArray bgt = p.Lit(QStringLiteral("Budget.bgt"));
    // The line ending in the searched text makes sure nothing follows the date: 25C, 2027, 01,
    // entry 999, field 0.
    QVERIFY(bgt.contains("25C202701999031/01/2027\r\n"));
    QVERIFY(bgt.contains("25C202702999028/02/2027\r\n"));

    // Nothing due, nothing to keep: only the impossible date is named.
    p.horloge.date = {2027, 3, 30};
    p.Redemarre();
    QCOMPARE(p.messages.Textes(), QStringList{nomme});
}

// A damaged chosen days' file: said at the start, left as it is; the transfer goes by its own day.
void TestProgrammeRecurrents::fichierDesJoursAbimeDitEtGarde()
{
    Programme p;
    Prepare(p);
    p.horloge.date = {2027, 2, 28};
    p.Ecrit(QStringLiteral("Budget.vrt"), Lignes({"Banque\tLoyer\t28/02/2027\tLoyer\t500,00\t"}));
    p.Ecrit(QStringLiteral("Budget.ddf"), QByteArray());
    p.Ecrit(QStringLiteral("Budget.bgt"), FichierBgt);
    const QByteArray abime =
        Lignes({"VARNEL JOURS 1", "VIREMENT\t99\tBanque\tLoyer\t28/02/2027\tLoyer\t500,00\t"});
    p.Ecrit(QStringLiteral("Budget.jrs"), abime);
    p.Demarre();
    const QStringList textes = p.messages.Textes();
    // Only part of the text is looked for, in any of the messages; the list is printed if none has
    // it.
    QVERIFY2(std::any_of(textes.begin(), textes.end(),
                         [](const QString& t) {
                             return t.contains(
                                 QStringLiteral("Budget.jrs est abîmé (ligne 2) : il n'est pas lu, et "
                                                "il ne sera pas enregistré."));
                         }),
             qPrintable(textes.join(u'|')));
    QVERIFY(textes.contains(
        QStringLiteral("Virement automatique effectué\n28/02/2027 Loyer : 500,00 de Banque")));
    p.Quitte();
    // With no kept day to go by, 28/02 moves on to 28/03, where the test above went to 31/03.
    QCOMPARE(p.Lit(QStringLiteral("Budget.vrt")), Lignes({"Banque\tLoyer\t28/03/2027\tLoyer\t500,00\t"}));
    QCOMPARE(p.Lit(QStringLiteral("Budget.jrs")), abime);
}

// The class is declared in this .cpp, so its moc output has to be included here, after the
// declaration, for the test to link.
QTEST_MAIN(TestProgrammeRecurrents)
#include "recurring_program_test.moc"
