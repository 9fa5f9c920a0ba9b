#include "program.h"

#include "app/data_folder.h"
#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore.h"
#include "backup/restore_dialog.h"
#include "ledger/budget_window.h"
#include "ui/qt_text.h"

#include <QLabel>
#include <QStatusBar>
#include <map>
#include <sys/stat.h>

namespace {

// The lines of that entry on the account Banque (code 25C), in row `rangee` of March.
QByteArray Entree(const char* description, int rangee = 0)
{
    const QByteArray cle = "25C199803" + QByteArray::number(rangee).rightJustified(3, '0');
    return cle + "005/03/1998\r\n" + cle + "1Loyer\r\n" + cle + "2" + description + "\r\n" + cle +
           "3           5,00\r\n" + cle + "4\r\n" + cle + "5\r\n";
}

const QByteArray Compte = Lignes({"Banque\xA0"
                                  "1,00"});
const QByteArray LesPostes = Lignes({"Loyer"});
const QByteArray Avril = Lignes({"25C1998040000"
                                 "02/04/1998"});

void Prepare(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), Compte);
    p.Ecrit(QStringLiteral("Budget.pst"), LesPostes);
    p.Ecrit(QStringLiteral("Budget.bgt"), Avril);
}

// The clock goes on by `secondes` and the follower ticks, the file then on disk.
void Attend(Programme& p, int secondes)
{
    p.horloge.heure.secondes += secondes;
    p.appli->SuitReprise();
    p.appli->Suivi()->Attend();
}

QString Etat(Programme& p)
{
    auto* etat = p.appli->Cadre().statusBar()->findChild<QLabel*>(QStringLiteral("etat"));
    return etat ? etat->text() : QString();
}

std::map<std::string, std::string> Jeu(const Sauvegardes& s, const std::string& fichier)
{
    const std::vector<std::string> permis = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                             "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};
    std::map<std::string, std::string> r;
    for (auto& f : s.Lit(fichier, permis))
        r[f.nom] = f.contenu;
    return r;
}

const QString Question =
    QStringLiteral("Des modifications non enregistrées du 15/03/1998 à 10:20:31 ont été retrouvées : les "
                   "reprendre ? Annuler les garde dans une sauvegarde, que « Restaurer une sauvegarde... » "
                   "peut reprendre.");

} // namespace

class TestProgrammeReprise : public QObject
{
    Q_OBJECT
private slots:
    void refuserGardeLesModificationsDansUneSauvegarde();
    void modificationsDejaEnregistrees_data();
    void modificationsDejaEnregistrees();
    void unFichierDeRepriseImpossibleEstSignale();
    void unTubeNeBloquePasLeDemarrage();
    void lesFichiersDeLUtilisateurRestent();
    void rienNEstSuiviUneFoisLeDossierRendu();
};

// Annuler on the question loses nothing: the files stay as they were, and the changes are a
// backup of their own, listed for "Restaurer une sauvegarde...".
void TestProgrammeReprise::refuserGardeLesModificationsDansUneSauvegarde()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    Attend(p, 1);
    Attend(p, SuiviReprise::Delai - 1);
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.rec")));
    p.appli.reset(); // a crash

    p.messages.reponses = {false};
    p.horloge.heure.minutes += 5;
    p.Redemarre();
    QCOMPARE(p.messages.Textes(), QStringList{Question});
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), Compte);
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes(), 0);
    const Sauvegardes s(p.dossier.path().toStdString());
    const auto liste = s.Liste();
    QCOMPARE(liste.size(), std::size_t{1});
    QCOMPARE(VersQ(TexteInstant(liste[0].instant)), QStringLiteral("15/03/1998 à 10:20:31"));
    QCOMPARE(liste[0].ecritures, std::uint64_t{2});
    // As the run's save would have written them: no deferred-debit file, that list was not
    // changed and had none.
    const std::map<std::string, std::string> attendu = {
        {"Budget.cpt", Compte.toStdString()},
        {"Budget.pst", LesPostes.toStdString()},
        {"Budget.bgt", (Avril + Entree("pain")).toStdString()}};
    const auto jeu = Jeu(s, liste[0].fichier);
    QCOMPARE(jeu, attendu);
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
}

void TestProgrammeReprise::modificationsDejaEnregistrees_data()
{
    QTest::addColumn<bool>("auMilieu");
    QTest::addRow("arrêt après l'enregistrement") << false;
    QTest::addRow("arrêt au milieu des renommages") << true;
}

// A save that went through (or that the next start completes) before the recovery file was
// removed: the changes are said to be saved, not lost, and nobody types them twice. What became
// of the save is told first.
void TestProgrammeReprise::modificationsDejaEnregistrees()
{
    QFETCH(bool, auMilieu);
    Programme p;
    Prepare(p);
    p.Demarre();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    Attend(p, 1);
    Attend(p, SuiviReprise::Delai - 1);
    const QByteArray reprise = p.Lit(QStringLiteral("Budget.rec"));
    QVERIFY(!reprise.isEmpty());
    QApplication::setActiveWindow(&p.appli->Cadre());
    p.Action(Commande::Enregistrer)->trigger();
    const QByteArray enregistre = p.Lit(QStringLiteral("Budget.bgt"));
    QCOMPARE(enregistre, Avril + Entree("pain"));
    p.appli.reset();
    // Killed on the removal of the recovery file, or between the journal and its renames.
    p.Ecrit(QStringLiteral("Budget.rec"), reprise);
    if (auMilieu) {
        p.Ecrit(QStringLiteral("Budget.bgt"), Avril);
        p.Ecrit(QStringLiteral("Budget.bgt.~varnel-N-Ab12Cd"), enregistre);
        p.Ecrit(QStringLiteral("Budget.jnl"), "VARNEL-JOURNAL 2\n" + QByteArray::number(enregistre.size()) +
                                                  "\tBudget.bgt\tBudget.bgt.~varnel-N-Ab12Cd\t\nFIN\n");
    }

    p.messages.reponses = {false};
    p.Redemarre();
    const QStringList textes = p.messages.Textes();
    QCOMPARE(textes.size(), auMilieu ? 2 : 1);
    if (auMilieu)
        QVERIFY(textes[0].startsWith(QStringLiteral("Un enregistrement interrompu a été terminé")));
    QCOMPARE(textes.last(),
             QStringLiteral("Les modifications du 15/03/1998 à 10:20:31 sont déjà enregistrées."));
    QCOMPARE(p.messages.recus.last().sorte, MessagesScriptes::Information);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes(), 1);
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), enregistre);
}

