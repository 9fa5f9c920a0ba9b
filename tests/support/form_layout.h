#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>

// What a window's form looks like once its layouts placed it: which controls they leave out,
// how a grid's columns share the width, whether a text reads in the palette it is drawn in.

namespace detail {
inline bool DansDisposition(const QLayout* disposition, const QWidget* w)
{
    for (int i = 0; i < disposition->count(); ++i) {
        QLayoutItem* element = disposition->itemAt(i);
        if (element->widget() == w)
            return true;
        if (element->layout() && DansDisposition(element->layout(), w))
            return true;
    }
    return false;
}
} // namespace detail

// The named controls of the window that no layout places: they would keep their place and
// size when the window grows or the font changes. Qt's own inner widgets are left aside.
inline QStringList HorsDisposition(const QWidget& fenetre)
{
    QStringList r;
    for (const QWidget* w : fenetre.findChildren<QWidget*>()) {
        const QString nom = w->objectName();
        if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_")) || w->isWindow())
            continue;
        const QWidget* parent = w->parentWidget();
        if (qobject_cast<const QAbstractScrollArea*>(parent) ||
            qobject_cast<const QAbstractItemView*>(parent))
            continue;
        if (!parent->layout() || !detail::DansDisposition(parent->layout(), w))
            r << nom;
    }
    return r;
}

// The widths of the grid's columns, left to right.
inline QList<int> Largeurs(const QTableView* grille)
{
    QList<int> r;
    for (int c = 0; c < grille->model()->columnCount(); ++c)
        r << grille->columnWidth(c);
    return r;
}

// The widths after the window grew by `plus` pixels: column `colonne` took them all.
inline QList<int> LargeursApres(QList<int> avant, int colonne, int plus)
{
    avant[colonne] += plus;
    return avant;
}

// The lightest pixel of the rectangle of the widget as drawn, 0 to 255.
inline int PlusClair(QWidget* w, const QRect& zone)
{
    const QImage image = w->grab(zone).toImage();
    int clair = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            clair = std::max(clair, QColor(image.pixel(x, y)).lightness());
    return clair;
}

// A dark palette as a desktop theme gives it: light text on dark ground.
inline QPalette PaletteSombre()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(25, 25, 25));
    p.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(55, 55, 55));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(40, 90, 160));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return p;
}

// The window opens at its design size with every control in its layouts. Grown, it gives its
// width and height to the grid, the width to column `colonne`, the other columns keeping
// theirs. Made as small as it goes, the other columns still keep theirs and the grid holds
// every column whole (`entiere`), or scrolls to them.
inline void VerifieGrilleExtensible(QWidget& fenetre, QSize design, QTableView* grille, int colonne,
                                    bool entiere = true)
{
    QCOMPARE(HorsDisposition(fenetre), QStringList());
    QCOMPARE(fenetre.size(), design);
    const QList<int> avant = Largeurs(grille);
    const QSize taille = grille->size();
    fenetre.resize(design + QSize(200, 100));
    QTRY_COMPARE(grille->size(), taille + QSize(200, 100));
    QCOMPARE(Largeurs(grille), LargeursApres(avant, colonne, 200));
    fenetre.resize(100, 100);
    QTRY_VERIFY(fenetre.width() < design.width() + 200);
    const QList<int> etroites = Largeurs(grille);
    for (int c = 0; c < etroites.size(); ++c) {
        if (c == colonne)
            QVERIFY(etroites[c] <= avant[c]);
        else
            QCOMPARE(etroites[c], avant[c]);
    }
    if (entiere) {
        int somme = 0;
        for (int l : etroites)
            somme += l;
        QVERIFY2(grille->viewport()->width() >= somme, "une colonne sort de la grille");
    }
    fenetre.resize(design);
}
