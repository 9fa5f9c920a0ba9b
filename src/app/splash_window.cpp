#include "app/splash_window.h"
#include "ui_splash_window.h"

#include "ui/pictures.h"

#include <QApplication>
#include <QScreen>

TSplash::TSplash(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TSplash>())
{
    ui_->setupUi(this);
    ui_->Image1->setPixmap(ImageProgramme(105, 137));
}

TSplash::~TSplash() = default;

void TSplash::Montre()
{
    if (const QScreen* ecran = QApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
