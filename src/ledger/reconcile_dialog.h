#pragma once

#include <QDialog>
#include <memory>
#include <string>

class TBudget;
namespace Ui {
class TRapprochement;
}

// Checking the ledger against a bank statement. It stays open beside the ledger: the user
// ticks and unticks entries there (the reconciliation mode is on) while the difference between
// the statement's closing balance and the pointed balance at its date follows each mark.
class TRapprochement : public QDialog
{
    Q_OBJECT
public:
    TRapprochement(TBudget& budget, QWidget* parent = nullptr);
    ~TRapprochement() override;

    // Shows it, or brings it forward, the statement's fields as they were left.
    void Montre();
    // Shows it with a statement's date (dd/mm/yyyy) and closing balance already in place: what
    // an imported statement that states its balance hands over.
    void Propose(const std::string& date, double solde);
    // Computes the difference again from the fields and the ledger as it stands.
    void Calcule();

private:
    TBudget& budget_;
    std::unique_ptr<Ui::TRapprochement> ui_;
    bool place_ = false;
};
