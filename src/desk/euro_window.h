#pragma once

#include "desk/euro.h"

#include <QDialog>
#include <memory>

class Messages;

namespace Ui {
class TEurof;
}

// "Euro convertisseur": shows the converter and forwards its buttons and keys.
class TEurof : public QDialog
{
    Q_OBJECT
public:
    explicit TEurof(Messages& messages, QWidget* parent = nullptr);
    ~TEurof() override;

    // Each opening from the frame: the displays stay, "Convertir" takes the focus.
    void FormActivate();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Montre();
    // After a conversion: the reason it failed, if it did.
    void DitRefus();

    Messages& messages_;
    Convertisseur conv_;
    std::unique_ptr<Ui::TEurof> ui_;
};
