/*
 * Connects the buttons and keyboard of the calculator window to the calculation in calc_. Both
 * routes go through Agit, which runs the operation under Garde and then rewrites the label from
 * Affichage, so the label holds no state of its own. Opening work is in FormActivate, which clears
 * the calculation and gives the focus to "=".
 */
#include "desk/calculator_window.h"

#include "ui/dialog.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/text.h"

#include "ui_calculator_window.h"

#include <QKeyEvent>

TPocket::TPocket(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), ui_(std::make_unique<Ui::TPocket>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    ui_->Label1->clear();

    QPushButton* const chiffres[] = {ui_->Button0, ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button4,
                                     ui_->Button5, ui_->Button6, ui_->Button7, ui_->Button8, ui_->Button9};
    // The slot runs long after this loop has ended, so i is captured by value; a reference would
    // dangle.
    for (int i = 0; i < 10; ++i)
        connect(chiffres[i], &QPushButton::clicked, this,
                [this, i] { Agit([this, i] { calc_.Chiffre(i); }); });
    const struct
    {
        QPushButton* bouton;
        char operateur;
    } operations[] = {{ui_->Button12, '+'}, {ui_->Button13, '-'}, {ui_->Button14, '*'}, {ui_->Button15, '/'}};
    for (const auto& o : operations)
        connect(o.bouton, &QPushButton::clicked, this,
                [this, op = o.operateur] { Agit([this, op] { calc_.Operation(op); }); });
    connect(ui_->Button10, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Virgule(); }); });
    connect(ui_->Button11, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Egal(); }); });
    connect(ui_->Button16, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Inverse(); }); });
    connect(ui_->Button17, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Racine(); }); });
    connect(ui_->Button18, &QPushButton::clicked, this, [this] {
        Agit([this] { calc_.Efface(); });
        ui_->Button11->setFocus();
    });
    connect(ui_->Button19, &QPushButton::clicked, this, &QDialog::reject);
}

TPocket::~TPocket() = default;

template <class F> void TPocket::Agit(F&& operation)
{
    Garde(messages_, std::forward<F>(operation));
    AfficheEntier(ui_->Label1, VersQ(calc_.Affichage()));
}

void TPocket::FormActivate()
{
    Agit([this] { calc_.Efface(); });
    ui_->Button11->setFocus();
}

void TPocket::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc stay with the dialog: Enter presses the button that has the focus.
    if (const auto frappe = FrappeAscii(e)) {
        const char touche = *frappe;
        // Starts true because a Frappe that throws never assigns it: the key then still counts as
        // handled and does not go on to the dialog.
        bool traitee = true;
        Agit([&] { traitee = calc_.Frappe(touche); });
        if (traitee) {
            // "C" hands Enter back to "=", as its button does.
            if (touche == 'c' || touche == 'C')
                ui_->Button11->setFocus();
            e->accept();
            return;
        }
    }
    // Reached for keys that gave no character or that Frappe refused, which keep their usual
    // effect in a dialog.
    QDialog::keyPressEvent(e);
}
