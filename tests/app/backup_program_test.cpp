#include "program.h"

#include "app/data_folder.h"
#include "app/data_lock.h"
#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore_dialog.h"
#include "ledger/budget_window.h"
#include "support/message_box.h"
#include "ui/mask_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The lines of that entry on the account Banque (code 25C), in row `rangee` of March.
QByteArray Entree(const char* description, int rangee = 0)
{
    // Account, year and month, then the row on three digits: row 1 gives 25C199803001. One more
    // digit numbers the field, so the "0" that opens "005/03/1998" is field 0 and the date is
    // 05/03/1998.
    const QByteArray cle = "25C199803" + QByteArray::number(rangee).rightJustified(3, '0');
    return cle + "005/03/1998\r\n" + cle + "1Loyer\r\n" + cle + "2" + description + "\r\n" + cle +
           "3           5,00\r\n" + cle + "4\r\n" + cle + "5\r\n";
}

// The literal is cut after \xA0 because a hexadecimal escape takes all the hex digits that follow:
// in one piece, the "1" of the amount would become part of it.
const QByteArray Compte = Lignes({"Banque\xA0"
                                  "1,00"});
const QByteArray LesPostes = Lignes({"Loyer"});
// An entry in April, while the tests type in March: March starts with no rows, and this line must
// come through each save untouched.
const QByteArray Avril = Lignes({"25C1998040000"
                                 "02/04/1998"});

// To be called before the program starts, which reads these files. Only three are written, so the
// first backup holds three.
void Prepare(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), Compte);
    p.Ecrit(QStringLiteral("Budget.pst"), LesPostes);
    p.Ecrit(QStringLiteral("Budget.bgt"), Avril);
}

Sauvegardes DansLeDossier(const Programme& p)
{
    // Reads the folder anew, apart from the running program's own objects.
    return Sauvegardes(p.dossier.path().toStdString());
}

std::string EnOctets(const QByteArray& b)
{
    return b.toStdString();
}

// The files of a backup by name.
std::map<std::string, std::string> Jeu(const Sauvegardes& s, const std::string& fichier)
{
    const std::vector<std::string> permis = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                             "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};
    // Keyed by name, so a test can look up one file and count the set with size().
    std::map<std::string, std::string> r;
    for (auto& f : s.Lit(fichier, permis))
        r[f.nom] = f.contenu;
    return r;
}

// The clock goes on by `secondes` and the frame ticks.
void Attend(Programme& p, int secondes)
{
    // Only the seconds field moves, with no carry into the minutes. The tick is called directly,
    // so no real time passes.
    p.horloge.heure.secondes += secondes;
    p.appli->SuitReprise();
}

// Once the restore window is up: the row chosen, then Restaurer.
void ChoisitDansLaListe(int rangee, QStringList* vues = nullptr)
{
    // Must be called before the action that opens the window: the action does not return while the
    // window is up, and the timer fires inside the window's own event loop. `vues` must live until
    // then.
    QTimer::singleShot(0, qApp, [rangee, vues] {
        QTRY_VERIFY(qobject_cast<TRestauration*>(QApplication::activeModalWidget()));
        auto* fenetre = QApplication::activeModalWidget();
        auto* liste = Enfant<QTreeWidget>(*fenetre, "liste");
        // The rows are read before the key press, which closes the window. Cells are joined with a
        // bar, so an empty cell still shows as two bars side by side.
        if (vues)
            for (int i = 0; i < liste->topLevelItemCount(); ++i) {
                QStringList cellules;
                for (int c = 0; c < liste->columnCount(); ++c)
                    cellules << liste->topLevelItem(i)->text(c);
                *vues << cellules.join(QLatin1Char('|'));
            }
        liste->setCurrentItem(liste->topLevelItem(rangee));
        QTest::keyClick(liste, Qt::Key_Return);
    });
}

} // namespace

