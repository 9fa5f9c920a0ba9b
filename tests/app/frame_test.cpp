#include "program.h"

#include "app/about_dialog.h"
#include "ledger/budget_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

class TestCadre : public QObject
{
    Q_OBJECT
private slots:
    void menus_data();
    void menus();
    void boutonsEtBulles();
    void selecteurRefuseLesTouches();
    void regleDeRedimensionnement();
    void pointageDeuxFois();
    void aProposSOuvreEtSeFerme();
    void horlogeDansLaLigneDEtat();
};

void TestCadre::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<QString>("actifs");
    // One letter per item: a = enabled, i = disabled, - = separator.
    QTest::addRow("Fichier") << QStringLiteral("&Fichier")
                             << QStringList{QStringLiteral("&Comptes"),
                                            QStringLiteral("&Postes"),
                                            QString(),
                                            QStringLiteral("&Importer un relevé..."),
                                            QString(),
                                            QStringLiteral("&Virements automatiques"),
                                            QStringLiteral("&Débits différés"),
                                            QString(),
                                            QStringLiteral("&Enregistrer"),
                                            QStringLiteral("&Restaurer une sauvegarde..."),
                                            QString(),
                                            QStringLiteral("&Quitter")}
                             << QStringLiteral("aa-a-aa-aa-a");
    QTest::addRow("Edition") << QStringLiteral("&Edition")
                             << QStringList{QStringLiteral("&Copier"), QStringLiteral("C&oller"), QString(),
                                            QStringLiteral("&Rechercher")}
                             << QStringLiteral("aa-a");
    QTest::addRow("Budget") << QStringLiteral("&Budget")
                            << QStringList{QStringLiteral("&Saisie"),
                                           QString(),
                                           QStringLiteral("S&oldes des comptes"),
                                           QStringLiteral("&Répartition par postes"),
                                           QStringLiteral("&Bilan annuel"),
                                           QStringLiteral("É&volution des soldes"),
                                           QStringLiteral("&Pointage"),
                                           QString(),
                                           QStringLiteral("&Tableau prévisionnel"),
                                           QStringLiteral("&Etat des prévisons")}
                            << QStringLiteral("a-aaaaa-aa");
    QTest::addRow("Outils") << QStringLiteral("&Outils")
                            << QStringList{QStringLiteral("&Emprunts"), QStringLiteral("&Placements"),
                                           QString(), QStringLiteral("&Bloc-notes")}
                            << QStringLiteral("aa-a");
    QTest::addRow("Utilitaires") << QStringLiteral("&Utilitaires")
                                 << QStringList{QStringLiteral("&Calendrier"),
                                                QStringLiteral("C&alculatrice"), QStringLiteral("&Horloge"),
                                                QStringLiteral("&Euro conversion")}
                                 << QStringLiteral("aaaa");
    QTest::addRow("Aide") << QStringLiteral("&Aide")
                          << QStringList{QStringLiteral("&Sommaire"), QStringLiteral("&A propos...")}
                          << QStringLiteral("aa");
}

void TestCadre::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, articles);
    QFETCH(QString, actifs);
    Programme p;
    p.Demarre();
    QMenu* trouve = nullptr;
    for (QAction* a : p.appli->Principale().menuBar()->actions())
        if (a->text() == menu)
            trouve = a->menu();
    QVERIFY(trouve);
    const auto actions = trouve->actions();
    QCOMPARE(actions.size(), articles.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->isSeparator(), actifs[i] == QLatin1Char('-'));
        if (actions[i]->isSeparator())
            continue;
        QCOMPARE(actions[i]->text(), articles[i]);
        QCOMPARE(actions[i]->isEnabled(), actifs[i] == QLatin1Char('a'));
    }
}

