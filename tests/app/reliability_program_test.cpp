#include "program.h"

#include "app/data_lock.h"
#include "common/file_io.h"
#include "desk/notepad_window.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The data files as the user would lose them: a second copy of the program on the same folder,
// a data file that is not a file, a save that fails at any of its steps.
class TestFiabilite : public QObject
{
    Q_OBJECT
private slots:
    void secondExemplaireRefuse();
    void verrouDUnProgrammeArreteRepris();
    void fichierSpecialNonOuvertNiRemplace();
    void chaqueEtapeDeLaSauvegardeQuiEchoue();
    void sauvegardeInterrompueTermineeAuDemarrage();
    void repriseDeQuitterApresDisquePlein();
    void fichiersDeLUtilisateurGardes();
    void casDuVerrou_data();
    void casDuVerrou();
    void messagesDuDemarrageDansLOrdre();
    void fichierTropGrandRefuseEtJamaisEcrit();
};

namespace {

const QByteArray LesComptes =
    Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
            "\xA0\xA0\xA0\xA0\xA0"
            "100,00"});
const QByteArray LesPostes = Lignes({"Loyer", "courses"});
const QByteArray LeLedger = Lignes({"25C1998030000"
                                    "05/03/1998",
                                    "25C1998030001"
                                    "Loyer",
                                    "25C1998030002"
                                    "mars",
                                    "25C1998030003"
                                    "         500,00",
                                    "25C1998030004", "25C1998030005"});

const QString Refus =
    QStringLiteral("Les données de ce dossier sont déjà ouvertes par un autre exemplaire du programme.");

void Prepare(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), LesComptes);
    p.Ecrit(QStringLiteral("Budget.pst"), LesPostes);
    p.Ecrit(QStringLiteral("Budget.bgt"), LeLedger);
}

QMap<QString, QByteArray> Contenu(const Programme& p)
{
    QMap<QString, QByteArray> r;
    for (const auto& nom : p.Fichiers())
        // The lock is held while the program runs; the recovery file keeps the unsaved changes
        // while a save fails, and goes once one went through.
        if (nom != QStringLiteral("Budget.lck") && nom != QStringLiteral("Budget.rec"))
            r[nom] = p.Lit(nom);
    return r;
}

} // namespace

void TestFiabilite::secondExemplaireRefuse()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    const auto avant = Contenu(p);

    MessagesScriptes messages;
    HorlogeFixe horloge;
    {
        // Offered read-only, which "Quitter" declines.
        messages.choix = {1};
        Appli second(messages, horloge);
        QVERIFY(!second.Demarre());
        QVERIFY(!second.Cadre().isVisible());
    }
    QCOMPARE(messages.Textes().size(), 1);
    QVERIFY(messages.Textes()[0].startsWith(Refus));
    QCOMPARE(Contenu(p), avant); // the second copy read and wrote nothing, and left the lock

    // Once the first copy has ended, the folder is free again.
    p.Quitte();
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.lck")));
    Appli troisieme(messages, horloge);
    QVERIFY(troisieme.Demarre());
}

void TestFiabilite::verrouDUnProgrammeArreteRepris()
{
    Programme p;
    Prepare(p);
    // The lock a program killed by a crash left behind: its process is gone.
    p.Ecrit(QStringLiteral("Budget.lck"),
            "999999\n" + QSysInfo::machineHostName().toUtf8() + "\n" + QByteArray::number(::getuid()) + "\n");
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    QVERIFY(!p.messages.Textes().contains(Refus));
    p.Quitte();
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.lck")));
}

void TestFiabilite::fichierSpecialNonOuvertNiRemplace()
{
    Programme p;
    Prepare(p);
    const QByteArray fifo = QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.pst")));
    QFile::remove(QString::fromLocal8Bit(fifo));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    p.Demarre(); // would block for ever on opening the FIFO
    QTRY_COMPARE(p.messages.Textes(), QStringList{QStringLiteral("Ne peut ouvrir le fichier Budget.pst")});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);

    p.messages.recus.clear();
    p.Quitte(); // asks whether to quit with a file left unread; the scripted answer is OK
    QCOMPARE(p.messages.recus.size(), 1);
    struct stat st;
    QCOMPARE(::stat(fifo.constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), LesComptes);
}

