#pragma once

#include <QWidget>

class QToolButton;

// A pair of up and down arrow buttons, one above the other. They take no focus, so the keys
// stay with the window's own buttons; holding one down repeats it.
class SpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* Haut() const { return haut_; }
    QToolButton* Bas() const { return bas_; }

signals:
    void upClick();
    void downClick();

private:
    QToolButton* haut_;
    QToolButton* bas_;
};