class TestProgrammeSauvegardes : public QObject
{
    Q_OBJECT
private slots:
    void enregistrerSansQuitter();
    void uneSauvegardeImpossibleArreteLEnregistrement();
    void restaurerUneSauvegarde();
    void restaurerUneSauvegardeDUneVersionAnterieure();
    void laRestaurationGardeLeDossierVerrouille();
    void leVerrouTransmisEstReprisTelQuel();
    void uneNoteDeRestaurationPlanteeNeRetireRien();
    void reprendreLesModificationsApresUnArret_data();
    void reprendreLesModificationsApresUnArret();
    void fenetreDeRestaurationLisible();
};

void TestProgrammeSauvegardes::enregistrerSansQuitter()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    auto& cadre = p.appli->Cadre();
    cadre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&cadre));
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    QApplication::setActiveWindow(&cadre);
    QTest::keyClick(&cadre, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril + Entree("pain"));
    QVERIFY(cadre.isVisible());
    QVERIFY(p.messages.recus.isEmpty());

    // The set it replaced is the one backup, whole.
    const auto s = DansLeDossier(p);
    const auto liste = s.Liste();
    QCOMPARE(liste.size(), std::size_t{1});
    QCOMPARE(liste[0].ecritures, std::uint64_t{1});
    QCOMPARE(QString::fromStdString(liste[0].derniere), QStringLiteral("02/04/1998"));
    const auto jeu = Jeu(s, liste[0].fichier);
    QCOMPARE(jeu.size(), std::size_t{3});
    QCOMPARE(jeu.at("Budget.bgt"), EnOctets(Avril));
    QCOMPARE(jeu.at("Budget.cpt"), EnOctets(Compte));

    // Nothing changed since: the close box does not ask.
    QVERIFY(!p.appli->Donnees().Modifie());
    p.messages.reponses = {false};
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("lait"));
    cadre.close();
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("Enregistrer les modifications avant de quitter ?")});
    QVERIFY(cadre.isVisible());
    // A second save writes the new entry after the first one, and keeps the first save's set.
    p.Action("Enregistrer1")->trigger();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril + Entree("pain") + Entree("lait", 1));
    QCOMPARE(s.Liste().size(), std::size_t{2});
    p.messages.recus.clear();
    cadre.close();
    QVERIFY(p.messages.recus.isEmpty());
    QVERIFY(!cadre.isVisible());
}

void TestProgrammeSauvegardes::uneSauvegardeImpossibleArreteLEnregistrement()
{
    Programme p;
    Prepare(p);
    // A file of the user's where the backups would go: no backup can be made.
    p.Ecrit(QStringLiteral("sauvegardes"), "à moi");
    p.Demarre();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    p.Action("Enregistrer1")->trigger();
    QCOMPARE(p.messages.recus.size(), 1);
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    QCOMPARE(p.messages.recus[0].texte,
             QStringLiteral("La sauvegarde des fichiers avant leur remplacement a échoué (Ne peut créer le "
                            "fichier sauvegardes/Budget-19980315-102030.vbk : un fichier porte le nom d'un "
                            "dossier) : rien n'a été enregistré."));
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
    QCOMPARE(p.Lit(QStringLiteral("sauvegardes")), QByteArray("à moi"));
    // The entry typed stays in the recovery file, the save having failed.
    QCOMPARE(p.Fichiers(), (QStringList{QStringLiteral("Budget.bgt"), QStringLiteral("Budget.cpt"),
                                        QStringLiteral("Budget.lck"), QStringLiteral("Budget.pst"),
                                        QStringLiteral("Budget.rec"), QStringLiteral("sauvegardes")}));
    // Everything is still to save: the close box asks.
    QVERIFY(p.appli->Donnees().Modifie());
}

