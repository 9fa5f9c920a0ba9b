/*
 * Runs the whole program on a data folder prepared to look as if a sync service had been at work
 * in it, then checks what it says, how it opens and which bytes stay on disk. Files are put in
 * place before the start, because the questions about a foreign lock, a mixed set of files or
 * recovered work come during the start itself. Where a question is expected, its answer is queued
 * in the scripted messages first and the recorded texts are compared afterwards. A conflict copy
 * is only announced at the start; a menu command then merges it through a modal dialog.
 */
#include "program.h"

#include "app/conflict_merge_dialog.h"
#include "app/data_folder.h"
#include "app/data_lock.h"
#include "app/data_seal.h"
#include "backup/recovery.h"
#include "ledger/budget_window.h"
#include "ui/qt_text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <ctime>
#include <unistd.h>
#include <utime.h>

namespace {

// The literal is cut after \xA0 because a hex escape takes as many hex digits as follow: joined
// up, the 1 of the amount would be read as part of the escape.
const QByteArray Compte = Lignes({"Banque\xA0"
                                  "1,00"});
// A ledger line is a key followed by its value. Here 25C is the account, 1998 and 04 the year and
// month, and 0000 the first entry's date field; the last digit picks the field, as 0010 further
// down is the second entry's date.
const QByteArray Avril = Lignes({"25C1998040000"
                                 "02/04/1998"});

// Only writes the files and starts nothing, so a test can still add a lock or a recovery file and
// queue its answers.
void Prepare(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), Compte);
    p.Ecrit(QStringLiteral("Budget.bgt"), Avril);
}

// Another computer's lock, as a sync service brings it: taken `depuis` seconds ago, last
// refreshed `signe` seconds ago.
QByteArray VerrouDAilleurs(long long depuis, long long signe)
{
    // The last two lines are seconds since the epoch, counted back from the real clock: (3600, 30)
    // gives a lock taken an hour ago and refreshed half a minute ago.
    const long long maintenant = static_cast<long long>(::time(nullptr));
    return "4242\nportable\n1000\nmarie\n" + QByteArray::number(maintenant - depuis) + "\n" +
           QByteArray::number(maintenant - signe) + "\n";
}

// Rebuilds the date as the messages word it, in local time and to the minute. It takes the same
// age that was given to VerrouDAilleurs.
QString Quand(long long depuis)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(static_cast<long long>(::time(nullptr)) - depuis);
    return QStringLiteral("le %1 à %2")
        .arg(t.toString(QStringLiteral("dd/MM/yyyy")), t.toString(QStringLiteral("HH:mm")));
}

} // namespace

// Qt Test runs the private slots one by one; the slot ending in _data is not a test but supplies
// the rows for the one it is named after.
class TestSynchronisation : public QObject
{
    Q_OBJECT
private slots:
    void verrouDUnAutreOrdinateur_data();
    void verrouDUnAutreOrdinateur();
    void jeuMeleDemandeAvantDeRienFaire();
    void modificationsDUnAutreOrdinateurDitesCommeTelles();
    void reprendreUneCopieEnConflit();
};

void TestSynchronisation::verrouDUnAutreOrdinateur_data()
{
    // The second column is the index of the button to press, in the order checked below: 0 opens
    // read-only, 1 opens anyway, 2 quits.
    QTest::addColumn<bool>("frais");
    QTest::addColumn<int>("choix");
    QTest::addRow("frais, lecture seule") << true << 0;
    QTest::addRow("frais, quand meme") << true << 1;
    QTest::addRow("ancien, quitter") << false << 2;
    QTest::addRow("ancien, quand meme") << false << 1;
}