void TestFiabilite::chaqueEtapeDeLaSauvegardeQuiEchoue()
{
    Programme p;
    // Three changed tables and the ledger, saved as one.
    auto change = [&p] {
        p.appli->FenetreComptes().Table().Ajoute("Caisse", "2,00");
        p.appli->FenetrePostes().Table().Ajoute("voyage");
    };
    Prepare(p);
    const auto ancien = Contenu(p);
    p.Demarre();
    change();
    p.Quitte();
    const auto nouveau = Contenu(p);
    QVERIFY(nouveau != ancien);

    int erreurs = 0;
    for (long n = 1;; ++n) {
        for (const auto& nom : p.Fichiers())
            QFile::remove(p.dossier.filePath(nom));
        for (auto it = ancien.begin(); it != ancien.end(); ++it)
            p.Ecrit(it.key(), it.value());
        p.Redemarre();
        change();
        es::PanneAu(n);
        p.Quitte();
        const long appels = es::Appels();
        es::PanneAu(0);

        const auto etat = Contenu(p);
        QVERIFY2(etat == ancien || etat == nouveau, qPrintable(QStringLiteral("step %1").arg(n)));
        if (!p.messages.recus.isEmpty()) {
            ++erreurs;
            QCOMPARE(p.messages.recus.size(), 1);
            QVERIFY(p.messages.recus[0].texte.startsWith(QStringLiteral("Ne peut créer le fichier")));
            QVERIFY(p.appli->Cadre().isVisible()); // nothing is lost while it stays open
            QCOMPARE(etat, ancien);                // a failed save is undone whole
            // "Quitter" again once the disk is well: the whole new set.
            p.messages.recus.clear();
            p.Quitte();
            QVERIFY(p.messages.recus.isEmpty());
            QCOMPARE(Contenu(p), nouveau);
            QVERIFY(!p.appli->Cadre().isVisible());
        } else {
            QCOMPARE(etat, nouveau);
            QVERIFY(!p.appli->Cadre().isVisible());
            if (appels < n)
                break;
        }
    }
    QVERIFY(erreurs >= 4 * 2 + 4);
}

void TestFiabilite::sauvegardeInterrompueTermineeAuDemarrage()
{
    Programme p;
    Prepare(p);
    // What a save killed between its journal and its renames leaves behind.
    const QByteArray nouveau = Lignes({"loyer", "voyage"});
    const QByteArray nouveauCpt = LesComptes + Lignes({"Caisse"});
    p.Ecrit(QStringLiteral("Budget.pst.~varnel-N-Ab12Cd"), nouveau);
    p.Ecrit(QStringLiteral("Budget.cpt.~varnel-N-Ab12Cd"), nouveauCpt);
    QVERIFY(QFile::link(p.dossier.filePath(QStringLiteral("Budget.pst")),
                        p.dossier.filePath(QStringLiteral("Budget.pst.~varnel-A-Zz99Yy"))) ||
            ::link(QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.pst"))).constData(),
                   QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.pst.~varnel-A-Zz99Yy")))
                       .constData()) == 0);
    p.Ecrit(QStringLiteral("Budget.jnl"),
            "VARNEL-JOURNAL 2\n" + QByteArray::number(nouveauCpt.size()) +
                "\tBudget.cpt\tBudget.cpt.~varnel-N-Ab12Cd\t\n" + QByteArray::number(nouveau.size()) +
                "\tBudget.pst\tBudget.pst.~varnel-N-Ab12Cd\tBudget.pst.~varnel-A-Zz99Yy\nFIN\n");
    p.Demarre();
    QTRY_COMPARE(p.messages.recus.size(), 1);
    QVERIFY(
        p.messages.recus[0].texte.startsWith(QStringLiteral("Un enregistrement interrompu a été terminé")));
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), nouveau);
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), nouveauCpt);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.jnl")));
    QCOMPARE(p.Fichiers().filter(QStringLiteral("~varnel")), QStringList());
    QCOMPARE(p.appli->FenetrePostes().Table().Noms(), (std::vector<std::string>{"loyer", "voyage"}));
}

