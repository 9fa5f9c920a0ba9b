/*
 * Tests the period navigation on its own, inside a small dialog that stands in for a report
 * window, with no store or totals behind it. The dialog wires the navigation to a scrollable grid,
 * an optional set of month buttons and a close button, then has it filter the window's keys. Tests
 * send keys or clicks to these widgets, then read the current period and often count the
 * periodeChangee signals. Unless a test sets another period, it starts from March 1998.
 */
#include "reports/navigation_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

// A window laid out as the month reports are: the navigation, a grid long enough to scroll,
// and the month panel.
class FenetreEssai : public QDialog
{
public:
    // The order matters to the tests: the step and period are set first, month buttons are added
    // for the month step alone, and key filtering starts last, when the grid, the panel and the
    // buttons all exist.
    explicit FenetreEssai(TNavigation::Pas pas)
    {
        navigation = new TNavigation(this);
        grille = new QTableView(this);
        grille->setObjectName(QStringLiteral("grilleRapport"));
        // 200 rows can't fit in a window 300 pixels high, so a Page Down reaching the grid would
        // visibly move it.
        modele = new QStandardItemModel(200, 3, this);
        grille->setModel(modele);
        panneau = new QWidget(this);
        panneau->setObjectName(QStringLiteral("panneauMois"));
        fermer = new QPushButton(QStringLiteral("Fermer"), this);
        auto* rangee = new QHBoxLayout(this);
        rangee->addWidget(navigation);
        rangee->addWidget(grille);
        rangee->addWidget(panneau);
        rangee->addWidget(fermer);
        resize(500, 300);
        navigation->SetPas(pas);
        navigation->SetPeriode(Periode(1998, 3));
        if (pas == TNavigation::Pas::Mois)
            navigation->AjouteBoutonsMois(panneau);
        navigation->FiltreTouches(this);
    }

    // These pointers don't own their widgets: each was created with the dialog as parent and is
    // deleted with it.
    TNavigation* navigation;
    QTableView* grille;
    QStandardItemModel* modele;
    QWidget* panneau;
    QPushButton* fermer;
};

class TestNavigation : public QObject
{
    Q_OBJECT

    static QPushButton* BoutonMois(QWidget& w, int mois)
    {
        auto* b = w.findChild<QPushButton*>(QStringLiteral("boutonMois%1").arg(mois));
        if (!b)
            qFatal("month button %d is missing", mois);
        return b;
    }
    static QToolButton* Fleche(QWidget& w, const char* nom)
    {
        auto* b = w.findChild<QToolButton*>(QString::fromLatin1(nom));
        if (!b)
            qFatal("%s is missing", nom);
        return b;
    }
    static void Montre(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // Gives month/year without zero padding, so March 1998 reads "3/1998".
    static QString Periode_(const TNavigation& n)
    {
        return QStringLiteral("%1/%2").arg(n.Courante().NumeroMois()).arg(n.Courante().Annee());
    }

private slots:
    void boutonsEtBulles();
    void pageBasConsommeeSurLaGrille();
    // Qt Test pairs this slot with the test by its _data suffix: it runs first and fills the
    // table, then the test runs once for each row.
    void pagesPartoutDansLaFenetre_data();
    void pagesPartoutDansLaFenetre();
    void moisChoisiGardeLAnnee();
    void flechesBouclentLesMois();
    void parAnnee();
};

void TestNavigation::boutonsEtBulles()
{
    FenetreEssai f(TNavigation::Pas::Mois);
    QCOMPARE(Fleche(f, "boutonPrecedent")->toolTip(), QStringLiteral("Mois précédent"));
    QCOMPARE(Fleche(f, "boutonSuivant")->toolTip(), QStringLiteral("Mois suivant"));
    const QStringList attendus = {QStringLiteral("Jan"), QStringLiteral("Fév"), QStringLiteral("Mar"),
                                  QStringLiteral("Avr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                  QStringLiteral("Jul"), QStringLiteral("Aoû"), QStringLiteral("Sep"),
                                  QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Déc")};
    // Month numbers start at 1 and the list at 0, hence the m - 1.
    for (int m = 1; m <= 12; ++m) {
        QPushButton* b = BoutonMois(f, m);
        QCOMPARE(b->text(), attendus[m - 1]);
        QCOMPARE(b->parentWidget(), f.panneau);
        // Not in the tab chain, and Enter never presses it.
        QVERIFY(!(b->focusPolicy() & Qt::TabFocus));
        // A push button in a dialog is autoDefault unless told otherwise, and Return would then
        // press it when it has the focus.
        QVERIFY(!b->autoDefault());
    }
    // The year report has no month buttons.
    FenetreEssai annuelle(TNavigation::Pas::Annee);
    QVERIFY(!annuelle.findChild<QPushButton*>(QStringLiteral("boutonMois1")));
}

void TestNavigation::pageBasConsommeeSurLaGrille()
{
    FenetreEssai f(TNavigation::Pas::Mois);
    Montre(f);
    f.grille->setFocus();
    // Gives the grid a current row, so that a Page Down slipping through to it would move that row
    // and be noticed.
    f.grille->setCurrentIndex(f.modele->index(0, 0));
    // Created after the window is set up and shown, so it counts just the changes made by the keys
    // below.
    QSignalSpy changements(f.navigation, &TNavigation::periodeChangee);

    QTest::keyClick(f.grille, Qt::Key_PageDown);
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("4/1998"));
    // One key press must give one signal; a key handled twice, by the grid and again by its
    // parent, would show up here.
    QCOMPARE(changements.count(), 1);
    // The grid never saw the key: its current row and its scroll stay.
    QCOMPARE(f.grille->currentIndex().row(), 0);
    QCOMPARE(f.grille->verticalScrollBar()->value(), 0);

    QTest::keyClick(f.grille, Qt::Key_PageUp);
    QTest::keyClick(f.grille, Qt::Key_PageUp);
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("2/1998"));
    // One signal from Page Down and two from Page Up.
    QCOMPARE(changements.count(), 3);
    QCOMPARE(f.grille->currentIndex().row(), 0);
}

void TestNavigation::pagesPartoutDansLaFenetre_data()
{
    // Holds the object name of the widget that receives the keys; an empty name stands for the
    // window itself.
    QTest::addColumn<QString>("focus");
    QTest::addRow("fenêtre") << QString();
    QTest::addRow("bouton de mois") << QStringLiteral("boutonMois4");
    QTest::addRow("Fermer") << QStringLiteral("Fermer");
}

void TestNavigation::pagesPartoutDansLaFenetre()
{
    QFETCH(QString, focus);
    FenetreEssai f(TNavigation::Pas::Mois);
    // The dialog's constructor leaves this button unnamed, so it needs a name before findChild can
    // reach it.
    f.fermer->setObjectName(QStringLiteral("Fermer"));
    Montre(f);
    QWidget* cible = focus.isEmpty() ? static_cast<QWidget*>(&f) : f.findChild<QWidget*>(focus);
    // Stops the test if a name in the data table matches no widget, before a null target is given
    // to keyClick.
    QVERIFY(cible);
    QTest::keyClick(cible, Qt::Key_PageDown);
    QTest::keyClick(cible, Qt::Key_PageDown);
    // March plus two steps is May; the Page Up that follows gives April.
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("5/1998"));
    QTest::keyClick(cible, Qt::Key_PageUp);
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("4/1998"));
}

