#include "program.h"

#include "app/data_folder.h"
#include "app/data_lock.h"
#include "app/welcome_window.h"
#include "desk/notepad_window.h"
#include "forecast/forecast_table_window.h"
#include "ledger/budget_window.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "reports/annual_summary_window.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/mask_edit.h"

#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <cerrno>
#include <functional>

class TestProgrammeLectureSeule : public QObject
{
    Q_OBJECT
private slots:
    void dossierEnLectureSeule();
    void autreExemplaireOffreLaLectureSeule();
    void dossierVideEnLectureSeule();
    void lectureSeuleAccepteeQuandLeVerrouManque_data();
    void lectureSeuleAccepteeQuandLeVerrouManque();
};

namespace {

// Banque's code is 25C. The transfer is due on the day of the clock.
void Prepare(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0\xA0"
                                                  "1000,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"Loyer", "Salaire"}));
    p.Ecrit(QStringLiteral("Budget.vrt"), Lignes({"Banque\tLoyer\t15/03/1998\tLoyer\t450,00\t"}));
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({
                                              "25C199803000002/03/1998",
                                              "25C1998030001Loyer",
                                              "25C1998030002mars",
                                              "25C1998030003     500,00",
                                              "25C1998030004",
                                              "25C1998030005",
                                              "25C199803001010/03/1998",
                                              "25C1998030011Salaire",
                                              "25C1998030012paie",
                                              "25C1998030013",
                                              "25C1998030014    1500,00",
                                              "25C1998030015",
                                          }));
    p.Ecrit(QStringLiteral("Budget.bnt"), Lignes({"Appeler la banque"}));
}

// Every file of the folder and below it, by its path there, with its bytes.
QMap<QString, QByteArray> Contenu(const Programme& p)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(p.dossier.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString nom = QDir(p.dossier.path()).relativeFilePath(chemin);
        r[nom] = it.fileInfo().isDir() ? QByteArray("<dossier>") : p.Lit(nom);
    }
    return r;
}

// Opens the window through its menu command, acts in it once it shows, then closes it.
void Ouvre(Programme& p, const char* commande, QDialog& fenetre, std::function<void()> faire)
{
    bool vu = false;
    QTimer::singleShot(0, &fenetre, [&] {
        QTRY_VERIFY(fenetre.isVisible());
        vu = true;
        faire();
        fenetre.reject();
    });
    p.Action(commande)->trigger();
    QVERIFY(vu);
}

QStringList Rangees(QAbstractItemModel& m)
{
    QStringList r;
    for (int l = 0; l < m.rowCount(); ++l) {
        QStringList rangee;
        for (int c = 0; c < m.columnCount(); ++c)
            rangee << m.index(l, c).data().toString().trimmed();
        r << rangee.join(QLatin1Char('|'));
    }
    return r;
}

// The status line's mark, checked whole on screen.
void VerifieLigneDEtat(TMainForm& cadre, const QString& raison)
{
    auto* marque = cadre.statusBar()->findChild<QLabel*>(QStringLiteral("lectureSeule"));
    QVERIFY(marque);
    QVERIFY(marque->isVisible());
    QCOMPARE(marque->text(), QStringLiteral("Lecture seule : rien ne peut être enregistré"));
    QCOMPARE(marque->toolTip(), raison);
    QVERIFY2(marque->contentsRect().width() >= marque->fontMetrics().horizontalAdvance(marque->text()),
             qPrintable(QString::number(marque->contentsRect().width())));
    auto* heure = cadre.statusBar()->findChild<QLabel*>(QStringLiteral("heure"));
    QVERIFY(heure->isVisible());
    QVERIFY(!marque->geometry().intersects(heure->geometry()));
}

const QString RefusDossier =
    QStringLiteral("Le dossier des données est en lecture seule : rien ne peut y être enregistré.");
const QString Echus = QStringLiteral(
    "Des virements automatiques ou débits différés sont échus : ils ne sont pas passés, les données étant "
    "en lecture seule.");
const QString RefusOccupe = QStringLiteral("Ces données sont ouvertes par un autre exemplaire du programme : "
                                           "elles sont ici en lecture seule, rien ne peut être enregistré.");

} // namespace

