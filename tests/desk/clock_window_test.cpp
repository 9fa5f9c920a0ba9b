#include "app/program.h"
#include "desk/clock_window.h"
#include "support/scripted.h"
#include "ui/spin_button.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

class TestHorloge : public QObject
{
    Q_OBJECT

    template <class T> static T* Controle(QWidget* fenetre, const char* nom)
    {
        auto* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    static QString Heure(QWidget* f) { return Controle<QLabel>(f, "heure")->text(); }
    static QString Date(QWidget* f) { return Controle<QLabel>(f, "date")->text(); }
    static void Clique(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Runs inside the modal loop; the window is closed after it whatever it found.
    void VerifieTic(Programme& p, QWidget& fenetre)
    {
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Horloge"));
        QCOMPARE(Heure(&fenetre), QStringLiteral("10:20:30"));
        QCOMPARE(Date(&fenetre), QStringLiteral("15/03/1998"));
        p.horloge.heure = {10, 20, 31};
        QTRY_COMPARE_WITH_TIMEOUT(Heure(&fenetre), QStringLiteral("10:20:31"), 5000);
    }

private slots:
    // The display ticks from the first opening, with nothing pressed.
    void ticADeLaPremiereOuverture()
    {
        Programme p;
        p.Demarre();
        auto& fenetre = p.appli->FenetreHorloge();
        QVERIFY(p.Action("Horloge1")->isEnabled());
        bool vu = false;
        QTimer::singleShot(0, &fenetre, [&] {
            vu = fenetre.isVisible();
            VerifieTic(p, fenetre);
            QTest::keyClick(&fenetre, Qt::Key_Escape);
        });
        p.Action("Horloge1")->trigger();
        QVERIFY(vu);
        QVERIFY(!fenetre.isVisible());
    }

    // "Set" stops the refresh so that the arrows can step a figure; "Set" again shows the real
    // time at once and ticks again. An opening shows the real time and date.
    void reglageEtOuverture()
    {
        MessagesScriptes messages;
        HorlogeFixe horloge;
        THorloge fenetre(horloge, messages);
        fenetre.FormActivate();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        auto* fleches = Controle<SpinButton>(&fenetre, "fleches");
        auto* set = Controle<QPushButton>(&fenetre, "boutonReglage");
        auto* timer = Controle<QTimer>(&fenetre, "minuterie");

        // No figure chosen: the arrows do nothing.
        Clique(fleches->Haut());
        QCOMPARE(Heure(&fenetre), QStringLiteral("10:20:30"));

        Clique(set);
        QVERIFY(!timer->isActive());
        Clique(Controle<QRadioButton>(&fenetre, "figureHeure"));
        Clique(fleches->Haut());
        QCOMPARE(Heure(&fenetre), QStringLiteral("11:20:30"));
        Clique(Controle<QRadioButton>(&fenetre, "figureAnnee"));
        Clique(fleches->Bas());
        QCOMPARE(Date(&fenetre), QStringLiteral("15/03/1997"));
        horloge.heure = {10, 20, 31};
        QTest::qWait(1500);
        QCOMPARE(Heure(&fenetre), QStringLiteral("11:20:30"));

        // Reopened with the refresh still off: the real figures, which then stay.
        fenetre.FormActivate();
        QCOMPARE(Heure(&fenetre), QStringLiteral("10:20:31"));
        QCOMPARE(Date(&fenetre), QStringLiteral("15/03/1998"));
        Clique(fleches->Bas());
        QCOMPARE(Date(&fenetre), QStringLiteral("15/03/1997"));

        horloge.heure = {10, 20, 32};
        Clique(set);
        QVERIFY(timer->isActive());
        QCOMPARE(Heure(&fenetre), QStringLiteral("10:20:32"));
        QCOMPARE(Date(&fenetre), QStringLiteral("15/03/1998"));
        horloge.heure = {10, 20, 33};
        QTRY_COMPARE_WITH_TIMEOUT(Heure(&fenetre), QStringLiteral("10:20:33"), 5000);
        QVERIFY(messages.recus.isEmpty());

        Clique(Controle<QPushButton>(&fenetre, "boutonFermer"));
        QVERIFY(!fenetre.isVisible());
    }
};

QTEST_MAIN(TestHorloge)
#include "clock_window_test.moc"