void TestProgrammeSauvegardes::restaurerUneSauvegarde()
{
    Programme p;
    Prepare(p);
    int relances = 0;
    p.Demarre();
    p.appli->SetRelance([&] {
        ++relances;
        return true;
    });
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    p.Action("Enregistrer1")->trigger();
    p.horloge.heure.minutes += 1;
    const QByteArray apres = p.Lit(QStringLiteral("Budget.bgt"));

    QStringList vues;
    ChoisitDansLaListe(0, &vues);
    p.Action("Restaurer1")->trigger();
    QCOMPARE(vues, QStringList{QStringLiteral("15/03/1998 à 10:20:30|1|02/04/1998|") +
                               TexteTailleLue(DansLeDossier(p).Liste().back().taille)});
    QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral(
                                      "Restaurer la sauvegarde du 15/03/1998 à 10:20:30 (1 écriture) ? Ses "
                                      "fichiers Budget.cpt, Budget.pst, Budget.bgt remplaceront ceux du "
                                      "dossier, qui seront gardés dans une nouvelle sauvegarde. Le programme "
                                      "redémarrera ensuite.")});
    QVERIFY(p.messages.recus[0].annulerParDefaut);
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), Compte);
    QCOMPARE(relances, 1);
    QTRY_VERIFY(!p.appli->Cadre().isVisible());
    // The replaced set is a backup of its own, newest first.
    const auto s = DansLeDossier(p);
    const auto liste = s.Liste();
    QCOMPARE(liste.size(), std::size_t{2});
    QCOMPARE(Jeu(s, liste[0].fichier).at("Budget.bgt"), EnOctets(apres));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rst")));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.ddf")));

    // Started again, the program shows the restored files: the entry is gone.
    p.Redemarre();
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes(), 0);
}

void TestProgrammeSauvegardes::restaurerUneSauvegardeDUneVersionAnterieure()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.bnt"), Lignes({"une note"}));
    // A backup made before the categories and the notepad had files, whose ledger and accounts
    // end their lines with LF alone.
    const std::string ancienLedger = "25C1998020000"
                                     "10/02/1998\n25C1998020001Loyer\n25C1998020002vieux\n"
                                     "25C1998020003         100,00\n25C1998020004\n25C1998020005\n";
    const std::string ancienCompte = "Banque\xA0"
                                     "9,00\n";
    QDir(p.dossier.path()).mkdir(QStringLiteral("sauvegardes"));
    const std::string archive =
        Archive({{1998, 2, 10}, {8, 0, 0}}, {{"Budget.cpt", ancienCompte}, {"Budget.bgt", ancienLedger}});
    p.Ecrit(QStringLiteral("sauvegardes/Budget-19980210-080000.vbk"), QByteArray::fromStdString(archive));
    p.Demarre();
    p.appli->SetRelance([] { return false; });
    ChoisitDansLaListe(0);
    p.Action("Restaurer1")->trigger();
    QCOMPARE(
        p.messages.Textes(),
        (QStringList{QStringLiteral("Restaurer la sauvegarde du 10/02/1998 à 08:00:00 (1 écriture) ? Ses "
                                    "fichiers Budget.cpt, Budget.bgt remplaceront ceux du dossier, qui "
                                    "seront gardés dans une nouvelle sauvegarde. Les fichiers Budget.bnt, "
                                    "Budget.pst, absents de cette sauvegarde, seront retirés. Le programme "
                                    "redémarrera ensuite."),
                     QStringLiteral("La sauvegarde est restaurée, mais le programme n'a pas pu redémarrer "
                                    "de lui-même : relancez-le.")}));
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), QByteArray::fromStdString(ancienLedger));
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")), QByteArray::fromStdString(ancienCompte));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.pst")));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.bnt")));
    // The removed files are in the backup of the replaced set.
    const auto s = DansLeDossier(p);
    const auto jeu = Jeu(s, s.Liste()[0].fichier);
    QCOMPARE(jeu.at("Budget.bnt"), EnOctets(Lignes({"une note"})));
    QCOMPARE(jeu.at("Budget.pst"), EnOctets(LesPostes));

    // The old files load as they are; a save writes them the program's way.
    p.Redemarre();
    p.appli->FenetreBudget().Noyau().AllerA(1998, 2);
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().Cellule(2, 0), std::string("vieux"));
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")),
             Lignes({"25C1998020000"
                     "10/02/1998",
                     "25C1998020001Loyer", "25C1998020002vieux", "25C1998020003         100,00",
                     "25C1998020004", "25C1998020005"}));
}

