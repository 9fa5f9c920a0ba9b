#include "app/splash_window.h"

#include "ui/pictures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TSplash::TSplash(QWidget* parent) : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(318, 221);
    setAutoFillBackground(true);
    QPalette jaune = palette();
    jaune.setColor(QPalette::Window, Qt::yellow);
    setPalette(jaune);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    auto* dehors = new QVBoxLayout(this);
    dehors->setContentsMargins(0, 0, 0, 0);
    dehors->addWidget(panel);

    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(ImageProgramme(105, 137));
    image->setFixedSize(105, 137);
    auto* nom = new QLabel(QStringLiteral("Varnel Budget"), panel);
    nom->setObjectName(QStringLiteral("Label1"));
    QFont arial(QStringLiteral("Arial"), 16, QFont::Bold);
    nom->setFont(arial);
    auto* version = new QLabel(QStringLiteral("Version 1.0"), panel);
    version->setObjectName(QStringLiteral("Label2"));

    auto* textes = new QVBoxLayout;
    textes->addStretch();
    textes->addWidget(nom);
    textes->addWidget(version);
    textes->addStretch();
    auto* dedans = new QHBoxLayout(panel);
    dedans->setContentsMargins(16, 16, 16, 16);
    dedans->addWidget(image);
    dedans->addSpacing(16);
    dedans->addLayout(textes);
}

void TSplash::Montre()
{
    if (const QScreen* ecran = QApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
