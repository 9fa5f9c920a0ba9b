#include "app/splash_window.h"
#include "ui_splash_window.h"

#include "ui/dialog.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

TSplash::TSplash(QWidget* parent)
    // Past the window manager, as splash windows go: mapped at once, it is painted at once, without
    // waiting for the manager to take it in.
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      ui_(std::make_unique<Ui::TSplash>())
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
    // A window manager maps the window in its own time, and what is painted before that never
    // reaches the screen: the window is painted as it is exposed, which the event loop would
    // only see once every window exists.
    QElapsedTimer attente;
    attente.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && attente.elapsed() < 200) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::usleep(200);
    }
    // Exposed, it was painted then; without a window system that tells, it is painted now.
    if (!windowHandle() || !windowHandle()->isExposed()) {
        repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
