/*
 * Binds the deferred-debit form to the shared card window, which moves between records and writes
 * them back through Carte and MontreCarte. Both handle the four fields by their record positions,
 * converting between the widgets' text and the stored one. At each opening the account selectors
 * are refilled before a record is shown.
 */
#include "recurring/deferred_debits_window.h"

#include "tables/accounts.h"
#include "ui/combo.h"
#include "ui/qt_text.h"

#include "ui_deferred_debits_window.h"

#include <QKeyEvent>

TDebitDiffere::TDebitDiffere(Messages& messages, DebitsDifferes& table, const Comptes& comptes,
                             QWidget* parent)
    : TCarte(messages, table, parent), table_(table), comptes_(comptes),
      ui_(std::make_unique<Ui::TDebitDiffere>())
{
    ui_->setupUi(this);
    // Both accounts may be typed as well as picked.
    ui_->compteDiffere->setCompleter(nullptr);
    ui_->compteADebiter->setCompleter(nullptr);
    Surveille(ui_->compteDiffere);
    Surveille(ui_->compteADebiter);
    Surveille(ui_->dateCloture);
    Surveille(ui_->dateDebit);
    // The second list must keep the order of ChampDebit: EcritFiche uses a refusal's field index
    // to choose the widget to focus, so index 1 has to be compteADebiter.
    Installe({ui_->boutonPrecedent, ui_->boutonSuivant, ui_->boutonAjouter, ui_->boutonSupprimer,
              ui_->boutonFermer, ui_->listeFiches, ui_->dateCloture},
             {ui_->compteDiffere, ui_->compteADebiter, ui_->dateCloture, ui_->dateDebit});
}

// Defined here, where the generated form class is complete, as its deletion by the unique_ptr
// requires.
TDebitDiffere::~TDebitDiffere() = default;

std::vector<std::string> TDebitDiffere::Carte() const
{
    return {Vers1252(ui_->compteDiffere->currentText()), Vers1252(ui_->compteADebiter->currentText()),
            Vers1252(ui_->dateCloture->Texte()), Vers1252(ui_->dateDebit->Texte())};
}

void TDebitDiffere::MontreCarte(const std::vector<std::string>& champs)
{
    MontreDans(ui_->compteDiffere, champs[DdfCompteA]);
    MontreDans(ui_->compteADebiter, champs[DdfCompteB]);
    ui_->dateCloture->SetTexte(VersQ(champs[DdfCloture]));
    ui_->dateDebit->SetTexte(VersQ(champs[DdfDebit]));
}

void TDebitDiffere::RemplitSelecteurs()
{
    const auto noms = comptes_.Noms();
    RemplitSelecteur(ui_->compteDiffere, noms);
    RemplitSelecteur(ui_->compteADebiter, noms);
}

bool TDebitDiffere::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == ui_->dateDebit && e->type() == QEvent::KeyPress) {
        const auto touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Writes the card back and reads it again, which refreshes its line in the list.
            if (EcritFiche())
                LitFiche();
            // Consumed even when the card is refused, so that Enter does not go on to the dialog,
            // where it could press a default button.
            return true;
        }
    }
    return TCarte::eventFilter(objet, e);
}