// Never taken silently: the message names the computer and since when, and each button does
// what it says.
void TestSynchronisation::verrouDUnAutreOrdinateur()
{
    QFETCH(bool, frais);
    QFETCH(int, choix);
    Programme p;
    Prepare(p);
    // What separates the two cases is the last refresh, not the age of the lock: 30 seconds ago
    // counts as still open there, an hour ago as a run that did not end properly.
    const QByteArray verrou = frais ? VerrouDAilleurs(3600, 30) : VerrouDAilleurs(7200, 3600);
    p.Ecrit(QStringLiteral("Budget.lck"), verrou);
    p.messages.choix = {choix};
    // The program is built by hand here because the test needs the result of Demarre, which is
    // false when the user chooses to quit. The answer has to be queued before this call, as the
    // question is asked inside it.
    p.appli = std::make_unique<Appli>(p.messages, p.horloge);
    const bool demarre = p.appli->Demarre();
    QCOMPARE(p.messages.recus.size(), 1);
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Choix);
    QCOMPARE(p.messages.boutonsVus[0],
             (QStringList{QStringLiteral("Ouvrir en lecture seule"), QStringLiteral("Ouvrir quand même"),
                          QStringLiteral("Quitter")}));
    // The fresh lock gives one date, when it was taken; the old one gives two, when it was taken
    // and when it was last refreshed.
    if (frais)
        QCOMPARE(
            p.messages.recus[0].texte,
            QStringLiteral("Ces données sont ouvertes sur l'ordinateur « portable » depuis %1. Les ouvrir "
                           "ici aussi peut faire perdre les modifications de l'un des deux.")
                .arg(Quand(3600)));
    else
        QCOMPARE(
            p.messages.recus[0].texte,
            QStringLiteral("Ces données ont été ouvertes sur l'ordinateur « portable » %1 et le programme ne "
                           "s'y est pas terminé (dernier signe %2). Les ouvrir ici peut faire perdre les "
                           "modifications restées sur cet ordinateur.")
                .arg(Quand(7200), Quand(3600)));
    // Quitting must leave no trace: no window appears and the other computer's lock keeps its
    // exact bytes.
    if (choix == 2) {
        QVERIFY(!demarre);
        QVERIFY(!p.appli->Cadre().isVisible());
        QCOMPARE(p.Lit(QStringLiteral("Budget.lck")), verrou);
        return;
    }
    QVERIFY(demarre);
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    // Read-only never takes the lock, so it is compared twice, while the program runs and again
    // after it quits, when a lock of its own would have been removed.
    if (choix == 0) {
        QVERIFY(p.appli->Cadre().windowTitle().contains(QStringLiteral("lecture seule")));
        QCOMPARE(p.Lit(QStringLiteral("Budget.lck")), verrou); // the other computer's, left as it is
        p.Quitte();
        QCOMPARE(p.Lit(QStringLiteral("Budget.lck")), verrou);
        return;
    }
    // Opened here as well: the lock is now this copy's.
    const auto o = VerrouDonnees::LitOccupant(p.Lit(QStringLiteral("Budget.lck")).toStdString());
    // Reading the lock back from the disk shows that the foreign pid and host were really replaced
    // by this process and this machine.
    QCOMPARE(o.pid, static_cast<long>(::getpid()));
    QCOMPARE(o.hote, NomHote());
    QVERIFY(!p.appli->Cadre().windowTitle().contains(QStringLiteral("lecture seule")));
    // A lock that is this copy's own goes away with a normal exit, unlike the foreign one above.
    p.Quitte();
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.lck")));
}

// The other computer's accounts file arrived, its ledger not yet: the user is asked before the
// load, may wait and look again, then opens read-only.
void TestSynchronisation::jeuMeleDemandeAvantDeRienFaire()
{
    Programme p;
    Prepare(p);
    // A full run and exit comes first, so that Budget.sce exists before a file is changed behind
    // the program's back.
    p.Demarre();
    p.Quitte();
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.sce")));
    // Read after the first run rather than taken from Avril, so the final comparison concerns only
    // what the second start does.
    const QByteArray ledger = p.Lit(QStringLiteral("Budget.bgt"));
    // Only the accounts file changes, gaining a second account; the ledger stays as the first run
    // left it.
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00",
                                                  "Livret\xA0"
                                                  "2,00"}));
    const QByteArray cpt = QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.cpt")));
    // The time is pushed a minute ahead so that the accounts file is plainly the newer one.
    // Written within the same second as the others, it might not be told apart from them.
    const struct utimbuf plusTard = {std::time(nullptr) + 60, std::time(nullptr) + 60};
    QCOMPARE(::utime(cpt.constData(), &plusTard), 0);

    // Waiting makes the program look again. Nothing has changed in the meantime, so the same
    // question returns and uses up the second answer, which is why two messages are expected.
    p.messages.choix = {0, 2}; // "Attendre et revoir", then "Ouvrir en lecture seule"
    p.Redemarre();
    QCOMPARE(p.messages.recus.size(), 2);
    for (const auto& m : p.messages.recus) {
        QCOMPARE(m.sorte, MessagesScriptes::Choix);
        // Only the beginning of the message is compared; a failure prints the whole text.
        QVERIFY2(m.texte.startsWith(
                     QStringLiteral("Budget.cpt vient d'un enregistrement plus récent que Budget.bgt "
                                    ": la synchronisation avec un autre ordinateur est peut-être en "
                                    "cours.")),
                 qPrintable(m.texte));
    }
    QCOMPARE(p.messages.boutonsVus[0],
             (QStringList{QStringLiteral("Attendre et revoir"), QStringLiteral("Ouvrir quand même"),
                          QStringLiteral("Ouvrir en lecture seule")}));
    QVERIFY(p.appli->Cadre().windowTitle().contains(QStringLiteral("lecture seule")));
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), ledger);
}