// A folder on a read-only disk: every table shown, every report opens, every change refused
// with its reason, and the folder left byte for byte as it was, its leftovers included.
void TestProgrammeLectureSeule::dossierEnLectureSeule()
{
    Programme p;
    Prepare(p);
    p.Ecrit(QStringLiteral("Budget.rec"), "VARNEL-REPRISE laissé par un arrêt brutal\r\n");
    const auto avant = Contenu(p);
    VerrouDonnees::PanneOuverture(EROFS);
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    TMainForm& cadre = p.appli->Cadre();
    QCOMPARE(p.messages.Textes(),
             QStringList({QStringLiteral("Des modifications non enregistrées ont été retrouvées : elles ne "
                                         "peuvent pas être reprises en lecture seule et restent gardées dans "
                                         "le fichier Budget.rec pour un démarrage qui pourra enregistrer."),
                          Echus}));
    p.messages.recus.clear();
    QCOMPARE(cadre.windowTitle(), QStringLiteral("Varnel Budget (lecture seule)"));
    VerifieLigneDEtat(cadre, RefusDossier);

    // The ledger shows the file's entries, and the transfer due is not among them.
    TBudget& budget = p.appli->FenetreBudget();
    QTRY_VERIFY(budget.isVisible());
    auto* grille = Enfant<QTableView>(budget, "grilleMois");
    const QStringList rangees = Rangees(*grille->model());
    QCOMPARE(rangees.filter(QStringLiteral("mars")).size(), 1);
    QCOMPARE(rangees.filter(QStringLiteral("paie")).size(), 1);
    QCOMPARE(rangees.filter(QStringLiteral("450,00")).size(), 0);

    // Typing an entry: the entry line takes nothing and says why to a pointer on it.
    auto* date = Enfant<MaskEdit>(budget, "date");
    QVERIFY(!date->isEnabled());
    QCOMPARE(date->toolTip(), RefusDossier);
    QCOMPARE(Enfant<QWidget>(budget, "depense")->toolTip(), RefusDossier);
    TapeEcriture(budget, QStringLiteral("courses"));
    QCOMPARE(Rangees(*grille->model()), rangees);
    QVERIFY(!p.appli->Donnees().Modifie());

    // A report works.
    auto& bilan = p.appli->FenetreBilan();
    Ouvre(p, "Bilan1", bilan, [&] {
        const QStringList lignes = Rangees(*Enfant<QTableView>(bilan, "grilleRapport")->model());
        QVERIFY2(!lignes.filter(QStringLiteral("Loyer|500,00")).isEmpty(), qPrintable(lignes.join(u'\n')));
        QVERIFY2(!lignes.filter(QStringLiteral("Salaire|")).isEmpty(), qPrintable(lignes.join(u'\n')));
    });

    // The windows that change a table show it without a way to change it.
    auto& comptes = p.appli->FenetreComptes();
    QCOMPARE(comptes.windowTitle(), QStringLiteral("Gestion des comptes (lecture seule)"));
    QVERIFY(!Enfant<QPushButton>(comptes, "boutonAjouter")->isEnabled());
    QVERIFY(!Enfant<QPushButton>(comptes, "boutonSupprimer")->isEnabled());
    auto& notes = p.appli->FenetreBlocNotes();
    auto* texte = Enfant<QPlainTextEdit>(notes, "texteNotes");
    QCOMPARE(texte->toPlainText(), QStringLiteral("Appeler la banque"));
    QVERIFY(texte->isReadOnly());
    QCOMPARE(notes.windowTitle(), QStringLiteral("Bloc-notes (lecture seule)"));
    // So do the other windows that change a table.
    QVERIFY(p.appli->FenetrePostes().windowTitle().endsWith(QStringLiteral(" (lecture seule)")));
    QVERIFY(p.appli->FenetreVirements().windowTitle().endsWith(QStringLiteral(" (lecture seule)")));
    QVERIFY(p.appli->FenetreDebitsDifferes().windowTitle().endsWith(QStringLiteral(" (lecture seule)")));
    QVERIFY(p.appli->FenetreTableauPrevisionnel().windowTitle().endsWith(QStringLiteral(" (lecture seule)")));

    // Each command that would write says why it cannot, and does nothing.
    for (const char* commande : {"Enregistrer1", "Importer1", "Restaurer1"}) {
        p.Action(commande)->trigger();
        QCOMPARE(p.messages.Textes(), QStringList{RefusDossier});
        QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Information);
        p.messages.recus.clear();
    }
    // The tick that would write the recovery file passes.
    QTest::qWait(1200);

    // Nothing was changed: Quitter asks nothing and writes nothing.
    p.Quitte();
    QVERIFY(!cadre.isVisible());
    QVERIFY(p.messages.recus.isEmpty());
    QCOMPARE(Contenu(p), avant);
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.lck")));
    QVERIFY(!QFileInfo::exists(p.dossier.filePath(QStringLiteral("sauvegardes"))));
}

