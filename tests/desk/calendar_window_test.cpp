/*
 * Opens the calendar window on a fixed date, drives it with real key and mouse events, and checks
 * the title, the selected day and whether the window is still visible. Controls are looked up by
 * object name, so the names in the window's code are part of what these tests rely on. Each test,
 * and each row of a data table, builds its own window through Ouvre, and cleanup destroys it
 * afterwards.
 */
#include "desk/calendar_window.h"
#include "support/scripted.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

// Lets Qt::Key be stored in a QVariant, which the test table needs for its "touche" column.
Q_DECLARE_METATYPE(Qt::Key)

class TestCalendrier : public QObject
{
    Q_OBJECT

    HorlogeFixe horloge;
    // Declared after the clock it is built with, so it is destroyed before the clock.
    std::unique_ptr<TCalendrier> calendrier;

    template <class T> T* Controle(const char* nom)
    {
        // A missing control stops the whole run with its name, so callers can use the pointer
        // without checking it for null.
        auto* c = calendrier->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    QString Titre() { return Controle<QLabel>("titre")->text(); }
    QTableWidget* Grille() { return Controle<QTableWidget>("grilleJours"); }
    // The day the grid shows selected.
    QString JourChoisi()
    {
        // With no selection, or more than one cell, the count is returned in parentheses, such as
        // "(0)", which matches no day and shows up in the failure message.
        const auto choisis = Grille()->selectedItems();
        return choisis.size() == 1 ? choisis.front()->text() : QStringLiteral("(%1)").arg(choisis.size());
    }

    void Ouvre(Date aujourdhui)
    {
        // The clock is set before the window is built, since the window opens on the clock's date.
        // The wait at the end makes sure it is on screen before a test sends it events.
        horloge.date = aujourdhui;
        calendrier = std::make_unique<TCalendrier>(horloge);
        calendrier->show();
        QVERIFY(QTest::qWaitForWindowExposed(calendrier.get()));
    }

private slots:
    // Qt Test calls this after each test function and each data row, even a failed one.
    void cleanup() { calendrier.reset(); }

    void ouvertSurLeMoisDuJour()
    {
        Ouvre({1998, 3, 15});
        QCOMPARE(Titre(), QStringLiteral("Mars  1998"));
        QCOMPARE(Controle<QLabel>("titre")->width(), 372);
        QCOMPARE(JourChoisi(), QStringLiteral("15"));
        // 1 March 1998 is a Sunday: the 15th opens the third week.
        QCOMPARE(Grille()->currentRow(), 2);
        QCOMPARE(Grille()->currentColumn(), 0);
        QStringList entetes;
        for (int c = 0; c < Grille()->columnCount(); ++c)
            entetes << Grille()->horizontalHeaderItem(c)->text();
        QCOMPARE(entetes, QStringLiteral("Dim Lun Mar Mer Jeu Ven Sam").split(u' '));
    }

    void touchesDePage_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<Qt::Key>("touche");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("jour");
        // Eight rows: the page keys have to work whichever control has the focus. All start from
        // 31 January 1999, so PageUp also crosses the year and PageDown also shortens the day to
        // 28.
        for (const char* c : {"grilleJours", "boutonMoisPrecedent", "boutonMoisSuivant", "boutonFermer"}) {
            QTest::addRow("%s PageUp", c) << QString::fromLatin1(c) << Qt::Key_PageUp
                                          << QStringLiteral("Décembre  1998") << QStringLiteral("31");
            QTest::addRow("%s PageDown", c) << QString::fromLatin1(c) << Qt::Key_PageDown
                                            << QStringLiteral("Février  1999") << QStringLiteral("28");
        }
    }
    void touchesDePage()
    {
        QFETCH(QString, controle);
        QFETCH(Qt::Key, touche);
        QFETCH(QString, titre);
        QFETCH(QString, jour);
        Ouvre({1999, 1, 31});
        auto* w = Controle<QWidget>(controle.toLatin1().constData());
        w->setFocus();
        // The key goes to the control itself, not to the window, so a control that kept it for its
        // own use, as a table may do to scroll, would fail the row.
        QTest::keyClick(w, touche);
        QCOMPARE(Titre(), titre);
        QCOMPARE(JourChoisi(), jour);
        QVERIFY(calendrier->isVisible());
    }

