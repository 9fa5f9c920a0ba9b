/*
 * Each button or accepted key ends in one call on calc_, wrapped by Agit, which runs it through
 * Garde and then redraws the display. The window keeps no number of its own: the display text is
 * taken from calc_ after the action. "=" receives the focus on opening and after a clear, so that
 * Enter computes the result.
 */
#include "desk/pocket_window.h"

#include "ui/dialog.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/qt_text.h"

#include "ui_pocket_window.h"

#include <QKeyEvent>

TPocket::TPocket(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), ui_(std::make_unique<Ui::TPocket>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    ui_->affichage->clear();
    TouchesALaPolice(findChildren<QPushButton*>());
    MinimumsSelonPolice(this);
    TailleFixe(this);

    QPushButton* const chiffres[] = {ui_->chiffre0, ui_->chiffre1, ui_->chiffre2, ui_->chiffre3,
                                     ui_->chiffre4, ui_->chiffre5, ui_->chiffre6, ui_->chiffre7,
                                     ui_->chiffre8, ui_->chiffre9};
    // The position in chiffres is the digit sent, so the array must stay in order from 0 to 9. i
    // is captured by value because it no longer exists when a click arrives.
    for (int i = 0; i < 10; ++i)
        connect(chiffres[i], &QPushButton::clicked, this,
                [this, i] { Agit([this, i] { calc_.Chiffre(i); }); });
    const struct
    {
        QPushButton* bouton;
        char operateur;
    } operations[] = {
        {ui_->boutonPlus, '+'}, {ui_->boutonMoins, '-'}, {ui_->boutonFois, '*'}, {ui_->boutonDivise, '/'}};
    for (const auto& o : operations)
        connect(o.bouton, &QPushButton::clicked, this,
                [this, op = o.operateur] { Agit([this, op] { calc_.Operation(op); }); });
    connect(ui_->boutonVirgule, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Virgule(); }); });
    connect(ui_->boutonEgal, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Egal(); }); });
    connect(ui_->boutonInverse, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Inverse(); }); });
    connect(ui_->boutonRacine, &QPushButton::clicked, this, [this] { Agit([this] { calc_.Racine(); }); });
    connect(ui_->boutonEfface, &QPushButton::clicked, this, [this] {
        Agit([this] { calc_.Efface(); });
        ui_->boutonEgal->setFocus();
    });
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TPocket::~TPocket() = default;

// The display is read after Garde returns, so it shows whatever state the operation left in calc_.
template <class F> void TPocket::Agit(F&& operation)
{
    Garde(messages_, std::forward<F>(operation));
    AfficheEntier(ui_->affichage, VersQ(calc_.Affichage()));
}

void TPocket::FormActivate()
{
    Agit([this] { calc_.Efface(); });
    ui_->boutonEgal->setFocus();
}

void TPocket::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc stay with the dialog: Enter presses the button that has the focus.
    if (const auto frappe = FrappeAscii(e)) {
        const char touche = *frappe;
        // Starts as true so that, if Frappe ends in an exception that Garde absorbs, the key still
        // counts as handled and does not also reach the dialog.
        bool traitee = true;
        Agit([&] { traitee = calc_.Frappe(touche); });
        if (traitee) {
            // "C" hands Enter back to "=", as its button does.
            if (touche == 'c' || touche == 'C')
                ui_->boutonEgal->setFocus();
            e->accept();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
