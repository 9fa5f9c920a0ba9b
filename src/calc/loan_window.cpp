/*
 * Joins the loan form to the shared calculator window, whose button handler calls Calcule back for
 * the figures. setupUi has to run before Installe, which takes the controls it creates.
 */
#include "calc/loan_window.h"

#include "calc/loan.h"

#include "ui_loan_window.h"

TEmprunt::TEmprunt(Messages& messages, const Horloge& horloge, QWidget* parent)
    : FenetreCalcul(messages, horloge, parent), ui_(std::make_unique<Ui::TEmprunt>())
{
    ui_->setupUi(this);
    Installe({ui_->montant, ui_->taux, ui_->duree, ui_->mensualite, ui_->tableau, ui_->boutonCalculer,
              ui_->boutonFermer},
             {QStringLiteral("Mois"), QStringLiteral("Date"), QStringLiteral("Capital"),
              QStringLiteral("Intérêt"), QStringLiteral("Solde")});
}

TEmprunt::~TEmprunt() = default;

Calcul TEmprunt::Calcule()
{
    return CalculeEmprunt({Texte(ui_->montant), Texte(ui_->taux), Duree(), Texte(ui_->mensualite)},
                          Aujourdhui());
}
