#include "desk/clock_window.h"

#include "ui/dialog.h"
#include "ui/guard.h"
#include "ui/qt_text.h"
#include "ui/spin_button.h"

#include "ui_clock_window.h"

#include <QTimer>

THorloge::THorloge(const Horloge& horloge, Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), cadran_(horloge), ui_(std::make_unique<Ui::THorloge>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    // The figures and the radio buttons cover their frames, as drawn on the form.
    for (QWidget* cadre :
         std::initializer_list<QWidget*>{ui_->fond, ui_->cadreHeure, ui_->cadreDate, ui_->choixFigure})
        cadre->setAttribute(Qt::WA_LayoutOnEntireRect);
    TouchesALaPolice({ui_->boutonReglage, ui_->boutonFermer});
    MinimumsSelonPolice(this);
    TailleFixe(this);

    QRadioButton* const figures[] = {ui_->figureHeure, ui_->figureMinute, ui_->figureJour, ui_->figureMois,
                                     ui_->figureAnnee};
    for (int i = 0; i < 5; ++i)
        connect(figures[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            if (coche)
                cadran_.Choisit(static_cast<Figure>(i));
        });
    connect(ui_->fleches, &SpinButton::upClick, this, [this] { Pas(true); });
    connect(ui_->fleches, &SpinButton::downClick, this, [this] { Pas(false); });
    connect(ui_->boutonReglage, &QPushButton::clicked, this, [this] {
        cadran_.Regle();
        if (cadran_.Rafraichissement())
            minuterie_->start();
        else
            minuterie_->stop();
        Montre();
    });
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);

    // Running from creation, also while the window is closed, until "Set" stops it.
    minuterie_ = new QTimer(this);
    minuterie_->setObjectName(QStringLiteral("minuterie"));
    minuterie_->setInterval(1000);
    connect(minuterie_, &QTimer::timeout, this, [this] {
        cadran_.Rafraichit();
        Montre();
    });
    minuterie_->start();
    cadran_.Rafraichit();
    Montre();
}

THorloge::~THorloge() = default;

void THorloge::Montre()
{
    ui_->heure->setText(VersQ(cadran_.TexteHeure()));
    ui_->date->setText(VersQ(cadran_.TexteDate()));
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