// A "Quitter" that fails on a full disk at any step of the save, then one that goes through,
// then the next start: the transfer posted at the first start is in the ledger once, and the
// note typed before the failure is kept.
void TestFiabilite::repriseDeQuitterApresDisquePlein()
{
    Programme p;
    const QByteArray virement = Lignes({"Banque\tLoyer\t10/03/1998\tLoyer\t450,00\t"});
    auto prepare = [&] {
        for (const auto& nom : p.Fichiers())
            QFile::remove(p.dossier.filePath(nom));
        Prepare(p);
        p.Ecrit(QStringLiteral("Budget.vrt"), virement);
    };
    auto postings = [&p] { return p.Lit(QStringLiteral("Budget.bgt")).count("450,00"); };
    for (long n = 1;; ++n) {
        const QString etape = QStringLiteral("step %1").arg(n);
        prepare();
        p.Redemarre();
        QCOMPARE(p.messages.Textes(),
                 QStringList{
                     QStringLiteral("Virement automatique effectué\n10/03/1998 Loyer : 450,00 de Banque")});
        p.messages.recus.clear();
        auto* memo = p.appli->FenetreBlocNotes().findChild<QPlainTextEdit*>(QStringLiteral("texteNotes"));
        QTest::keyClicks(memo, QStringLiteral("a garder"));
        es::PanneAu(n, ENOSPC);
        p.Quitte();
        const long appels = es::Appels();
        es::PanneAu(0);
        const bool echec = !p.messages.recus.isEmpty();
        if (echec) {
            QVERIFY2(p.appli->Cadre().isVisible(), qPrintable(etape));
            p.messages.recus.clear();
            p.Quitte(); // the disk has room again
            QVERIFY2(p.messages.recus.isEmpty(), qPrintable(etape));
        }
        QVERIFY2(!p.appli->Cadre().isVisible(), qPrintable(etape));
        QVERIFY2(p.Lit(QStringLiteral("Budget.vrt")).contains("10/04/1998"), qPrintable(etape));
        QCOMPARE(postings(), 1);
        QCOMPARE(p.Lit(QStringLiteral("Budget.bnt")), QByteArray("a garder\r\n"));

        p.Redemarre(); // nothing is due any more: nothing is posted again
        QVERIFY2(p.messages.recus.isEmpty(), qPrintable(p.messages.Textes().join(QStringLiteral(" | "))));
        p.Quitte();
        QCOMPARE(postings(), 1);
        if (!echec && appels < n)
            break; // every step of the save was made to fail once
    }
}

// Files that the user put beside the data, named close to the program's own temporaries, are
// never removed.
void TestFiabilite::fichiersDeLUtilisateurGardes()
{
    Programme p;
    Prepare(p);
    const QStringList siens = {QStringLiteral("Budget.bgt.backup"), QStringLiteral("Budget.cpt.201612"),
                               QStringLiteral("Budget.txt.Copie1"), QStringLiteral("Budget.bgt.Ab12Cd"),
                               QStringLiteral("Budget.pst.~varnel-N-Ab12Cd (copie)")};
    for (const auto& nom : siens)
        p.Ecrit(nom, "à moi");
    p.Ecrit(QStringLiteral("Budget.bgt.~varnel-N-Qq11Ww"), "moitié d'un enregistrement");
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    QVERIFY(p.messages.recus.isEmpty());
    p.Quitte();
    for (const auto& nom : siens)
        QCOMPARE(p.Lit(nom), QByteArray("à moi"));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.bgt.~varnel-N-Qq11Ww")));
}

void TestFiabilite::casDuVerrou_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("sorte");       // 0 a file, 1 a folder, 2 a FIFO, 3 none, its creation failing
    QTest::addColumn<QString>("message"); // empty: taken over, or with 3 opened read-only
    QTest::addColumn<int>("erreur");      // with 3, how the folder refuses it
    const QString pasUnFichier = QStringLiteral("Budget.lck n'est pas un fichier ordinaire");
    QTest::addRow("empty (a power cut)") << QByteArray() << 0 << QString() << 0;
    QTest::addRow("garbage") << QByteArray("\x01\xFFzz\n\n") << 0 << QString() << 0;
    QTest::addRow("a dead process's")
        << ("999999\n" + QSysInfo::machineHostName().toUtf8() + "\n" + QByteArray::number(::getuid()) + "\n")
        << 0 << QString() << 0;
    QTest::addRow("a live process that is not locking it")
        << ("1\n" + QSysInfo::machineHostName().toUtf8() + "\n" + QByteArray::number(::getuid()) + "\n") << 0
        << QString() << 0;
    QTest::addRow("a folder") << QByteArray() << 1 << pasUnFichier << 0;
    QTest::addRow("a FIFO") << QByteArray() << 2 << pasUnFichier << 0;
    QTest::addRow("a read-only folder") << QByteArray() << 3 << QString() << EROFS;
    QTest::addRow("a full disk") << QByteArray() << 3 << QStringLiteral("est plein") << ENOSPC;
    QTest::addRow("a quota reached") << QByteArray() << 3 << QStringLiteral("est plein") << EDQUOT;
    QTest::addRow("a folder not the user's") << QByteArray() << 3 << QString() << EACCES;
    QTest::addRow("another error") << QByteArray() << 3 << QStringLiteral("(erreur syst\u00E8me 5)") << EIO;
}

