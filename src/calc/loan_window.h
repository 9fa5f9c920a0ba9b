#pragma once

#include "calc/plan_window.h"

#include <memory>

namespace Ui {
class TEmprunt;
}

// "Emprunts": the monthly payment of a loan and its amortisation table.
class TEmprunt : public FenetreCalcul
{
    Q_OBJECT
public:
    TEmprunt(Messages& messages, const Horloge& horloge, QWidget* parent = nullptr);
    ~TEmprunt() override;

protected:
    Calcul Calcule() override;

private:
    std::unique_ptr<Ui::TEmprunt> ui_;
};
