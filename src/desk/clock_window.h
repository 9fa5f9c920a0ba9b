#pragma once

#include "desk/clock_face.h"
#include "ui/messages.h"

#include <QDialog>
#include <memory>

class QTimer;

namespace Ui {
class THorloge;
}

// "Horloge": the time and date from the clock service, refreshed every second, with arrows
// that step their figures on screen only.
class THorloge : public QDialog
{
    Q_OBJECT
public:
    THorloge(const Horloge& horloge, Messages& messages, QWidget* parent = nullptr);
    ~THorloge() override;

    // Each opening from the frame: the real time and date again.
    void FormActivate();

private:
    void Montre();
    void Pas(bool haut);

    Messages& messages_;
    Cadran cadran_;
    QTimer* minuterie_;
    std::unique_ptr<Ui::THorloge> ui_;
};