    void boutonsMoisEtJourGarde()
    {
        Ouvre({1998, 3, 31});
        QTest::mouseClick(Controle<QPushButton>("boutonMoisPrecedent"), Qt::LeftButton);
        QCOMPARE(Titre(), QStringLiteral("Février  1998"));
        QCOMPARE(JourChoisi(), QStringLiteral("28"));
        // The shortened day stays: the next month does not go back to the 31st.
        QTest::mouseClick(Controle<QPushButton>("boutonMoisSuivant"), Qt::LeftButton);
        QCOMPARE(Titre(), QStringLiteral("Mars  1998"));
        QCOMPARE(JourChoisi(), QStringLiteral("28"));
        // Ten more months from March 1998 pass December and reach January 1999, so the year has to
        // advance too.
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(Controle<QPushButton>("boutonMoisSuivant"), Qt::LeftButton);
        QCOMPARE(Titre(), QStringLiteral("Janvier  1999"));
        QCOMPARE(calendrier->DateCourante().annee, 1999);
    }

    void clicSurUnJour()
    {
        Ouvre({1998, 2, 10});
        auto* grille = Grille();
        // February 1998 starts on a Sunday: the 20th is the third week's Friday.
        const QRect jour20 = grille->visualRect(grille->model()->index(2, 5));
        // An item view gets its mouse events on the viewport, and visualRect gives coordinates
        // within it; a click sent to the table itself would miss the cell.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, jour20.center());
        QCOMPARE(JourChoisi(), QStringLiteral("20"));
        QCOMPARE(calendrier->DateCourante().jour, 20);
        QCOMPARE(Titre(), QStringLiteral("Février  1998"));
        // A cell outside the month chooses nothing.
        const QRect vide = grille->visualRect(grille->model()->index(5, 3));
        // February 1998 fills exactly four weeks, so the sixth row is empty.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, vide.center());
        QCOMPARE(calendrier->DateCourante().jour, 20);
        QCOMPARE(JourChoisi(), QStringLiteral("20"));
        // A Ctrl+click on the day does not leave the grid without one.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::ControlModifier, jour20.center());
        QCOMPARE(JourChoisi(), QStringLiteral("20"));
        // Nor can the arrows reach one.
        grille->setFocus();
        // The first press goes from 20 to 27. The other two would land on empty rows, so the day
        // must stay at 27 and the month must not change.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grille, Qt::Key_Down);
        QCOMPARE(calendrier->DateCourante().jour, 27);
        QCOMPARE(Titre(), QStringLiteral("Février  1998"));
    }

    void echapFermeDepuisChaqueControle_data()
    {
        QTest::addColumn<QString>("controle");
        for (const char* c : {"grilleJours", "boutonMoisPrecedent", "boutonMoisSuivant", "boutonFermer"})
            QTest::addRow("%s", c) << QString::fromLatin1(c);
    }
    void echapFermeDepuisChaqueControle()
    {
        QFETCH(QString, controle);
        Ouvre({1998, 3, 15});
        auto* w = Controle<QWidget>(controle.toLatin1().constData());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        // Closing only hides the window: the object still exists, so its title can be read
        // afterwards.
        QVERIFY(!calendrier->isVisible());
        QCOMPARE(Titre(), QStringLiteral("Mars  1998"));
    }

    void fermerPuisRouvrirGardeLeMois()
    {
        Ouvre({1998, 3, 15});
        QTest::keyClick(Grille(), Qt::Key_PageDown);
        QTest::mouseClick(Controle<QPushButton>("boutonFermer"), Qt::LeftButton);
        QVERIFY(!calendrier->isVisible());
        // The same object is shown again, so the window must not delete itself on closing; the
        // unique_ptr owns it. The month reached with PageDown is kept, not reset to the clock's
        // date.
        calendrier->show();
        QVERIFY(QTest::qWaitForWindowExposed(calendrier.get()));
        QCOMPARE(Titre(), QStringLiteral("Avril  1998"));
        QCOMPARE(JourChoisi(), QStringLiteral("15"));
    }

    void entreeSurLaGrilleNePresseAucunBouton()
    {
        Ouvre({1998, 3, 15});
        Grille()->setFocus();
        // In a Qt dialog, Return can press a default button even when the focus is elsewhere. Here
        // that would either hide the window or change the month, and the two checks below cover
        // both.
        QTest::keyClick(Grille(), Qt::Key_Return);
        QVERIFY(calendrier->isVisible());
        QCOMPARE(Titre(), QStringLiteral("Mars  1998"));
    }

    void lePanneauSuitLaLargeur()
    {
        Ouvre({1998, 3, 15});
        const QRect grille = Grille()->geometry();
        calendrier->resize(500, 300);
        // Retried because the resize may reach the panel only after events are processed. The grid
        // must keep its position and size while the title panel stretches.
        QTRY_COMPARE(Controle<QWidget>("panneauTitre")->width(), 500);
        QCOMPARE(Grille()->geometry(), grille);
    }
};

// Supplies main with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestCalendrier)
#include "calendar_window_test.moc"
