#include "desk/clock_window.h"

#include "ui/dialog.h"
#include "ui/guard.h"
#include "ui/spin_button.h"
#include "ui/text.h"

#include "ui_clock_window.h"

#include <QTimer>

THorloge::THorloge(const Horloge& horloge, Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), cadran_(horloge), ui_(std::make_unique<Ui::THorloge>())
{
    ui_->setupUi(this);
    BordureDialogue(this);

    QRadioButton* const figures[] = {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3,
                                     ui_->RadioButton4, ui_->RadioButton5};
    for (int i = 0; i < 5; ++i)
        connect(figures[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            if (coche)
                cadran_.Choisit(static_cast<Figure>(i));
        });
    connect(ui_->SpinButton1, &SpinButton::upClick, this, [this] { Pas(true); });
    connect(ui_->SpinButton1, &SpinButton::downClick, this, [this] { Pas(false); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] {
        cadran_.Regle();
        if (cadran_.Rafraichissement())
            Timer1->start();
        else
            Timer1->stop();
        Montre();
    });
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::reject);

    // Running from creation, also while the window is closed, until "Set" stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        cadran_.Rafraichit();
        Montre();
    });
    Timer1->start();
    cadran_.Rafraichit();
    Montre();
}

THorloge::~THorloge() = default;

void THorloge::Montre()
{
    ui_->Label1->setText(VersQ(cadran_.TexteHeure()));
    ui_->Label2->setText(VersQ(cadran_.TexteDate()));
}

void THorloge::Pas(bool haut)
{
    Garde(messages_, [&] { haut ? cadran_.Monte() : cadran_.Descend(); });
    Montre();
}

void THorloge::FormActivate()
{
    cadran_.Rafraichit();
    Montre();
}
