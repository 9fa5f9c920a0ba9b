/*
 * Checks how the program loads and saves its files when something is in the way: a folder in place
 * of a file, a symbolic link, a read-only file, an amount that cannot be read. Each test prepares
 * its own folder, starts the program, usually types one entry, then quits and compares messages,
 * frame and disk. A frame still visible after Quitte means that quitting was refused. The last
 * test also looks at the folder at the very moment the frame hides, through an event filter.
 */
#include "program.h"

#include "ledger/budget_window.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/mask_edit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The entry above, on the account Banque (code 25C), which Compte holds.
const QByteArray Entree = Lignes({"25C1998030000"
                                  "05/03/1998",
                                  "25C1998030001"
                                  "Loyer",
                                  "25C1998030002"
                                  "pain",
                                  "25C1998030003"
                                  "           5,00",
                                  "25C1998030004", "25C1998030005"});
// An account line is the name, the byte A0, then the balance. The literal is cut there because the
// digit 1 would otherwise be taken into the hexadecimal escape.
const QByteArray Compte = Lignes({"Banque\xA0"
                                  "1,00"});

} // namespace

class TestProgrammeFichiers : public QObject
{
    Q_OBJECT
private slots:
    void fichierIllisibleLesAutresChargesEtQuestionAuDepart();
    void registreIllisibleEnLectureSeule();
    void sauvegardeAuTraversDUnLien();
    void fichierEnLectureSeuleSignale();
    void montantIllisibleUnMessageEtDesTotauxMarques();
    void quitterCacheLaFenetreDesQueLesFichiersSontSurs();
};

void TestProgrammeFichiers::fichierIllisibleLesAutresChargesEtQuestionAuDepart()
{
    // No ledger is written here, and the single message expected names Budget.cpt: a ledger that
    // does not exist yet is not an error, unlike one that cannot be read.
    Programme p;
    // A folder where the accounts file should be cannot be read.
    QVERIFY(QDir(p.dossier.path()).mkpath(QStringLiteral("Budget.cpt/x")));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral("Ne peut ouvrir le fichier Budget.cpt")});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    // The files after it were loaded; the accounts window cannot change its table.
    QCOMPARE(Enfant<QComboBox>(p.appli->FenetreBudget(), "poste")->count(), 1);
    QVERIFY(!Enfant<QPushButton>(p.appli->FenetreComptes(), "boutonAjouter")->isEnabled());
    QVERIFY(Enfant<QPushButton>(p.appli->FenetrePostes(), "boutonAjouter")->isEnabled());

    // With no account to file under, nothing can be typed: an entry would go where no ledger
    // shows it.
    QVERIFY(Enfant<QLabel>(p.appli->FenetreBudget(), "texteAucunCompte")->isVisible());
    // The same helper files an entry in the tests below; here it must leave the ledger unmodified.
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    QVERIFY(!p.appli->FenetreBudget().Noyau().Modifie());
    // Forgets the message of the start, so that the comparisons below count only what quitting
    // asks.
    p.messages.recus.clear();
    // The first attempt to quit is answered no.
    p.messages.reponses = {false};
    p.Quitte();
    const QString question = QStringLiteral("Le fichier Budget.cpt n'a pas pu être lu au démarrage : il ne "
                                            "sera pas enregistré. Quitter quand même ?");
    QCOMPARE(p.messages.Textes(), QStringList{question});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Confirmation);
    QVERIFY(p.appli->Cadre().isVisible());
    // The question comes before any writing: a refusal leaves the frame open and no ledger
    // created.
    QVERIFY(!QFileInfo::exists(p.dossier.filePath(QStringLiteral("Budget.bgt"))));

    p.messages.reponses = {true};
    p.Quitte();
    // The list was not cleared in between, so the same question appears twice: a refusal is not
    // remembered and each attempt to quit asks again.
    QCOMPARE(p.messages.Textes(), QStringList(2, question));
    QVERIFY(!p.appli->Cadre().isVisible());
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), QByteArray(" \r\n")); // a new store's line alone
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), Lignes({"loyer"}));
    // The unreadable file is left as it was.
    QVERIFY(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.cpt"))).isDir());
    QVERIFY(QFileInfo::exists(p.dossier.filePath(QStringLiteral("Budget.cpt/x"))));
}

