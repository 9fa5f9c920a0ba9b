/*
 * Declares the card window that edits one automatic transfer at a time, with accounts and
 * categories as the sources of its selectors. The list and both tables are held by reference and
 * must outlive the window.
 */
#pragma once

#include "recurring/card_window.h"
#include "recurring/transfers.h"

#include <memory>

class Comptes;
class Postes;
namespace Ui {
class TVirement;
}

// "Virements automatiques": the transfers list of the data folder, one transfer on the card.
class TVirement : public TCarte
{
    Q_OBJECT
public:
    TVirement(Messages& messages, Virements& table, const Comptes& comptes, const Postes& postes,
              QWidget* parent = nullptr);
    // Defined where Ui::TVirement is complete, as unique_ptr needs to destroy it.
    ~TVirement() override;

    Virements& Table() { return table_; }
    const Virements& Table() const { return table_; }

protected:
    std::vector<std::string> Carte() const override;
    void MontreCarte(const std::vector<std::string>& champs) override;
    void RemplitSelecteurs() override;

private:
    Virements& table_;
    const Comptes& comptes_;
    const Postes& postes_;
    std::unique_ptr<Ui::TVirement> ui_;
};
