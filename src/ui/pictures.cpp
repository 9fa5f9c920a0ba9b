#include "ui/pictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>

void DessineProgramme(QPainter& p, double largeur, double hauteur)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(largeur * 0.08, hauteur * 0.05, largeur * 0.84, hauteur * 0.9);
    p.setPen(QPen(Qt::darkGray, std::max(1.0, largeur / 48)));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(70, 110, 170), std::max(1.0, largeur / 96)));
    for (double y = page.top() + hauteur * 0.12; y < page.bottom() - 2; y += hauteur * 0.08)
        p.drawLine(QPointF(page.left() + largeur * 0.05, y), QPointF(page.right() - largeur * 0.05, y));
    const double d = std::min(largeur, hauteur) * 0.55;
    const QRectF piece(largeur / 2.0 - d / 2, hauteur * 0.55 - d / 2, d, d);
    p.setPen(QPen(QColor(150, 110, 0), std::max(1.0, largeur / 32)));
    p.setBrush(QColor(240, 200, 40));
    p.drawEllipse(piece);
    // The euro sign as lines, not text: no font is looked up for it.
    const QPointF c = piece.center();
    const double r = d * 0.26;
    QPen trait(QColor(120, 80, 0), std::max(1.0, d * 0.09));
    trait.setCapStyle(Qt::FlatCap);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r * 0.8, c.y() - r, 2 * r, 2 * r), 45 * 16, 270 * 16);
    for (const double y : {-0.2, 0.2})
        p.drawLine(QPointF(c.x() - r * 1.15, c.y() + y * r * 1.6),
                   QPointF(c.x() + r * 0.35, c.y() + y * r * 1.6));
}

QPixmap ImageProgramme(int largeur, int hauteur)
{
    QPixmap image(largeur, hauteur);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DessineProgramme(p, largeur, hauteur);
    return image;
}

QIcon IconeProgramme()
{
    // The sizes a title bar and a task list show: the large ones, drawn at every start, cost
    // more than all the others together and are the installed icon's job.
    QIcon icone;
    for (int taille : {16, 24, 32, 48, 64})
        icone.addPixmap(ImageProgramme(taille, taille));
    return icone;
}

namespace {

class MoteurDessin final : public QIconEngine
{
public:
    explicit MoteurDessin(Dessin dessin) : dessin_(dessin) {}

    void paint(QPainter* p, const QRect& zone, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QGuiApplication::palette();
        const QColor couleur = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                             QPalette::ButtonText);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const double t = std::min(zone.width(), zone.height());
        const QRectF r(zone.x() + (zone.width() - t) / 2.0, zone.y() + (zone.height() - t) / 2.0, t, t);
        const auto point = [&](double x, double y) { return QPointF(r.x() + x * t, r.y() + y * t); };
        if (dessin_ == Dessin::Corbeille) {
            QPen trait(couleur, std::max(1.0, t / 12));
            trait.setJoinStyle(Qt::RoundJoin);
            p->setPen(trait);
            p->setBrush(Qt::NoBrush);
            p->drawLine(point(0.2, 0.25), point(0.8, 0.25));
            p->drawPolyline(
                QPolygonF({point(0.4, 0.25), point(0.4, 0.15), point(0.6, 0.15), point(0.6, 0.25)}));
            p->drawPolygon(
                QPolygonF({point(0.27, 0.3), point(0.33, 0.88), point(0.67, 0.88), point(0.73, 0.3)}));
            for (const double x : {0.43, 0.57})
                p->drawLine(point(x, 0.4), point(x, 0.78));
        } else {
            const bool gauche = dessin_ == Dessin::FlecheGauche;
            const auto x = [&](double v) { return gauche ? 1.0 - v : v; };
            QPainterPath fleche;
            fleche.moveTo(point(x(0.78), 0.5));
            fleche.lineTo(point(x(0.38), 0.18));
            fleche.lineTo(point(x(0.38), 0.38));
            fleche.lineTo(point(x(0.18), 0.38));
            fleche.lineTo(point(x(0.18), 0.62));
            fleche.lineTo(point(x(0.38), 0.62));
            fleche.lineTo(point(x(0.38), 0.82));
            fleche.closeSubpath();
            p->setPen(Qt::NoPen);
            p->setBrush(couleur);
            p->drawPath(fleche);
        }
        p->restore();
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        QPixmap image(taille);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paint(&p, QRect(QPoint(0, 0), taille), mode, etat);
        return image;
    }

    QIconEngine* clone() const override { return new MoteurDessin(dessin_); }

private:
    Dessin dessin_;
};

} // namespace

QIcon IconeDessinee(Dessin dessin)
{
    return QIcon(new MoteurDessin(dessin));
}