void TestProgrammeFichiers::registreIllisibleEnLectureSeule()
{
    Programme p;
    // The inner folder x makes Budget.bgt a folder that is not empty, and serves at the end as
    // proof that it was not removed or replaced.
    QVERIFY(QDir(p.dossier.path()).mkpath(QStringLiteral("Budget.bgt/x")));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& budget = p.appli->FenetreBudget();
    for (const char* nom :
         {"date", "poste", "description", "depense", "recette", "boutonValider", "boutonSupprimer"})
        QVERIFY2(!Enfant<QWidget>(budget, nom)->isEnabled(), nom);
    // Called directly, past the disabled buttons: the two methods themselves must refuse to change
    // a ledger that was not read. The categories must stay unmodified too, since filing an entry
    // can mark one.
    budget.Valide();
    budget.Supprime();
    QVERIFY(!budget.Noyau().Modifie());
    QVERIFY(!p.appli->FenetrePostes().Table().Modifie());
    p.Quitte(); // the question is answered OK
    QVERIFY(!p.appli->Cadre().isVisible());
    QVERIFY(QFileInfo::exists(p.dossier.filePath(QStringLiteral("Budget.bgt/x"))));
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), Lignes({"loyer"}));
}

void TestProgrammeFichiers::sauvegardeAuTraversDUnLien()
{
    Programme p;
    QVERIFY(QDir(p.dossier.path()).mkpath(QStringLiteral("ailleurs")));
    p.Ecrit(QStringLiteral("ailleurs/registre.bgt"), Lignes({"0001998020000"
                                                             "01/02/1998"}));
    // The target is relative, so it is resolved from the folder holding the link and not from the
    // directory the test runs in.
    QVERIFY(QFile::link(QStringLiteral("ailleurs/registre.bgt"),
                        p.dossier.filePath(QStringLiteral("Budget.bgt"))));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Ecrit(QStringLiteral("Budget.cpt"), Compte);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    p.Quitte();
    QVERIFY(!p.appli->Cadre().isVisible());
    // A save that put a new file under the name Budget.bgt would turn the link into a plain file
    // and leave the old ledger in ailleurs. Both ends are checked: the link is still one, and its
    // target has the new entry after the old line.
    QVERIFY(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.bgt"))).isSymLink());
    QCOMPARE(p.Lit(QStringLiteral("ailleurs/registre.bgt")), Lignes({"0001998020000"
                                                                     "01/02/1998"}) +
                                                                 Entree);
    // Hidden files are listed as well, so a working file left beside the target would be seen.
    QCOMPARE(QDir(p.dossier.filePath(QStringLiteral("ailleurs"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("registre.bgt")});
}

void TestProgrammeFichiers::fichierEnLectureSeuleSignale()
{
    Programme p;
    const QByteArray avant = Lignes({"0001998020000"
                                     "01/02/1998"});
    p.Ecrit(QStringLiteral("Budget.bgt"), avant);
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    QFile fichier(p.dossier.filePath(QStringLiteral("Budget.bgt")));
    QVERIFY(fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Makes sure the permission really changed before the rest relies on it.
    QVERIFY(!(fichier.permissions() & QFileDevice::WriteOwner));
    p.Ecrit(QStringLiteral("Budget.cpt"), Compte);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    // The entry has to be in memory, otherwise there would be nothing to save and quitting would
    // prove nothing.
    QVERIFY(p.appli->FenetreBudget().Noyau().Modifie());
    p.Quitte();
    // On Unix, replacing a file by a rename depends on the folder's permissions and not on the
    // file's. Expecting this message thus requires the program to respect the file's own read-only
    // state. The frame stays open, so the entry is not lost, and the old bytes are intact.
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("Ne peut créer le fichier Budget.bgt : permission refusée")});
    QVERIFY(p.appli->Cadre().isVisible());
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), avant);
}