void TestProgrammeSauvegardes::laRestaurationGardeLeDossierVerrouille()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    p.Action("Enregistrer1")->trigger();
    p.horloge.heure.minutes += 1;
    // The restarted copy, started as the program starts itself: a process that holds what it
    // was handed until the test lets it go.
    p.Ecrit(QStringLiteral("en-cours"), "");
    int transmis = -1, drapeaux = -1;
    bool lance = false;
    p.appli->SetRelance([&] {
        const char* v = std::getenv("VARNEL_VERROU");
        transmis = v ? std::atoi(v) : -1;
        drapeaux = transmis >= 0 ? ::fcntl(transmis, F_GETFD) : -1;
        lance = QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("while [ -e en-cours ]; do sleep 0.02; done")});
        return lance;
    });
    ChoisitDansLaListe(0);
    p.Action("Restaurer1")->trigger();
    QTRY_VERIFY(!p.appli->Cadre().isVisible());
    QVERIFY(lance);
    QVERIFY(transmis > 2);
    QCOMPARE(drapeaux & FD_CLOEXEC, 0);
    QCOMPARE(std::getenv("VARNEL_VERROU"), nullptr);
    // This copy let go of its descriptor, the file in place: the started process holds the lock,
    // and no other copy takes the folder until it ends.
    QVERIFY(::fcntl(transmis, F_GETFD) < 0);
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.lck")));
    VerrouDonnees autre;
    QCOMPARE(autre.Prend("Budget.lck"), VerrouDonnees::Etat::AutreExemplaire);
    QVERIFY(QFile::remove(p.dossier.filePath(QStringLiteral("en-cours"))));
    QTRY_COMPARE(autre.Prend("Budget.lck"), VerrouDonnees::Etat::Pris);
    autre.Libere();
}

// The restarted copy takes the lock over as it stands; what the environment names is only a
// descriptor, taken only when it is this folder's lock file: any other is left open and alone,
// and the lock is then taken the ordinary way.
void TestProgrammeSauvegardes::leVerrouTransmisEstReprisTelQuel()
{
    Programme p;
    VerrouDonnees ancien;
    QCOMPARE(ancien.Prend("Budget.lck"), VerrouDonnees::Etat::Pris);
    int copie = -1;
    QVERIFY(ancien.Transmet([&] {
        // What the started copy inherits: the same open file.
        copie = ::fcntl(std::atoi(std::getenv("VARNEL_VERROU")), F_DUPFD_CLOEXEC, 3);
        return true;
    }));
    QVERIFY(copie >= 0);
    VerrouDonnees autre;
    QCOMPARE(autre.Prend("Budget.lck"), VerrouDonnees::Etat::AutreExemplaire);
    ::setenv("VARNEL_VERROU", std::to_string(copie).c_str(), 1);
    VerrouDonnees nouveau;
    QCOMPARE(nouveau.Prend("Budget.lck"), VerrouDonnees::Etat::Pris);
    QCOMPARE(std::getenv("VARNEL_VERROU"), nullptr);
    QCOMPARE(::fcntl(copie, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    QCOMPARE(p.Lit(QStringLiteral("Budget.lck")).split('\n').value(0), QByteArray::number(::getpid()));
    QCOMPARE(autre.Prend("Budget.lck"), VerrouDonnees::Etat::AutreExemplaire);
    nouveau.Libere();
    QVERIFY(::fcntl(copie, F_GETFD) < 0);

    // A start that failed keeps the lock where it was.
    QCOMPARE(ancien.Prend("Budget.lck"), VerrouDonnees::Etat::Pris);
    QVERIFY(!ancien.Transmet([] { return false; }));
    QCOMPARE(autre.Prend("Budget.lck"), VerrouDonnees::Etat::AutreExemplaire);
    ancien.Libere();

    p.Ecrit(QStringLiteral("Budget.bgt"), Avril);
    QFile fichier(p.dossier.filePath(QStringLiteral("Budget.bgt")));
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    for (const std::string& v : {std::to_string(fichier.handle()), std::string("0"), std::string("7abc")}) {
        ::setenv("VARNEL_VERROU", v.c_str(), 1);
        VerrouDonnees v2;
        QCOMPARE(v2.Prend("Budget.lck"), VerrouDonnees::Etat::Pris);
        QVERIFY(::fcntl(fichier.handle(), F_GETFD) >= 0);
        QCOMPARE(std::getenv("VARNEL_VERROU"), nullptr);
    }
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
}

void TestProgrammeSauvegardes::uneNoteDeRestaurationPlanteeNeRetireRien()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.rst"), "VARNEL-RESTAURATION 1\nRetire Budget.bgt\nFIN\n");
    p.Demarre();
    QCOMPARE(
        p.messages.Textes(),
        QStringList{QStringLiteral("Une restauration interrompue n'a pas été terminée : sa note Budget.rst "
                                   "n'est pas d'un format que ce programme écrit. Aucun fichier n'a été "
                                   "retiré (Budget.bgt reste dans le dossier).")});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rst")));
    QCOMPARE(p.appli->FenetreBudget().Noyau().Registre().Lignes().size(), std::size_t{1});
}

void TestProgrammeSauvegardes::reprendreLesModificationsApresUnArret_data()
{
    QTest::addColumn<bool>("reprendre");
    QTest::addRow("reprises") << true;
    QTest::addRow("refusées") << false;
}

void TestProgrammeSauvegardes::reprendreLesModificationsApresUnArret()
{
    QFETCH(bool, reprendre);
    Programme p;
    Prepare(p);
    p.Demarre();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("pain"));
    // Typing never waits for the disk: the file comes a moment after the last change seen.
    Attend(p, 1);
    p.appli->Suivi()->Attend();
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
    Attend(p, SuiviReprise::Delai - 1);
    p.appli->Suivi()->Attend();
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.rec")));
    // A crash: nothing saved.
    p.appli.reset();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), Avril);

    p.messages.reponses = {reprendre};
    p.horloge.heure.minutes += 5;
    p.Redemarre();
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("Des modifications non enregistrées du 15/03/1998 à 10:20:31 ont été "
                                        "retrouvées : les reprendre ? Annuler les garde dans une sauvegarde, "
                                        "que « Restaurer une sauvegarde... » peut reprendre.")});
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
    const QByteArray attendu = reprendre ? Avril + Entree("pain") : Avril;
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), attendu);
    QCOMPARE(p.appli->FenetreBudget().Noyau().MoisAffiche().NbLignes(), reprendre ? 1 : 0);
    // Taken back, the changes went through the save: the files they replaced are a backup;
    // refused, they are one of their own.
    QCOMPARE(DansLeDossier(p).Liste().size(), std::size_t{1});
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), attendu);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
}

