#include "ui/pictures.h"

#include <QPainter>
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
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(1, static_cast<int>(d * 0.6)));
    p.setFont(f);
    p.setPen(QColor(120, 80, 0));
    p.drawText(piece, Qt::AlignCenter, QStringLiteral("€"));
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
