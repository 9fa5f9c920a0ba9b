#include "program.h"

#include "common/file_io.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"

#include <QFileInfo>
#include <QSysInfo>
#include <sys/stat.h>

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
        if (nom != QStringLiteral("Budget.lck")) // held while the program runs
            r[nom] = p.Lit(nom);
    return r;
}

} // namespace

void TestFiabilite::secondExemplaireRefuse()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    QTRY_VERIFY(p.appli->Principale().isVisible());
    const auto avant = Contenu(p);

    MessagesScriptes messages;
    HorlogeFixe horloge;
    {
        Appli second(messages, horloge);
        QVERIFY(!second.Demarre());
        QVERIFY(!second.Principale().isVisible());
    }
    QCOMPARE(messages.Textes(), QStringList{Refus});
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
            "999999\nvarnel-budget\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    p.Demarre();
    QTRY_VERIFY(p.appli->Principale().isVisible());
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
        p.appli->Comptes().Table().Ajoute("Caisse", "2,00");
        p.appli->Postes().Table().Ajoute("voyage");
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
            QVERIFY(p.appli->Principale().isVisible()); // nothing is lost while it stays open
        } else {
            QCOMPARE(etat, nouveau);
            QVERIFY(!p.appli->Principale().isVisible());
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
    p.Ecrit(QStringLiteral("Budget.pst.Ab12Cd"), nouveau);
    p.Ecrit(QStringLiteral("Budget.jnl"), "VARNEL-JOURNAL 1\n" + QByteArray::number(nouveau.size()) +
                                              "\tBudget.pst.Ab12Cd\tBudget.pst\nFIN\n");
    p.Demarre();
    QTRY_COMPARE(p.messages.recus.size(), 1);
    QVERIFY(
        p.messages.recus[0].texte.startsWith(QStringLiteral("Un enregistrement interrompu a été terminé")));
    QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), nouveau);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.jnl")));
    QCOMPARE(p.appli->Postes().Table().Noms(), (std::vector<std::string>{"loyer", "voyage"}));
}

QTEST_MAIN(TestFiabilite)
#include "reliability_program_test.moc"