void TestProgrammeFichiers::montantIllisibleUnMessageEtDesTotauxMarques()
{
    Programme p;
    // Two entries of rank 999, one in February with an expense of 7 and one in March with 40.5. A
    // point is not accepted in a stored amount, although the entry form takes one.
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({"0001998029990"
                                                  "01/02/1998",
                                                  "0001998029991", "0001998029992",
                                                  "0001998029993"
                                                  "7",
                                                  "0001998029994",
                                                  "0001998039990"
                                                  "01/03/1998",
                                                  "0001998039991", "0001998039992",
                                                  "0001998039993"
                                                  "40.5",
                                                  "0001998039994"}));
    p.Demarre();
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("'40.5' n'est pas une valeur flottante correcte")});
    auto& budget = p.appli->FenetreBudget();
    // The unreadable amount counts as zero, and the question mark after the fifteen characters of
    // the total says that the sum is incomplete.
    QCOMPARE(Enfant<QLineEdit>(budget, "totalDepenses")->text(), QStringLiteral("           0,00 ?"));
    budget.MoisPrecedent();
    // February has no bad amount, so its total carries no mark: the mark belongs to the month
    // shown and not to the whole ledger.
    QCOMPARE(Enfant<QLineEdit>(budget, "totalDepenses")->text(), QStringLiteral("           7,00"));
    budget.MoisSuivant();
    QCOMPARE(Enfant<QLineEdit>(budget, "totalDepenses")->text(), QStringLiteral("           0,00 ?"));
    // One message at the start and one on coming back to March; showing February adds none.
    QCOMPARE(p.messages.recus.size(), 2);
}

namespace {

// What the folder holds at the moment the frame is hidden.
class AuMomentCache : public QObject
{
public:
    // Keeps a reference to the program, which must outlive this object: the test declares it after
    // `p`, so it is destroyed first.
    explicit AuMomentCache(Programme& p) : p_(p) {}
    bool vu = false;
    QByteArray registre;
    QStringList fichiers;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The event is delivered while the frame is being hidden, before Quitte has returned. Only
        // the first one counts, as a later one would replace the snapshot with a folder already
        // tidied.
        if (e->type() == QEvent::Hide && !vu) {
            vu = true;
            registre = p_.Lit(QStringLiteral("Budget.bgt"));
            fichiers = QDir(p_.dossier.path()).entryList(QDir::Files | QDir::Hidden);
        }
        // False lets the event go on to the frame, which hides as usual.
        return false;
    }

private:
    Programme& p_;
};

} // namespace

// The frame goes as soon as the new set is on disk; the journal and the old copies' second
// names, left until then, are gone once the program has quit.
void TestProgrammeFichiers::quitterCacheLaFenetreDesQueLesFichiersSontSurs()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({"0001998020000"
                                                  "01/02/1998"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Ecrit(QStringLiteral("Budget.cpt"), Compte);
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    AuMomentCache cache(p);
    p.appli->Cadre().installEventFilter(&cache);
    p.Quitte();
    // Without this check, a Hide that never came would leave an empty snapshot and misleading
    // failures below.
    QVERIFY(cache.vu);
    QVERIFY(!p.appli->Cadre().isVisible());
    const QByteArray attendu = Lignes({"0001998020000"
                                       "01/02/1998"}) +
                               Entree;
    // The ledger is already complete when the frame hides, so the user does not see the program
    // gone before the entry is on disk.
    QCOMPARE(cache.registre, attendu);
    QVERIFY2(cache.fichiers.contains(QStringLiteral("Budget.jnl")), qPrintable(cache.fichiers.join(u' ')));
    // With the journal, these names show that hiding did not wait for the cleaning up.
    QVERIFY(cache.fichiers.filter(QStringLiteral(".~varnel-A-")).size() >= 2);
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), attendu);
    const QStringList apres = QDir(p.dossier.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(!apres.contains(QStringLiteral("Budget.jnl")), qPrintable(apres.join(u' ')));
    // The pattern is wider than the one above: any name holding ~varnel counts as left behind.
    QVERIFY2(apres.filter(QStringLiteral("~varnel")).isEmpty(), qPrintable(apres.join(u' ')));
}

QTEST_MAIN(TestProgrammeFichiers)
#include "files_program_test.moc"
