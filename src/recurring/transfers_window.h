#pragma once

#include "recurring/card_window.h"
#include "recurring/transfers.h"

#include <memory>

class TComptes;
class TPostes;
namespace Ui {
class TVirement;
}

// "Virements automatiques": the transfers list, which it owns, one transfer on the card.
class TVirement : public TCarte
{
    Q_OBJECT
public:
    TVirement(Messages& messages, const TComptes& comptes, const TPostes& postes, QWidget* parent = nullptr);
    ~TVirement() override;

    // For the load and save sequence and the postings.
    Virements& Table() { return table_; }
    const Virements& Table() const { return table_; }

protected:
    std::vector<std::string> Carte() const override;
    void MontreCarte(const std::vector<std::string>& champs) override;
    void RemplitSelecteurs() override;

private:
    const TComptes& comptes_;
    const TPostes& postes_;
    Virements table_;
    std::unique_ptr<Ui::TVirement> ui_;
};