// Each state of Budget.lck at start: taken over, opened read-only without a question where
// nothing can be written, or offered read-only with a message naming the folder and the cause
// (declined here); never a wait.
void TestFiabilite::casDuVerrou()
{
    QFETCH(QByteArray, contenu);
    QFETCH(int, sorte);
    QFETCH(QString, message);
    QFETCH(int, erreur);
    Programme p;
    Prepare(p);
    const QString verrou = p.dossier.filePath(QStringLiteral("Budget.lck"));
    if (sorte == 3)
        VerrouDonnees::PanneOuverture(erreur);
    else if (sorte == 0)
        p.Ecrit(QStringLiteral("Budget.lck"), contenu);
    else if (sorte == 1)
        QVERIFY(QDir(p.dossier.path()).mkdir(QStringLiteral("Budget.lck")));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(verrou).constData(), 0600), 0);
    if (!message.isEmpty())
        p.messages.choix = {1}; // "Quitter"
    p.Demarre();
    if (message.isEmpty() && sorte == 3) {
        QTRY_VERIFY(p.appli->Cadre().isVisible());
        QVERIFY(p.messages.recus.isEmpty());
        QVERIFY(p.appli->Cadre().windowTitle().contains(QStringLiteral("lecture seule")));
        p.Quitte();
        QVERIFY(!QFileInfo::exists(verrou));
    } else if (message.isEmpty()) {
        QTRY_VERIFY(p.appli->Cadre().isVisible());
        QVERIFY(p.messages.recus.isEmpty());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(verrou).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u); // readable by the user alone
        p.Quitte();
        QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.lck")));
    } else {
        QVERIFY(!p.appli->Cadre().isVisible());
        QCOMPARE(p.messages.recus.size(), 1);
        QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Choix);
        QVERIFY2(p.messages.recus[0].texte.contains(message), qPrintable(p.messages.recus[0].texte));
        QVERIFY2(
            p.messages.recus[0].texte.contains(QDir::toNativeSeparators(QFileInfo(verrou).absolutePath())),
            qPrintable(p.messages.recus[0].texte));
        QCOMPARE(QFileInfo(verrou).exists(), sorte != 3); // left as it was
    }
}

// A start with a file that cannot be read and postings due: the read errors first, in the
// load order, then the postings.
void TestFiabilite::messagesDuDemarrageDansLOrdre()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.vrt"), Lignes({"Banque\tLoyer\t10/03/1998\tLoyer\t450,00\t"}));
    const QByteArray notes = QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.bnt")));
    QCOMPARE(::mkfifo(notes.constData(), 0600), 0);
    const QByteArray previsions = QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.prv")));
    QCOMPARE(::mkfifo(previsions.constData(), 0600), 0);
    p.Demarre();
    QTRY_VERIFY(p.messages.recus.size() >= 3);
    const QStringList textes = p.messages.Textes();
    QCOMPARE(textes.value(0), QStringLiteral("Ne peut ouvrir le fichier Budget.prv"));
    QCOMPARE(textes.value(1), QStringLiteral("Ne peut ouvrir le fichier Budget.bnt"));
    QCOMPARE(textes.value(2),
             QStringLiteral("Virement automatique effectué\n10/03/1998 Loyer : 450,00 de Banque"));
}

// A notepad file far above what notes could be: refused at start with its own message, and
// neither read nor written again.
void TestFiabilite::fichierTropGrandRefuseEtJamaisEcrit()
{
    Programme p;
    Prepare(p);
    const QString notes = p.dossier.filePath(QStringLiteral("Budget.bnt"));
    {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64{20} << 20)); // sparse
    }
    const QDateTime avant = QFileInfo(notes).lastModified();
    p.Demarre();
    QTRY_COMPARE(p.messages.recus.size(), 1);
    QVERIFY2(p.messages.recus[0].texte.startsWith(
                 QStringLiteral("Le fichier Budget.bnt dépasse 16 Mo : il est abîmé")),
             qPrintable(p.messages.recus[0].texte));
    p.messages.recus.clear();
    p.Quitte(); // asks whether to quit with a file left unread; the scripted answer is OK
    QVERIFY(!p.appli->Cadre().isVisible());
    QCOMPARE(QFileInfo(notes).size(), qint64{20} << 20);
    QCOMPARE(QFileInfo(notes).lastModified(), avant);
}

QTEST_MAIN(TestFiabilite)
#include "reliability_program_test.moc"
