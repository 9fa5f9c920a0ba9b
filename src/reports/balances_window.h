#pragma once

#include "reports/report_rows.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class Comptes;
class Ecritures;
class Horloge;
class Messages;
class QDateEdit;
class ModeleGrille;
namespace Ui {
class TSoldes;
}

// "Soldes des comptes": every account's balance in its "Débit" or "Crédit" column; once given
// the store, beside them each account's balance on a chosen day (today at first), the entries
// dated after it left out.
class TSoldes : public QDialog
{
    Q_OBJECT
public:
    explicit TSoldes(const Horloge& horloge, QWidget* parent = nullptr);
    ~TSoldes() override;

    // From the balance list (name, code-0 character, balance text), which the caller keeps:
    // the title with today's date and one row per account, none left from before.
    void Init(const std::vector<std::string>& soldes);
    // The print and export commands, whose errors go to `messages`.
    void AjouteCommandes(Messages& messages);
    // The column of the balances on a day, read from `store` for the accounts of `comptes`
    // (whose lines are those of the balance list, in the same order), and its day field.
    void AuJour(const Ecritures& store, const Comptes& comptes);

protected:
    void showEvent(QShowEvent* e) override;

private:
    const Horloge& horloge_;
    std::unique_ptr<Ui::TSoldes> ui_;
    std::vector<RangeeRapport> rangees_;
    // The grid's cells: the rows, with the day's balance where it is shown.
    std::vector<std::vector<std::string>> cellules_;
    ModeleGrille* modele_;
    const Ecritures* store_ = nullptr;
    const Comptes* comptes_ = nullptr;
    QDateEdit* jour_ = nullptr;
    void Presente();
};