// Fills the window directly with wide values, without a program or a folder, and compares each
// column with the width its text needs.
void TestProgrammeSauvegardes::fenetreDeRestaurationLisible()
{
    // Every cell whole on screen, the longest size and date included.
    TRestauration f;
    InfoSauvegarde s;
    s.instant = {{2026, 12, 24}, {21, 35, 12}};
    s.ecritures = 12345678;
    s.derniere = "31/12/2026";
    s.taille = 123456789;
    f.Montre({s, s});
    f.show();
    // Measured once the window is exposed, when its columns have been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* liste = Enfant<QTreeWidget>(f, "liste");
    for (int c = 0; c < liste->columnCount(); ++c) {
        const QString texte = liste->topLevelItem(0)->text(c);
        const int largeur = liste->fontMetrics().horizontalAdvance(texte);
        // The cell's text is given as the failure message, so a column too narrow can be told at
        // once.
        QVERIFY2(liste->columnWidth(c) >= largeur, qPrintable(texte));
    }
    // Sizes count in powers of ten: 123456789 bytes give 123, where units of 1024 would give about
    // 118. The smaller 3,4 keeps a decimal.
    QCOMPARE(liste->topLevelItem(0)->text(3), QStringLiteral("123 Mo"));
    QCOMPARE(TexteTailleLue(850), QStringLiteral("850 o"));
    QCOMPARE(TexteTailleLue(3'400'000), QStringLiteral("3,4 Mo"));
}

// Makes the application object and runs the slots. The class is declared in this source file, so
// its moc output has to be included after it.
QTEST_MAIN(TestProgrammeSauvegardes)
#include "backup_program_test.moc"
