#include "ui/pictures.h"

#include <QPainter>

QPixmap ImageProgramme(int largeur, int hauteur)
{
    QPixmap image(largeur, hauteur);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(largeur * 0.08, hauteur * 0.05, largeur * 0.84, hauteur * 0.9);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(70, 110, 170), 1));
    for (double y = page.top() + hauteur * 0.12; y < page.bottom() - 2; y += hauteur * 0.08)
        p.drawLine(QPointF(page.left() + 4, y), QPointF(page.right() - 4, y));
    const double d = std::min(largeur, hauteur) * 0.55;
    const QRectF piece(largeur / 2.0 - d / 2, hauteur * 0.55 - d / 2, d, d);
    p.setPen(QPen(QColor(150, 110, 0), 2));
    p.setBrush(QColor(240, 200, 40));
    p.drawEllipse(piece);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(static_cast<int>(d * 0.6));
    p.setFont(f);
    p.setPen(QColor(120, 80, 0));
    p.drawText(piece, Qt::AlignCenter, QStringLiteral("€"));
    return image;
}
