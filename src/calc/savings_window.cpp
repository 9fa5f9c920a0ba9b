/*
 * Joins the savings form to the shared calculator window: the base reads the controls handed to
 * Installe and calls Calcule when a calculation is asked for. The controls exist only after
 * setupUi, hence the order in the constructor.
 */
#include "calc/savings_window.h"

#include "calc/savings.h"

#include "ui_savings_window.h"

TPlacement::TPlacement(Messages& messages, const Horloge& horloge, QWidget* parent)
    : FenetreCalcul(messages, horloge, parent), ui_(std::make_unique<Ui::TPlacement>())
{
    ui_->setupUi(this);
    Installe({ui_->apport, ui_->taux, ui_->duree, ui_->mensualite, ui_->tableau, ui_->boutonCalculer,
              ui_->boutonFermer},
             {QStringLiteral("Mois"), QStringLiteral("Date"), QStringLiteral("Capital"),
              QStringLiteral("Intérêt"), QStringLiteral("Mensualité")});
}

TPlacement::~TPlacement() = default;

Calcul TPlacement::Calcule()
{
    return CalculePlacement({Texte(ui_->apport), Texte(ui_->taux), Duree(), Texte(ui_->mensualite)},
                            Aujourdhui());
}
