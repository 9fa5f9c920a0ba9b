#include "ui/pictures.h"

#include <QApplication>
#include <QPalette>
#include <QtTest>

namespace {

// How many pixels of the picture are near that colour.
int Pixels(const QImage& image, const QColor& couleur, int ecart = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && std::abs(c.red() - couleur.red()) < ecart &&
                std::abs(c.green() - couleur.green()) < ecart && std::abs(c.blue() - couleur.blue()) < ecart)
                ++n;
        }
    return n;
}

} // namespace

class TestImages : public QObject
{
    Q_OBJECT
private slots:
    void leSigneEuroSurLaPiece();
    void flechesEtCorbeilleDessinees();
};

// The euro sign is drawn in the coin's dark gold, inside the coin, at every size the program
// asks for.
void TestImages::leSigneEuroSurLaPiece()
{
    for (const int taille : {16, 48, 105}) {
        const QImage image = ImageProgramme(taille, taille).toImage();
        QVERIFY(!image.isNull());
        const QColor signe(120, 80, 0), piece(240, 200, 40);
        QVERIFY2(Pixels(image, signe, 30) > taille / 4, qPrintable(QString::number(taille)));
        QVERIFY(Pixels(image, piece, 30) > Pixels(image, signe, 30));
        // Within the coin: nothing of the sign's colour in the picture's top fifth.
        QCOMPARE(Pixels(image.copy(0, 0, taille, taille / 5), signe, 30), 0);
    }
}

// Each picture drawn at any size, in the palette's text colour, greyed when disabled; the two
// arrows point opposite ways and differ from the bin.
void TestImages::flechesEtCorbeilleDessinees()
{
    const QSize taille(24, 24);
    const QImage gauche = IconeDessinee(Dessin::FlecheGauche).pixmap(taille).toImage();
    const QImage droite = IconeDessinee(Dessin::FlecheDroite).pixmap(taille).toImage();
    const QImage corbeille = IconeDessinee(Dessin::Corbeille).pixmap(taille).toImage();
    for (const QImage* i : {&gauche, &droite, &corbeille}) {
        QCOMPARE(i->size(), taille);
        QVERIFY(Pixels(*i, QApplication::palette().color(QPalette::Active, QPalette::ButtonText), 60) > 20);
    }
    QVERIFY(gauche != droite);
    QVERIFY(corbeille != gauche && corbeille != droite);
    // Each arrow's point on its side, its shaft on the other, nothing above the shaft there.
    const QImage g = IconeDessinee(Dessin::FlecheGauche).pixmap(QSize(64, 64)).toImage();
    const QImage d = IconeDessinee(Dessin::FlecheDroite).pixmap(QSize(64, 64)).toImage();
    QVERIFY(g.pixelColor(18, 32).alpha() > 128);
    QVERIFY(g.pixelColor(46, 32).alpha() > 128);
    QVERIFY(g.pixelColor(46, 18).alpha() < 128);
    QVERIFY(d.pixelColor(64 - 18, 32).alpha() > 128);
    QVERIFY(d.pixelColor(64 - 46, 18).alpha() < 128);
    QVERIFY(g.pixelColor(18, 14).alpha() < 128);
    QVERIFY(g.pixelColor(36, 14).alpha() > 128); // the head's wide end
    const QImage grise = IconeDessinee(Dessin::FlecheGauche).pixmap(taille, QIcon::Disabled).toImage();
    QVERIFY(grise != gauche);
}

QTEST_MAIN(TestImages)
#include "pictures_test.moc"
