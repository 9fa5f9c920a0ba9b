/*
 * Opens the calendar twice from its menu action, with the clock fixed, and checks the months it
 * shows. The window is modal, so the keys that work it are queued before the action is triggered
 * and run inside the window's own event loop.
 */
#include "program.h"

#include "desk/calendar_window.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>

class TestProgrammeCalendrier : public QObject
{
    Q_OBJECT
private slots:
    void ouvertDuMenuSurLeMoisDeLHorloge();
};

void TestProgrammeCalendrier::ouvertDuMenuSurLeMoisDeLHorloge()
{
    Programme p;
    // February has no 31st, so paging forward must shorten the day: 31/01 becomes 28/02, then
    // 28/03 on the second opening.
    p.horloge.date = {1999, 1, 31};
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    auto& calendrier = p.appli->FenetreCalendrier();
    auto* titre = calendrier.findChild<QLabel*>(QStringLiteral("titre"));
    auto* grille = calendrier.findChild<QTableWidget*>(QStringLiteral("grilleJours"));
    QVERIFY(p.Action("Calendrier1")->isEnabled());

    QStringList vus;
    // Notes the title before and after one Page Down, then closes the window so that trigger can
    // return.
    const auto pageSuivanteEtEchap = [&] {
        QTRY_VERIFY(calendrier.isVisible());
        vus << titre->text();
        QTest::keyClick(grille, Qt::Key_PageDown);
        vus << titre->text();
        QTest::keyClick(grille, Qt::Key_Escape);
    };
    QTimer::singleShot(0, &calendrier, pageSuivanteEtEchap);
    p.Action("Calendrier1")->trigger();
    QVERIFY(!calendrier.isVisible());
    // Opened again, it shows the month last viewed.
    QTimer::singleShot(0, &calendrier, pageSuivanteEtEchap);
    p.Action("Calendrier1")->trigger();
    QCOMPARE(vus, (QStringList{QStringLiteral("Janvier  1999"), QStringLiteral("Février  1999"),
                               QStringLiteral("Février  1999"), QStringLiteral("Mars  1999")}));
    // The day shortened to the 28th stays the 28th.
    QCOMPARE(calendrier.DateCourante().jour, 28);
    QVERIFY(p.messages.recus.isEmpty());
}

QTEST_MAIN(TestProgrammeCalendrier)
#include "calendar_program_test.moc"