void TestCadre::boutonsEtBulles()
{
    Programme p;
    p.Demarre();
    auto& cadre = p.appli->Principale();
    const struct
    {
        const char* nom;
        int gauche;
        const char16_t* bulle;
    } boutons[] = {{"SpeedButton2", 12, u"Comptes"},
                   {"SpeedButton3", 36, u"Postes"},
                   {"SpeedButton7", 68, u"Copier"},
                   {"SpeedButton8", 92, u"Coller"},
                   {"SpeedButton9", 116, u"Rechercher"},
                   {"SpeedButton1", 148, u"Saisie"},
                   {"SpeedButton5", 172, u"Répartition par postes"},
                   {"SpeedButton4", 196, u"Soldes"},
                   {"SpeedButton6", 220, u"Bilan annuel"},
                   {"SpeedButtonImport", 252, u"Importer un relevé"}};
    for (const auto& b : boutons) {
        auto* bouton = cadre.findChild<QToolButton*>(QString::fromLatin1(b.nom));
        QVERIFY2(bouton, b.nom);
        QCOMPARE(bouton->x(), b.gauche);
        QCOMPARE(bouton->toolTip(), QString::fromUtf16(b.bulle));
        QVERIFY(!bouton->icon().isNull());
    }
    // A hint reaches the status line when the pointer rests on its control.
    auto* comptes = cadre.findChild<QToolButton*>(QStringLiteral("SpeedButton2"));
    QStatusTipEvent survol(comptes->statusTip());
    QApplication::sendEvent(comptes, &survol);
    QCOMPARE(cadre.statusBar()->currentMessage(), QStringLiteral("Comptes"));
    p.Action("Quitter1")->showStatusText(&cadre);
    QCOMPARE(cadre.statusBar()->currentMessage(), QStringLiteral("Quitter l'application"));
    QCOMPARE(p.Action("Quitter1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    QCOMPARE(p.Action("Importer1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QCOMPARE(p.Action("Saisie1")->statusTip(), QStringLiteral("Saisir une opération"));
}

void TestCadre::selecteurRefuseLesTouches()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00",
                                                  "Caisse\xA0"
                                                  "2,00"}));
    p.Demarre();
    auto* selecteur = p.Barre()->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(selecteur->count(), 2);
    selecteur->setFocus();
    QTest::keyClicks(selecteur, QStringLiteral("zz"));
    QTest::keyClick(selecteur, Qt::Key_Backspace);
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(p.appli->Principale().CompteCourant(), std::string("Banque"));

    // Nor does any paste reach it.
    QApplication::clipboard()->setText(QStringLiteral("Caisse"));
    QLineEdit* edition = selecteur->lineEdit();
    QTest::keyClick(edition, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edition, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(edition, Qt::MiddleButton, {}, edition->rect().center());
    QVERIFY(edition->isReadOnly() && !edition->acceptDrops());
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(p.appli->Principale().CompteCourant(), std::string("Banque"));
}

void TestCadre::regleDeRedimensionnement()
{
    Programme p;
    p.Demarre();
    auto& cadre = p.appli->Principale();
    cadre.showNormal();
    cadre.resize(600, 480);
    QTRY_COMPARE(cadre.width(), 600);
    QCOMPARE(p.Barre()->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->x(), 420);
    QCOMPARE(p.Barre()->findChild<QLabel*>(QStringLiteral("Label1"))->x(), 340);
}

void TestCadre::pointageDeuxFois()
{
    Programme p;
    p.Demarre();
    QAction* pointage = p.Action("Pointage1");
    auto* grille = p.appli->Budget().findChild<QTableView*>(QStringLiteral("StringGrid1"));
    QVERIFY(!pointage->isChecked());
    pointage->trigger();
    QVERIFY(pointage->isChecked());
    QVERIFY(p.appli->Budget().Core().Month().Pointage());
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectItems);
    pointage->trigger();
    QVERIFY(!pointage->isChecked());
    QVERIFY(!p.appli->Budget().Core().Month().Pointage());
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestCadre::aProposSOuvreEtSeFerme()
{
    Programme p;
    p.Demarre();
    bool vu = false;
    QTimer::singleShot(0, &p.appli->APropos(), [&] {
        auto& boite = p.appli->APropos();
        vu = boite.isVisible() && boite.windowTitle() == QStringLiteral("A propos de Tessaro");
        QTest::keyClick(&boite, Qt::Key_Escape);
    });
    p.Action("APropos1")->trigger();
    QVERIFY(vu);
    QVERIFY(!p.appli->APropos().isVisible());
}

void TestCadre::horlogeDansLaLigneDEtat()
{
    Programme p;
    p.Demarre();
    auto* horloge = p.appli->Principale().statusBar()->findChild<QLabel*>(QStringLiteral("Panel1"));
    QCOMPARE(horloge->text(), QStringLiteral("10:20:30"));
    p.horloge.heure = {10, 20, 31};
    QTRY_COMPARE_WITH_TIMEOUT(horloge->text(), QStringLiteral("10:20:31"), 5000);
}

QTEST_MAIN(TestCadre)
#include "frame_test.moc"
