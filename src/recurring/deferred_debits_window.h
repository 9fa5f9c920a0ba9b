/*
 * Declares the card window for the deferred-debit list; the base class calls its overrides to read
 * the card, show a record and fill the selectors. The list and the accounts are held by reference,
 * so both must outlive the window.
 */
#pragma once

#include "recurring/card_window.h"
#include "recurring/deferred_debits.h"

#include <memory>

class Comptes;
namespace Ui {
class TDebitDiffere;
}

// "Comptes à débit différé": the deferred-debit list of the data folder, one record on the card.
class TDebitDiffere : public TCarte
{
    Q_OBJECT
public:
    TDebitDiffere(Messages& messages, DebitsDifferes& table, const Comptes& comptes,
                  QWidget* parent = nullptr);
    // Cannot be defined in this header: destroying ui_ needs the complete Ui class, which is only
    // declared here.
    ~TDebitDiffere() override;

    DebitsDifferes& Table() { return table_; }
    const DebitsDifferes& Table() const { return table_; }

protected:
    std::vector<std::string> Carte() const override;
    void MontreCarte(const std::vector<std::string>& champs) override;
    void RemplitSelecteurs() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    DebitsDifferes& table_;
    const Comptes& comptes_;
    std::unique_ptr<Ui::TDebitDiffere> ui_;
};
