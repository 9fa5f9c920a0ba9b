/*
 * Checks the keyboard shortcuts of the menus and the pictures of the tool bar's buttons on the
 * running program. One test walks through the menus and compares the keys each command answers to
 * with what its item draws, another presses two of those keys in the active frame, and the last
 * compares each button's icon with the program's own drawing. That last test takes its rows from
 * imagesDesBoutons_data, and Contraste measures whether a drawing stands out from a given
 * background.
 */
#include "program.h"

#include "reports/search_window.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QToolButton>

namespace {

// The share of the picture's pixels that stand out from a plain background of that colour.
double Contraste(const QPixmap& image, const QColor& fond)
{
    // RGB32 has no transparency: the clear parts of the picture take the background's colour and
    // so do not count as visible.
    QImage composee(image.size(), QImage::Format_RGB32);
    composee.fill(fond);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&composee);
        p.drawPixmap(0, 0, image);
    }
    int visibles = 0;
    for (int y = 0; y < composee.height(); ++y)
        for (int x = 0; x < composee.width(); ++x)
            if (std::abs(qGray(composee.pixel(x, y)) - qGray(fond.rgb())) > 64)
                ++visibles;
    // The cast comes before the division, which would otherwise give 0 in whole numbers. The
    // picture must not be empty; the caller checks this first.
    return double(visibles) / (composee.width() * composee.height());
}

} // namespace

class TestTouches : public QObject
{
    Q_OBJECT
private slots:
    void chaqueCommandeMontreSaTouche();
    void lesTouchesDuBureau();
    void imagesDesBoutons_data();
    void imagesDesBoutons();
};

void TestTouches::chaqueCommandeMontreSaTouche()
{
    Programme p;
    p.Demarre();
    // Shared by all the menus, so a key taken in one cannot be used again in another.
    QSet<QKeySequence> prises;
    int commandes = 0;
    for (auto* titre : p.appli->Cadre().menuBar()->actions()) {
        auto* menu = dynamic_cast<MenuCadre*>(titre->menu());
        QVERIFY(menu);
        for (auto* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            ++commandes;
            QVERIFY2(!a->shortcut().isEmpty(), qPrintable(a->text()));
            // Every key drawn, beside the whole text, within the item.
            const QStyleOptionMenuItem vu = menu->Option(a);
            QStringList touches;
            for (const auto& k : a->shortcuts())
                touches << k.toString(QKeySequence::NativeText);
            // Everything after the tab is the list of keys, in the desktop's own notation and in
            // the order of shortcuts().
            QCOMPARE(vu.text.section(QLatin1Char('\t'), 1), touches.join(QStringLiteral(", ")));
            const int texte = vu.fontMetrics.horizontalAdvance(vu.text.section(QLatin1Char('\t'), 0, 0));
            // Adds the width of the text to the column kept for the keys; if the sum reached the
            // item's width, the two would touch or overlap.
            QVERIFY2(texte + vu.reservedShortcutWidth < menu->actionGeometry(a).width(),
                     qPrintable(a->text()));
            QVERIFY2(vu.fontMetrics.horizontalAdvance(touches.join(QStringLiteral(", "))) <=
                         vu.reservedShortcutWidth,
                     qPrintable(a->text()));
            for (const auto& k : a->shortcuts()) {
                // Qt triggers neither of two enabled actions that share a key in the same window,
                // so a duplicate would silence both.
                QVERIFY2(!prises.contains(k), qPrintable(a->text() + QLatin1Char(' ') + k.toString()));
                prises << k;
            }
        }
    }
    // Keeps the loops from passing on menus that are empty or have lost commands.
    QVERIFY(commandes >= 24);
    // The program's own key stays the one shown; the desktop's comes beside it.
    QCOMPARE(p.Action("Quitter1")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)}));
    // Relies on the menu being the first object "Quitter" was added to; anything else in that
    // place makes the cast null.
    auto* fichier = dynamic_cast<MenuCadre*>(p.Action("Quitter1")->associatedObjects().constFirst());
    QVERIFY(fichier);
    QCOMPARE(fichier->Option(p.Action("Quitter1")).text.section(QLatin1Char('\t'), 1),
             QStringLiteral("Alt+X, Ctrl+Q"));
    QCOMPARE(p.Action("Rechercher1")->shortcut(), QKeySequence(QKeySequence::Find));
    QCOMPARE(p.Action("Sommaire1")->shortcut(), QKeySequence(Qt::Key_F1));
}