// Unsaved work synced from the other computer says whose it is, and Annuler is the default.
void TestSynchronisation::modificationsDUnAutreOrdinateurDitesCommeTelles()
{
    Programme p;
    Prepare(p);
    Reprise r;
    r.instant = {{1998, 3, 15}, {10, 20, 31}};
    r.hote = "portable";
    // Set to the size of the ledger that Prepare wrote, so the recovered lines go with the file
    // now on disk.
    r.tailleLedger = Avril.size();
    r.ajouts = {"25C1998030000"
                "05/03/1998"};
    p.Ecrit(QStringLiteral("Budget.rec"), QByteArray::fromStdString(FormateReprise(r)));
    // A yes or no question takes its answer from reponses, not from choix; false stands for
    // Annuler.
    p.messages.reponses = {false};
    p.Demarre();
    QCOMPARE(p.messages.recus.size(), 1);
    QCOMPARE(p.messages.recus[0].texte,
             QStringLiteral(
                 "Des modifications non enregistrées faites sur l'ordinateur « portable » le 15/03/1998 "
                 "à 10:20:31 ont été retrouvées : elles ne sont pas celles de cet ordinateur et ont pu y "
                 "être reprises depuis. Les reprendre ici ? Annuler les garde dans une sauvegarde, que « "
                 "Restaurer une sauvegarde... » peut reprendre."));
    QVERIFY(p.messages.recus[0].annulerParDefaut);
    // Refusing must not let the recovered March line into the ledger, which still holds only
    // April.
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
}

// The other computer's entry in a Syncthing copy of the ledger: the command lists the copy's
// entries with their ticks (the common one unticked, said why), takes the ticked one in, and
// Annuler puts the ledger back; the copy stays as it was.
void TestSynchronisation::reprendreUneCopieEnConflit()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"Courses"}));
    // One complete entry takes six lines, fields 0 to 5, and the empty ones keep their key. The
    // amount is padded on the left to fifteen characters.
    const QByteArray commune = Lignes({"25C1998030000"
                                       "05/03/1998",
                                       "25C1998030001Courses", "25C1998030002pain",
                                       "25C1998030003           5,00", "25C1998030004", "25C1998030005"});
    // Numbered as the second entry of the same month, so that added to the common one it makes a
    // well-formed ledger.
    const QByteArray autre = Lignes({"25C1998030010"
                                     "07/03/1998",
                                     "25C1998030011Courses", "25C1998030012essence",
                                     "25C1998030013          40,00", "25C1998030014", "25C1998030015"});
    p.Ecrit(QStringLiteral("Budget.bgt"), commune);
    // Syncthing puts the sync-conflict mark, the date, the time and a device id between the file's
    // name and its extension.
    const QString nom = QStringLiteral("Budget.sync-conflict-19980314-101500-ABCDEFG.bgt");
    p.Ecrit(nom, commune + autre);
    p.Demarre();
    QVERIFY(p.messages.Textes().value(0).contains(nom));
    // The start has already announced the copy; clearing the list leaves only the command's own
    // message for the comparison below.
    p.messages.recus.clear();

    // In the Fichier menu, before Quitter, with its key.
    QAction* action = p.Action(Commande::RepriseCopie);
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    auto* fichier = p.appli->Cadre().menuBar()->findChild<QMenu*>(QStringLiteral("Fichier"));
    QVERIFY(fichier);
    const auto actions = fichier->actions();
    const auto ici = actions.indexOf(action), quitter = actions.indexOf(p.Action(Commande::Quitter));
    // indexOf gives -1 for an action that is not in the menu, so this also fails if either one is
    // absent.
    QVERIFY(ici > 0 && ici < quitter);

    QStringList vues;
    QList<bool> coches;
    // This must be queued before the action is triggered: trigger does not return until the modal
    // dialog closes, and the timer fires inside the dialog's own event loop. The captured lists
    // are still alive then, since the test is waiting in trigger.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TRepriseCopie*>(QApplication::activeModalWidget());
        QVERIFY(f);
        auto* liste = f->findChild<QListWidget*>(QStringLiteral("ecritures"));
        for (int i = 0; i < liste->count(); ++i) {
            vues << liste->item(i)->text();
            coches << (liste->item(i)->checkState() == Qt::Checked);
        }
        // Closes the dialog as well, which lets the trigger below return.
        f->findChild<QPushButton*>(QStringLiteral("reprendre"))->click();
    });
    const int lignes = p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes();
    action->trigger();
    // Three rows: the account's name as a heading, which reads as unticked, then the two entries
    // of the copy. The ledger keeps an expense as 5,00 and the list shows it as -5,00.
    QCOMPARE(vues.size(), 3);
    QCOMPARE(vues[0], QStringLiteral("Banque"));
    QVERIFY2(vues[1].startsWith(QStringLiteral("05/03/1998   pain   -5,00   Courses   (déjà là")),
             qPrintable(vues[1]));
    QCOMPARE(vues[2], QStringLiteral("07/03/1998   essence   -40,00   Courses"));
    QCOMPARE(coches, (QList<bool>{false, false, true}));
    QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral("Une écriture de %1 a été ajoutée.").arg(nom)});
    // The copy holds two entries but only one is new, so the month grows by exactly one line.
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes(), lignes + 1);
    QCOMPARE(p.Lit(nom), commune + autre);

    // A single undo takes back the whole merge.
    p.Action(Commande::Annuler)->trigger();
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes(), lignes);
}

// Supplies main. The .moc file is included because the class with Q_OBJECT is declared in this
// source file rather than in a header.
QTEST_MAIN(TestSynchronisation)
#include "sync_program_test.moc"
