// Writes the program's icons from its drawn picture: a scalable SVG and PNGs at the hicolor
// theme's sizes, so that no opaque picture is kept in the sources.
#include "ui/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable has to be
    // set before it; offscreen lets the tool run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: icon_maker DOSSIER NOM\n", stderr);
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    const QString nom = QString::fromLocal8Bit(argv[2]);
    // mkpath(".") creates the folder itself with its missing parents, and also succeeds when it
    // already exists.
    if (!dossier.mkpath(QStringLiteral("."))) {
        std::fputs("icon_maker: cannot create the output folder\n", stderr);
        return 1;
    }

    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without this fill they would show wherever the
        // picture leaves the background bare.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is saved. For the name x and size 48,
            // the file is x-48.png.
            QPainter p(&image);
            DessineProgramme(p, taille, taille);
        }
        const QString fichier = dossier.filePath(QStringLiteral("%1-%2.png").arg(nom).arg(taille));
        if (!image.save(fichier, "PNG")) {
            std::fprintf(stderr, "icon_maker: cannot write %s\n", qPrintable(fichier));
            return 1;
        }
    }

    QSvgGenerator svg;
    svg.setFileName(dossier.filePath(nom + QStringLiteral(".svg")));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Varnel Budget"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fputs("icon_maker: cannot write the SVG icon\n", stderr);
        return 1;
    }
    DessineProgramme(p, 256, 256);
    p.end();
    return 0;
}
