/*
 * Puts a frameless picture on screen while no event loop runs yet.
 */
#include "app/splash_window.h"
#include "ui_splash_window.h"

#include "ui/dialog.h"
#include "ui/pictures.h"

#include <QApplication>

TSplash::TSplash(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TSplash>())
{
    ui_->setupUi(this);
    ui_->image->setPixmap(ImageProgramme(105, 137));
    TailleFixe(this);
}

TSplash::~TSplash() = default;

void TSplash::Montre()
{
    CentreSurEcran(this);
    show();
    raise();
    repaint();
    // Lets the window system's pending events through, but leaves clicks and keys queued for
    // later.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
