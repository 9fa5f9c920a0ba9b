#pragma once

#include "desk/calculator.h"
#include "ui/messages.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TPocket;
}

// "Calculatrice": shows the pocket calculator and forwards its buttons and keys.
class TPocket : public QDialog
{
    Q_OBJECT
public:
    explicit TPocket(Messages& messages, QWidget* parent = nullptr);
    ~TPocket() override;

    // Each opening from the frame: a new calculation, "=" holding the focus.
    void FormActivate();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    template <class F> void Agit(F&& operation);

    Messages& messages_;
    Calculatrice calc_;
    std::unique_ptr<Ui::TPocket> ui_;
};
