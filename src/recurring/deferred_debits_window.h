#pragma once

#include "recurring/card_window.h"
#include "recurring/deferred_debits.h"

#include <memory>

class TComptes;
namespace Ui {
class TDebitDiffere;
}

// "Comptes à débit différé": the deferred-debit list, which it owns, one record on the card.
class TDebitDiffere : public TCarte
{
    Q_OBJECT
public:
    TDebitDiffere(Messages& messages, const TComptes& comptes, QWidget* parent = nullptr);
    ~TDebitDiffere() override;

    // For the load and save sequence and the postings.
    DebitsDifferes& Table() { return table_; }
    const DebitsDifferes& Table() const { return table_; }

protected:
    std::vector<std::string> Carte() const override;
    void MontreCarte(const std::vector<std::string>& champs) override;
    void RemplitSelecteurs() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    const TComptes& comptes_;
    DebitsDifferes table_;
    std::unique_ptr<Ui::TDebitDiffere> ui_;
};
