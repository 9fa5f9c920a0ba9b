#pragma once

#include <QFrame>
#include <memory>

namespace Ui {
class TSplash;
}

// Shown while the windows are created.
class TSplash : public QFrame
{
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);
    ~TSplash() override;
    // Shows the window and paints it at once, before the event loop runs.
    void Montre();

private:
    std::unique_ptr<Ui::TSplash> ui_;
};