void TestNavigation::moisChoisiGardeLAnnee()
{
    FenetreEssai f(TNavigation::Pas::Mois);
    Montre(f);
    f.navigation->SetPeriode(Periode(2003, 11));
    // Installed after SetPeriode, so the count of 2 below covers the two clicks and nothing else.
    QSignalSpy changements(f.navigation, &TNavigation::periodeChangee);
    QTest::mouseClick(BoutonMois(f, 1), Qt::LeftButton);
    // From November 2003, January is the one of the same year: a month button changes the month
    // and leaves the year alone.
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("1/2003"));
    QTest::mouseClick(BoutonMois(f, 12), Qt::LeftButton);
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("12/2003"));
    QCOMPARE(changements.count(), 2);
    // Enter on a focused month button does not press it (nor close the window).
    BoutonMois(f, 3)->setFocus();
    QTest::keyClick(BoutonMois(f, 3), Qt::Key_Return);
    // Had Return pressed the button, this would read 3/2003.
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("12/2003"));
}

void TestNavigation::flechesBouclentLesMois()
{
    FenetreEssai f(TNavigation::Pas::Mois);
    Montre(f);
    f.navigation->SetPeriode(Periode(1998, 12));
    QTest::mouseClick(Fleche(f, "boutonSuivant"), Qt::LeftButton);
    // Unlike the month buttons, the arrows carry into the year: December 1998 is followed by
    // January 1999. The two steps back then cross the boundary again, through December to November
    // 1998.
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("1/1999"));
    QTest::mouseClick(Fleche(f, "boutonPrecedent"), Qt::LeftButton);
    QTest::mouseClick(Fleche(f, "boutonPrecedent"), Qt::LeftButton);
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("11/1998"));
}

void TestNavigation::parAnnee()
{
    FenetreEssai f(TNavigation::Pas::Annee);
    Montre(f);
    f.grille->setFocus();
    QTest::mouseClick(Fleche(f, "boutonSuivant"), Qt::LeftButton);
    // In year steps the month is kept, so March 1998 becomes March 1999, and two Page Up presses
    // then lead to March 1997.
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("3/1999"));
    QTest::keyClick(f.grille, Qt::Key_PageUp);
    QTest::keyClick(f.grille, Qt::Key_PageUp);
    QCOMPARE(Periode_(*f.navigation), QStringLiteral("3/1997"));
    QCOMPARE(f.grille->verticalScrollBar()->value(), 0);
    // The hints stay those of months.
    QCOMPARE(Fleche(f, "boutonSuivant")->toolTip(), QStringLiteral("Mois suivant"));
}

QTEST_MAIN(TestNavigation)
#include "navigation_window_test.moc"