// A recovery file that cannot be written: told once in a box and in the status line, with the
// reason, as long as it lasts; at the next start the folder in its place is named as such.
void TestProgrammeReprise::unFichierDeRepriseImpossibleEstSignale()
{
    Programme p;
    Prepare(p);
    QVERIFY(QDir(p.dossier.path()).mkdir(QStringLiteral("Budget.rec")));
    const QString dossier =
        QStringLiteral("Budget.rec est un dossier : le programme ne peut pas y garder les modifications non "
                       "enregistrées. Renommez-le ou retirez-le.");
    p.Demarre();
    QCOMPARE(p.messages.Textes(), QStringList{dossier});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    p.messages.recus.clear();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    Attend(p, 1);
    Attend(p, SuiviReprise::Delai - 1);
    Attend(p, 0); // the write's outcome is seen at the next tick
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral(
                 "Les modifications non enregistrées ne peuvent pas être gardées dans Budget.rec (un dossier "
                 "porte ce nom) : un arrêt du programme les perdrait. Enregistrez-les (Ctrl+S) pour les "
                 "mettre à l'abri.")});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    QCOMPARE(Etat(p),
             QStringLiteral("Modifications non enregistrées non gardées : Budget.rec ne peut pas être "
                            "écrit (un dossier porte ce nom)"));
    // Typing on: no second box, the status line still says it.
    p.messages.recus.clear();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("lait"));
    for (int i = 0; i < SuiviReprise::Plafond; ++i)
        Attend(p, 1);
    QVERIFY(p.messages.recus.isEmpty());
    QVERIFY(Etat(p).contains(QStringLiteral("un dossier porte ce nom")));
    // The folder gone, the file is written and the notice goes.
    QVERIFY(QDir(p.dossier.path()).rmdir(QStringLiteral("Budget.rec")));
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("sel"));
    for (int i = 0; i < SuiviReprise::Delai + 1; ++i)
        Attend(p, 1);
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.rec")));
    QCOMPARE(Etat(p), QString());
    QVERIFY(p.messages.recus.isEmpty());

    p.appli.reset();
    QVERIFY(QFile::remove(p.dossier.filePath(QStringLiteral("Budget.rec"))));
    QVERIFY(QDir(p.dossier.path()).mkdir(QStringLiteral("Budget.rec")));
    p.Redemarre();
    QCOMPARE(p.messages.Textes(), QStringList{dossier});
    QVERIFY(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.rec"))).isDir());
}

// A named pipe in the file's place is named as such; start-up does not wait on it.
void TestProgrammeReprise::unTubeNeBloquePasLeDemarrage()
{
    Programme p;
    Prepare(p);
    QCOMPARE(::mkfifo(QFile::encodeName(p.dossier.filePath(QStringLiteral("Budget.rec"))).constData(), 0600),
             0);
    p.Demarre();
    QCOMPARE(
        p.messages.Textes(),
        QStringList{QStringLiteral("Budget.rec est un tube nommé (FIFO) : le programme ne peut pas y garder "
                                   "les modifications non enregistrées. Renommez-le ou retirez-le.")});
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
}

// Clean-up at start-up removes the writer's own temporaries only: files of the user's named
// like mkstemp's ".XXXXXX" stay, byte for byte.
void TestProgrammeReprise::lesFichiersDeLUtilisateurRestent()
{
    Programme p;
    Prepare(p);
    const QStringList aLUtilisateur = {QStringLiteral("Budget.rec.backup"),
                                       QStringLiteral("Budget.rst.backup"),
                                       QStringLiteral("Budget.rec.a1b2c3")};
    for (const auto& n : aLUtilisateur)
        p.Ecrit(n, n.toLatin1());
    p.Ecrit(QStringLiteral("Budget.rec.~varnel-N-Ab12Cd"), "reste");
    p.Ecrit(QStringLiteral("Budget.rst.~varnel-N-Ab12Cd"), "reste");
    p.Demarre();
    QVERIFY(p.messages.recus.isEmpty());
    for (const auto& n : aLUtilisateur)
        QCOMPARE(p.Lit(n), n.toLatin1());
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec.~varnel-N-Ab12Cd")));
    p.Quitte();
    for (const auto& n : aLUtilisateur)
        QCOMPARE(p.Lit(n), n.toLatin1());
}

// After a restore or a choice to quit without saving, the changes in memory are no longer the
// folder's: a tick then writes no recovery file that the next start would offer over the files.
void TestProgrammeReprise::rienNEstSuiviUneFoisLeDossierRendu()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    p.appli->Libere();
    for (int i = 0; i < SuiviReprise::Plafond; ++i)
        Attend(p, 1);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
}

QTEST_MAIN(TestProgrammeReprise)
#include "recovery_program_test.moc"
