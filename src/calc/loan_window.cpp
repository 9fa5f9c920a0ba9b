#include "calc/loan_window.h"

#include "calc/loan.h"

#include "ui_loan_window.h"

TEmprunt::TEmprunt(Messages& messages, const Horloge& horloge, QWidget* parent)
    : FenetreCalcul(messages, horloge, parent), ui_(std::make_unique<Ui::TEmprunt>())
{
    ui_->setupUi(this);
    Installe(
        {ui_->Edit1, ui_->Edit2, ui_->SpinEdit1, ui_->Edit3, ui_->StringGrid1, ui_->Button2, ui_->Button1},
        {QStringLiteral("Mois"), QStringLiteral("Date"), QStringLiteral("Capital"), QStringLiteral("Intérêt"),
         QStringLiteral("Solde")});
}

TEmprunt::~TEmprunt() = default;

Calcul TEmprunt::Calcule()
{
    return CalculeEmprunt({Texte(ui_->Edit1), Texte(ui_->Edit2), Duree(), Texte(ui_->Edit3)}, Aujourdhui());
}
