#pragma once

#include "calc/plan_window.h"

#include <memory>

namespace Ui {
class TPlacement;
}

// "Placements": how savings grow with a deposit every month.
class TPlacement : public FenetreCalcul
{
    Q_OBJECT
public:
    TPlacement(Messages& messages, const Horloge& horloge, QWidget* parent = nullptr);
    ~TPlacement() override;

protected:
    Calcul Calcule() override;

private:
    std::unique_ptr<Ui::TPlacement> ui_;
};