void TestTouches::lesTouchesDuBureau()
{
    Programme p;
    p.Demarre();
    auto& cadre = p.appli->Cadre();
    cadre.activateWindow();
    // Shortcuts of a window answer only while it is active, so no key is sent before that.
    QVERIFY(QTest::qWaitForWindowActive(&cadre));

    // Ctrl+F opens the search window.
    QWidget* ouverte = nullptr;
    // Set up before the key is pressed, because keyClick does not return until the modal window
    // closes. If no window opens, `ouverte` stays null and the comparison below fails.
    QTimer::singleShot(0, qApp, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        ouverte = QApplication::activeModalWidget();
        qobject_cast<QDialog*>(ouverte)->reject();
    });
    QTest::keyClick(&cadre, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(ouverte, static_cast<QWidget*>(&p.appli->FenetreRecherche()));

    // Ctrl+Q quits as "Quitter" does: the ledger is written and the frame closes.
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.bgt")));
    QApplication::setActiveWindow(&cadre); // the closed search window may still count as active
    QTest::keyClick(&cadre, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!cadre.isVisible());
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.bgt")));
}

// QtTest pairs this slot with imagesDesBoutons by the _data suffix and runs that test once per
// row. The column names must match those given to QFETCH.
void TestTouches::imagesDesBoutons_data()
{
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("image");
    QTest::addRow("Comptes") << QStringLiteral("boutonComptes") << QStringLiteral("x-office-address-book");
    QTest::addRow("Postes") << QStringLiteral("boutonPostes") << QStringLiteral("view-list-details");
    QTest::addRow("Copier") << QStringLiteral("boutonCopier") << QStringLiteral("edit-copy");
    QTest::addRow("Coller") << QStringLiteral("boutonColler") << QStringLiteral("edit-paste");
    QTest::addRow("Rechercher") << QStringLiteral("boutonRechercher") << QStringLiteral("edit-find");
    QTest::addRow("Saisie") << QStringLiteral("boutonSaisie") << QStringLiteral("document-edit");
    QTest::addRow("Repartition") << QStringLiteral("boutonRepartition") << QStringLiteral("office-chart-pie");
    QTest::addRow("Soldes") << QStringLiteral("boutonSoldes") << QStringLiteral("office-chart-bar");
    QTest::addRow("Bilan") << QStringLiteral("boutonBilan") << QStringLiteral("x-office-spreadsheet");
}

void TestTouches::imagesDesBoutons()
{
    QFETCH(QString, bouton);
    QFETCH(QString, image);
    Programme p;
    p.Demarre();
    auto* b = p.Barre()->findChild<QToolButton*>(bouton);
    QVERIFY(b);
    const QSize taille = b->iconSize();
    const QPixmap vue = b->icon().pixmap(taille);
    QVERIFY(!vue.isNull());
    // The program's own drawing of that name, whatever the desktop's icon theme.
    const QIcon attendue(QStringLiteral(":/icones/%1.svg").arg(image));
    // Both are rendered at the button's icon size, as an SVG drawn at two sizes would differ in
    // its pixels. The check for null above keeps two missing pictures from passing as equal.
    QCOMPARE(vue.toImage(), attendue.pixmap(taille).toImage());
    // The drawing reads on a light bar and on a dark one.
    const QPixmap dessin = QIcon(QStringLiteral(":/icones/%1.svg").arg(image)).pixmap(QSize(24, 24));
    QVERIFY(!dessin.isNull());
    // This grey is 239, so a pixel counts below 175; on the dark bar, about 45, it counts above
    // 109. In a picture of 24 by 24, 0.12 means at least 70 of the 576 pixels.
    QVERIFY2(Contraste(dessin, QColor(239, 239, 239)) > 0.12, "clair");
    QVERIFY2(Contraste(dessin, QColor(42, 46, 50)) > 0.12, "sombre");
    // No two buttons show the same picture.
    for (auto* autre : p.Barre()->findChildren<QToolButton*>())
        if (autre != b && !autre->icon().isNull())
            QVERIFY2(autre->icon().pixmap(taille).toImage() != vue.toImage(),
                     qPrintable(autre->objectName()));
}

QTEST_MAIN(TestTouches)
#include "keys_program_test.moc"
