#include "desk/euro_window.h"

#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/spin_button.h"
#include "ui/text.h"

#include "ui_euro_window.h"

#include <QKeyEvent>

TEurof::TEurof(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TEurof>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Once, at creation: from then on the window opens where the user left it.
    CentreSurEcran(this);

    QPushButton* const chiffres[] = {ui_->Button0, ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button4,
                                     ui_->Button5, ui_->Button6, ui_->Button7, ui_->Button8, ui_->Button9};
    for (int i = 0; i < 10; ++i)
        connect(chiffres[i], &QPushButton::clicked, this, [this, i] {
            conv_.Chiffre(i);
            Montre();
        });
    connect(ui_->Button11, &QPushButton::clicked, this, [this] {
        conv_.Convertir();
        Montre();
    });
    connect(ui_->Button10, &QPushButton::clicked, this, &QDialog::reject);
    const struct
    {
        QRadioButton* bouton;
        Sens sens;
    } sens[] = {{ui_->RadioButton1, Sens::FrancsEnEuros}, {ui_->RadioButton2, Sens::EurosEnFrancs}};
    for (const auto& s : sens)
        connect(s.bouton, &QRadioButton::toggled, this, [this, sens = s.sens](bool coche) {
            if (!coche)
                return;
            conv_.ChoisitSens(sens);
            Montre();
        });
    connect(ui_->SpinButton1, &SpinButton::upClick, this, [this] {
        conv_.Monte();
        Montre();
    });
    connect(ui_->SpinButton1, &SpinButton::downClick, this, [this] {
        conv_.Descend();
        Montre();
    });
    Montre();
}

TEurof::~TEurof() = default;

void TEurof::Montre()
{
    AfficheEntier(ui_->Label1, VersQ(conv_.Montant()));
    AfficheEntier(ui_->Label2, VersQ(conv_.Resultat()));
    ui_->Edit3->setText(VersQ(TexteTaux(conv_.Taux())));
}

void TEurof::FormActivate()
{
    conv_.Active();
    Montre();
    ui_->Button11->setFocus();
}

void TEurof::keyPressEvent(QKeyEvent* e)
{
    // Enter presses the button that has the focus ("Convertir" by default) and Esc closes.
    if (const auto frappe = FrappeAscii(e); frappe && conv_.Frappe(*frappe)) {
        Montre();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
