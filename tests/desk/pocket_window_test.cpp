#include "app/program.h"
#include "desk/pocket_window.h"
#include "support/scripted.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

class TestPocket : public QObject
{
    Q_OBJECT

    std::unique_ptr<MessagesScriptes> messages;
    std::unique_ptr<TPocket> pocket;

    template <class T> static T* Controle(QWidget* fenetre, const char* nom)
    {
        auto* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    static QString Affichage(QWidget* fenetre) { return Controle<QLabel>(fenetre, "affichage")->text(); }
    void Clique(const char* bouton)
    {
        QTest::mouseClick(Controle<QPushButton>(pocket.get(), bouton), Qt::LeftButton);
    }
    // Keys go where the user's keys go: to the widget that has the focus.
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // The focus of a window opened modally by the frame, once it is active.
    static QWidget* FocusDe(QWidget& fenetre)
    {
        if (!QTest::qWaitForWindowActive(&fenetre))
            qFatal("the window did not become active");
        return QApplication::focusWidget();
    }

    void Ouvre()
    {
        pocket->FormActivate();
        pocket->show();
        QVERIFY(QTest::qWaitForWindowActive(pocket.get()));
        QCOMPARE(Focus(), Controle<QPushButton>(pocket.get(), "boutonEgal"));
    }

private slots:
    void init()
    {
        messages = std::make_unique<MessagesScriptes>();
        pocket = std::make_unique<TPocket>(*messages);
    }
    void cleanup() { pocket.reset(); }

    void touches_data()
    {
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("affichage");
        QTest::addColumn<QStringList>("erreurs");
        QTest::addRow("chaine") << QStringLiteral("12+5=*2=") << QStringLiteral("34") << QStringList();
        QTest::addRow("point decimal")
            << QStringLiteral("0.1+0,2=") << QStringLiteral("0,3") << QStringList();
        // Decimal, as typed: no binary noise on the display.
        QTest::addRow("decimal") << QStringLiteral("100,1-100=") << QStringLiteral("0,1") << QStringList();
        QTest::addRow("somme nulle") << QStringLiteral("0,1+0,2-0,3=") << QStringLiteral("0")
                                     << QStringList();
        QTest::addRow("seize chiffres")
            << QStringLiteral("9999999999999999-9999999999999998=") << QStringLiteral("1") << QStringList();
        QTest::addRow("virgule d'abord") << QStringLiteral(",5+1=") << QStringLiteral("1,5") << QStringList();
        QTest::addRow("c efface") << QStringLiteral("12+5c3=") << QStringLiteral("3") << QStringList();
        QTest::addRow("C efface") << QStringLiteral("12+5C") << QString() << QStringList();
        QTest::addRow("inverse") << QStringLiteral("4x") << QStringLiteral("0,25") << QStringList();
        QTest::addRow("racine") << QStringLiteral("2+9S=") << QStringLiteral("5") << QStringList();
        QTest::addRow("lettres ignorees") << QStringLiteral("1a2b") << QStringLiteral("12") << QStringList();
        QTest::addRow("division par zero") << QStringLiteral("1/0=") << QStringLiteral("0")
                                           << QStringList{QStringLiteral("Division par zéro")};
        QTest::addRow("racine negative")
            << QStringLiteral("5-9=s") << QStringLiteral("-4")
            << QStringList{QStringLiteral("Opération en virgule flottante incorrecte")};
    }
    void touches()
    {
        QFETCH(QString, touches);
        QFETCH(QString, affichage);
        QFETCH(QStringList, erreurs);
        Ouvre();
        QCOMPARE(Affichage(pocket.get()), QString());
        QTest::keyClicks(Focus(), touches);
        QCOMPARE(Affichage(pocket.get()), affichage);
        QCOMPARE(messages->Textes(), erreurs);
        QVERIFY(pocket->isVisible());
    }

    void entreeApresDesClics()
    {
        Ouvre();
        Clique("chiffre1");
        Clique("boutonPlus");
        Clique("chiffre2");
        QCOMPARE(Affichage(pocket.get()), QStringLiteral("2"));
        // The buttons take no focus from a click: Enter is still "=".
        QCOMPARE(Focus(), Controle<QPushButton>(pocket.get(), "boutonEgal"));
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Affichage(pocket.get()), QStringLiteral("3"));
        Clique("boutonFois");
        Clique("chiffre4");
        QTest::keyClick(Focus(), Qt::Key_Enter);
        QCOMPARE(Affichage(pocket.get()), QStringLiteral("12"));
        Clique("boutonRacine");
        Clique("boutonInverse");
        QCOMPARE(Affichage(pocket.get()), QStringLiteral("0,28867513459481"));
        Clique("boutonEfface");
        QCOMPARE(Affichage(pocket.get()), QString());
        // The "C" key, like its button, gives the focus back to "=".
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QVERIFY(Focus() != Controle<QPushButton>(pocket.get(), "boutonEgal"));
        QTest::keyClicks(Focus(), QStringLiteral("6+1c2+3"));
        QCOMPARE(Focus(), Controle<QPushButton>(pocket.get(), "boutonEgal"));
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Affichage(pocket.get()), QStringLiteral("5"));
        Clique("boutonFermer");
        QVERIFY(!pocket->isVisible());
    }

    void echapFerme()
    {
        Ouvre();
        QTest::keyClicks(Focus(), QStringLiteral("7"));
        QTest::keyClick(Focus(), Qt::Key_Escape);
        QVERIFY(!pocket->isVisible());
    }

    // Each opening from the frame starts a new calculation; an error box does not.
    void chaqueOuvertureDuCadre()
    {
        Programme p;
        p.Demarre();
        auto& fenetre = p.appli->FenetreCalculatrice();
        QVERIFY(p.Action("Calculatrice1")->isEnabled());
        QStringList vus;
        auto tape = [&](const QString& touches) {
            QTimer::singleShot(0, &fenetre, [&, touches] {
                vus << fenetre.windowTitle() << Affichage(&fenetre);
                QTest::keyClicks(FocusDe(fenetre), touches);
                vus << Affichage(&fenetre);
                fenetre.reject();
            });
            p.Action("Calculatrice1")->trigger();
        };
        tape(QStringLiteral("1/0=+"));
        tape(QStringLiteral("5="));
        QCOMPARE(vus, (QStringList{QStringLiteral("Calculatrice"), QString(), QStringLiteral("0"),
                                   QStringLiteral("Calculatrice"), QString(), QStringLiteral("5")}));
        QCOMPARE(p.messages.Textes(),
                 (QStringList{QStringLiteral("Division par zéro"), QStringLiteral("Division par zéro")}));
        QCOMPARE(fenetre.size(), QSize(342, 219));
    }
};

QTEST_MAIN(TestPocket)
#include "pocket_window_test.moc"
