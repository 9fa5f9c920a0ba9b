#pragma once

#include <QFrame>

// Shown while the windows are created.
class TSplash : public QFrame
{
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);
    // Shows the window and paints it at once, before the event loop runs.
    void Montre();
};
