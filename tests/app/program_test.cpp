#include "program.h"

#include "ledger/budget_window.h"
#include "tables/accounts_window.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>

class TestProgramme : public QObject
{
    Q_OBJECT
private slots:
    void premierLancementEcritLeLedgerEtLesDebitsDifferesVides();
    void fichierPrepareRelitEtRecritALIdentique();
    void sauvegardeImpossibleGardeLeProgrammeOuvert();
    void fermetureSansQuitterDemandeQuandModifie();
    void fichierIllisibleNEstPasEcrase();
    void premierCompteImpossibleNonAffiche();
};

void TestProgramme::premierLancementEcritLeLedgerEtLesDebitsDifferesVides()
{
    Programme p;
    p.Demarre();
    auto& cadre = p.appli->Cadre();
    QVERIFY(cadre.isVisible());
    QCOMPARE(cadre.windowTitle(), QStringLiteral("Varnel Budget"));
    QVERIFY(cadre.isMaximized());
    auto* titre = p.appli->FenetreBudget().findChild<QLabel*>(QStringLiteral("titre"));
    QCOMPARE(titre->text(), QStringLiteral(" - Mars 1998"));
    auto* grille = p.appli->FenetreBudget().findChild<QTableView*>(QStringLiteral("grilleMois"));
    QCOMPARE(grille->model()->rowCount(), 128);
    QCOMPARE(grille->model()->columnCount(), 6);

    p.Quitte();
    QVERIFY(!cadre.isVisible());
    // The deferred-debit list has lost its blank record to the load check, no change of the
    // user's: no file is made for it. The ledger is written in any case.
    QCOMPARE(p.Fichiers(), (QStringList{QStringLiteral("Budget.bgt"), QStringLiteral("Budget.sce")}));
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), QByteArray(" \r\n"));
    QVERIFY(p.messages.recus.isEmpty());
}

void TestProgramme::fichierPrepareRelitEtRecritALIdentique()
{
    Programme p;
    const QByteArray gardees = Lignes({"25C1998030000"
                                       "05/03/1998",
                                       "25C1998030001"
                                       "Loyer",
                                       "25C1998030002"
                                       "mars \xE9t\xE9",
                                       "25C1998030003"
                                       "         500,00",
                                       "25C1998030004",
                                       "25C1998030005"
                                       "\xD7",
                                       "1234567890"});
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                                  "1000,00"}));
    // Short lines dropped, every kind of line end, a last line without one.
    QByteArray fichier = "court\r\n" + gardees;
    fichier.replace(fichier.indexOf("\r\n", 10), 2, "\n");
    fichier.insert(fichier.indexOf("25C1998030004"), " \r");
    fichier.chop(2);
    p.Ecrit(QStringLiteral("Budget.bgt"), fichier);
    p.Demarre();
    auto* grille = p.appli->FenetreBudget().findChild<QTableView*>(QStringLiteral("grilleMois"));
    QCOMPARE(grille->model()->index(0, 2).data().toString(), QStringLiteral("mars été"));
    QCOMPARE(grille->model()->index(0, 5).data().toString(), QStringLiteral("×"));
    QCOMPARE(p.appli->FenetreBudget().findChild<QLabel*>(QStringLiteral("titre"))->text(),
             QStringLiteral("Banque - Mars 1998"));

    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), gardees);
}

void TestProgramme::sauvegardeImpossibleGardeLeProgrammeOuvert()
{
    Programme p;
    p.Demarre();
    // The data folder disappears under the program: nothing can be created in it.
    QVERIFY(p.dossier.remove());
    p.Quitte();
    // The first file to write is the ledger.
    QCOMPARE(
        p.messages.Textes(),
        QStringList{QStringLiteral("Ne peut créer le fichier Budget.bgt : fichier ou dossier introuvable")});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    QVERIFY(p.appli->Cadre().isVisible());
}

void TestProgramme::fermetureSansQuitterDemandeQuandModifie()
{
    {
        Programme p;
        p.Demarre();
        QVERIFY(p.appli->Cadre().close()); // nothing changed: no question
        QVERIFY(p.messages.recus.isEmpty());
        QVERIFY(p.Fichiers().isEmpty());
    }
    Programme p;
    p.Demarre();
    p.appli->FenetreBudget().Noyau().MoisAffiche().Valide({"05/03/1998", "P", "", "1", ""});
    // Annuler, then Quitter sans enregistrer.
    p.messages.choix = {2, 1};
    QVERIFY(!p.appli->Cadre().close());
    QVERIFY(p.appli->Cadre().isVisible());
    QVERIFY(p.appli->Cadre().close());
    QCOMPARE(p.messages.Textes(),
             QStringList(2, QStringLiteral("Enregistrer les modifications avant de quitter ?")));
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Choix);
    // Enter in that box (the first button) must not end the run without saving.
    QCOMPARE(p.messages.boutonsVus[0].constFirst(), QStringLiteral("Enregistrer"));
    QVERIFY(p.Fichiers().isEmpty());
}

void TestProgramme::fichierIllisibleNEstPasEcrase()
{
    Programme p;
    // A folder where the ledger file should be cannot be read.
    QVERIFY(QDir(p.dossier.path()).mkpath(QStringLiteral("Budget.bgt/x")));
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00"}));
    p.Demarre();
    QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral("Ne peut ouvrir le fichier Budget.bgt")});
    p.appli->FenetreComptes().Table().Ajoute("Caisse", "2,00");
    p.Quitte();
    // The accounts were read, so they are saved; the ledger, which was not, is left alone.
    QVERIFY(p.Lit(QStringLiteral("Budget.cpt")).contains("Caisse"));
    QVERIFY(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.bgt"))).isDir());
    QVERIFY(!p.appli->Cadre().isVisible());
}

void TestProgramme::premierCompteImpossibleNonAffiche()
{
    Programme p;
    // A name whose code needs four digits, written by hand into the file.
    p.Ecrit(QStringLiteral("Budget.cpt"), QByteArray(17, '\xFF') + "\xA0"
                                                                   "1,00\r\n");
    p.Demarre();
    QCOMPARE(p.messages.recus.size(), 1);
    QCOMPARE(p.appli->Cadre().CompteCourant(), std::string());
    QCOMPARE(p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"))->currentText(), QString());
    QCOMPARE(p.appli->FenetreBudget().findChild<QLabel*>(QStringLiteral("titre"))->text(),
             QStringLiteral(" - Mars 1998"));
}

QTEST_MAIN(TestProgramme)
#include "program_test.moc"