// A second copy on a folder the first one holds: offered read-only, it shows the files as they
// are and leaves the first copy's lock and recovery file alone.
void TestProgrammeLectureSeule::autreExemplaireOffreLaLectureSeule()
{
    Programme p;
    Prepare(p);
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    p.messages.recus.clear();
    TapeEcriture(p.appli->FenetreBudget(), QStringLiteral("courses"));
    QVERIFY(p.appli->Donnees().Modifie());
    // The first copy's unsaved work, as its recovery would have written it.
    p.Ecrit(QStringLiteral("Budget.rec"), "VARNEL-REPRISE du premier exemplaire\r\n");
    const auto avant = Contenu(p);
    QVERIFY(avant.contains(QStringLiteral("Budget.lck")));

    MessagesScriptes messages;
    HorlogeFixe horloge;
    {
        Appli second(messages, horloge);
        QVERIFY(second.Demarre());
        QTRY_VERIFY(second.Cadre().isVisible());
        // The question alone: the postings due and the recovery file are the first copy's.
        QCOMPARE(messages.recus.size(), 1);
        QCOMPARE(messages.recus[0].sorte, MessagesScriptes::Choix);
        QCOMPARE(messages.recus[0].texte,
                 QStringLiteral("Les données de ce dossier sont déjà ouvertes par un autre exemplaire du "
                                "programme. Ouvrir les données en lecture seule, sans rien pouvoir y "
                                "enregistrer ?"));
        QCOMPARE(messages.boutonsVus.last(),
                 (QStringList{QStringLiteral("Ouvrir en lecture seule"), QStringLiteral("Quitter")}));
        messages.recus.clear();
        QCOMPARE(second.Cadre().windowTitle(), QStringLiteral("Varnel Budget (lecture seule)"));
        VerifieLigneDEtat(second.Cadre(), RefusOccupe);
        // The files as saved: the first copy's unsaved entry is not there.
        const QStringList rangees =
            Rangees(*Enfant<QTableView>(second.FenetreBudget(), "grilleMois")->model());
        QCOMPARE(rangees.filter(QStringLiteral("mars")).size(), 1);
        QCOMPARE(rangees.filter(QStringLiteral("courses")).size(), 0);

        second.Cadre().Action(Commande::Enregistrer)->trigger();
        QCOMPARE(messages.Textes(), QStringList{RefusOccupe});
        messages.recus.clear();
        second.Cadre().Action(Commande::Quitter)->trigger();
        QVERIFY(!second.Cadre().isVisible());
        QVERIFY(messages.recus.isEmpty());
    }
    QCOMPARE(Contenu(p), avant);

    // The first copy goes on and saves what it typed.
    p.Quitte();
    QVERIFY(!p.appli->Cadre().isVisible());
    QVERIFY(p.Lit(QStringLiteral("Budget.bgt")).contains("courses"));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.lck")));
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.rec")));
}

// An empty read-only folder (a blank disk): no welcome, whose every step would create data, but
// the ledger and its notice; and still nothing written.
void TestProgrammeLectureSeule::dossierVideEnLectureSeule()
{
    Programme p;
    VerrouDonnees::PanneOuverture(EROFS);
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    QVERIFY(p.messages.recus.isEmpty());
    QVERIFY(!p.appli->Cadre().findChild<TAccueil*>());
    QTRY_VERIFY(p.appli->FenetreBudget().isVisible());
    QCOMPARE(p.appli->Cadre().windowTitle(), QStringLiteral("Varnel Budget (lecture seule)"));
    p.Quitte();
    QVERIFY(!p.appli->Cadre().isVisible());
    QVERIFY(p.messages.recus.isEmpty());
    QVERIFY(Contenu(p).isEmpty());
}

void TestProgrammeLectureSeule::lectureSeuleAccepteeQuandLeVerrouManque_data()
{
    QTest::addColumn<bool>("dossier"); // Budget.lck is a folder; otherwise the disk is full
    QTest::addColumn<QString>("question");
    QTest::addRow("a full disk") << false << QStringLiteral("est plein");
    QTest::addRow("a lock that is a folder") << true << QStringLiteral("n'est pas un fichier ordinaire");
}

// The lock cannot be made: offered read-only and accepted, the run is the same as on a
// read-only folder, what bears the lock's name left as it is.
void TestProgrammeLectureSeule::lectureSeuleAccepteeQuandLeVerrouManque()
{
    QFETCH(bool, dossier);
    QFETCH(QString, question);
    Programme p;
    Prepare(p);
    if (dossier)
        QVERIFY(QDir(p.dossier.path()).mkdir(QStringLiteral("Budget.lck")));
    else
        VerrouDonnees::PanneOuverture(ENOSPC);
    const auto avant = Contenu(p);
    p.Demarre();
    QTRY_VERIFY(p.appli->Cadre().isVisible());
    QCOMPARE(p.messages.recus.size(), 2);
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Choix);
    QVERIFY2(p.messages.recus[0].texte.contains(question), qPrintable(p.messages.recus[0].texte));
    QCOMPARE(p.messages.recus[1].texte, Echus);
    p.messages.recus.clear();
    const QString refus =
        QStringLiteral("Les données sont ouvertes en lecture seule : rien ne peut être enregistré.");
    VerifieLigneDEtat(p.appli->Cadre(), refus);
    p.Action("Enregistrer1")->trigger();
    QCOMPARE(p.messages.Textes(), QStringList{refus});
    p.messages.recus.clear();
    p.Quitte();
    QVERIFY(!p.appli->Cadre().isVisible());
    QVERIFY(p.messages.recus.isEmpty());
    QCOMPARE(Contenu(p), avant);
}

QTEST_MAIN(TestProgrammeLectureSeule)
#include "read_only_program_test.moc"
