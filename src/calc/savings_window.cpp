#include "calc/savings_window.h"

#include "calc/savings.h"

#include "ui_savings_window.h"

TPlacement::TPlacement(Messages& messages, const Horloge& horloge, QWidget* parent)
    : FenetreCalcul(messages, horloge, parent), ui_(std::make_unique<Ui::TPlacement>())
{
    ui_->setupUi(this);
    Installe(
        {ui_->Edit1, ui_->Edit2, ui_->SpinEdit1, ui_->Edit3, ui_->StringGrid1, ui_->Button2, ui_->Button1},
        {QStringLiteral("Mois"), QStringLiteral("Date"), QStringLiteral("Capital"), QStringLiteral("Intérêt"),
         QStringLiteral("Mensualité")});
}

TPlacement::~TPlacement() = default;

Calcul TPlacement::Calcule()
{
    return CalculePlacement({Texte(ui_->Edit1), Texte(ui_->Edit2), Duree(), Texte(ui_->Edit3)}, Aujourdhui());
}
