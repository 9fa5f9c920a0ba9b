#include "desk/euro_window.h"

#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "ui/spin_button.h"

#include "ui_euro_window.h"

#include <QKeyEvent>

TEurof::TEurof(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), ui_(std::make_unique<Ui::TEurof>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    // The displays and the radio buttons cover their frames, as drawn on the form.
    for (QWidget* cadre :
         std::initializer_list<QWidget*>{ui_->cadreMontant, ui_->cadreResultat, ui_->choixSens})
        cadre->setAttribute(Qt::WA_LayoutOnEntireRect);
    TouchesALaPolice(findChildren<QPushButton*>());
    MinimumsSelonPolice(this);
    TailleFixe(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Once, at creation: from then on the window opens where the user left it.
    CentreSurEcran(this);

    QPushButton* const chiffres[] = {ui_->chiffre0, ui_->chiffre1, ui_->chiffre2, ui_->chiffre3,
                                     ui_->chiffre4, ui_->chiffre5, ui_->chiffre6, ui_->chiffre7,
                                     ui_->chiffre8, ui_->chiffre9};
    for (int i = 0; i < 10; ++i)
        connect(chiffres[i], &QPushButton::clicked, this, [this, i] {
            conv_.Chiffre(i);
            Montre();
        });
    connect(ui_->boutonConvertir, &QPushButton::clicked, this, [this] {
        conv_.Convertir();
        Montre();
        DitRefus();
    });
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    const struct
    {
        QRadioButton* bouton;
        Sens sens;
    } sens[] = {{ui_->francsEnEuros, Sens::FrancsEnEuros}, {ui_->eurosEnFrancs, Sens::EurosEnFrancs}};
    for (const auto& s : sens)
        connect(s.bouton, &QRadioButton::toggled, this, [this, sens = s.sens](bool coche) {
            if (!coche)
                return;
            conv_.ChoisitSens(sens);
            Montre();
        });
    connect(ui_->flechesTaux, &SpinButton::upClick, this, [this] {
        conv_.Monte();
        Montre();
    });
    connect(ui_->flechesTaux, &SpinButton::downClick, this, [this] {
        conv_.Descend();
        Montre();
    });
    Montre();
}

TEurof::~TEurof() = default;

void TEurof::Montre()
{
    AfficheEntier(ui_->montant, VersQ(conv_.Montant()));
    AfficheEntier(ui_->resultat, VersQ(conv_.Resultat()));
    ui_->taux->setText(VersQ(TexteTaux(conv_.Taux())));
}

void TEurof::DitRefus()
{
    if (!conv_.Refus().empty())
        messages_.Erreur(VersQ(conv_.Refus()));
}

void TEurof::FormActivate()
{
    conv_.Active();
    Montre();
    ui_->boutonConvertir->setFocus();
}

void TEurof::keyPressEvent(QKeyEvent* e)
{
    // Enter presses the button that has the focus ("Convertir" by default) and Esc closes.
    if (const auto frappe = FrappeAscii(e); frappe && conv_.Frappe(*frappe)) {
        Montre();
        e->accept();
        DitRefus();
        return;
    }
    QDialog::keyPressEvent(e);
}
