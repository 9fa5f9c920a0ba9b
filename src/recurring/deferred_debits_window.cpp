#include "recurring/deferred_debits_window.h"

#include "tables/accounts.h"
#include "ui/combo.h"
#include "ui/text.h"

#include "ui_deferred_debits_window.h"

#include <QKeyEvent>

TDebitDiffere::TDebitDiffere(Messages& messages, DebitsDifferes& table, const Comptes& comptes,
                             QWidget* parent)
    : TCarte(messages, table, parent), table_(table), comptes_(comptes),
      ui_(std::make_unique<Ui::TDebitDiffere>())
{
    ui_->setupUi(this);
    // Both accounts may be typed as well as picked.
    ui_->ComboBox1->setCompleter(nullptr);
    ui_->ComboBox2->setCompleter(nullptr);
    Surveille(ui_->ComboBox1);
    Surveille(ui_->ComboBox2);
    Surveille(ui_->MaskEdit1);
    Surveille(ui_->MaskEdit2);
    Installe({ui_->SpeedButton2, ui_->SpeedButton1, ui_->SpeedButton3, ui_->SpeedButton4, ui_->Button1,
              ui_->ListBox1, ui_->MaskEdit1},
             {ui_->ComboBox1, ui_->ComboBox2, ui_->MaskEdit1, ui_->MaskEdit2});
}

TDebitDiffere::~TDebitDiffere() = default;

std::vector<std::string> TDebitDiffere::Carte() const
{
    return {Vers1252(ui_->ComboBox1->currentText()), Vers1252(ui_->ComboBox2->currentText()),
            Vers1252(ui_->MaskEdit1->Texte()), Vers1252(ui_->MaskEdit2->Texte())};
}

void TDebitDiffere::MontreCarte(const std::vector<std::string>& champs)
{
    MontreDans(ui_->ComboBox1, champs[DdfCompteA]);
    MontreDans(ui_->ComboBox2, champs[DdfCompteB]);
    ui_->MaskEdit1->SetTexte(VersQ(champs[DdfCloture]));
    ui_->MaskEdit2->SetTexte(VersQ(champs[DdfDebit]));
}

void TDebitDiffere::RemplitSelecteurs()
{
    const auto noms = comptes_.Noms();
    RemplitSelecteur(ui_->ComboBox1, noms);
    RemplitSelecteur(ui_->ComboBox2, noms);
}

bool TDebitDiffere::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == ui_->MaskEdit2 && e->type() == QEvent::KeyPress) {
        const auto touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Writes the card back and reads it again, which refreshes its line in the list.
            if (EcritFiche())
                LitFiche();
            return true;
        }
    }
    return TCarte::eventFilter(objet, e);
}
