#pragma once

#include "reports/report_rows.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class Horloge;
class Messages;
class ModeleGrille;
namespace Ui {
class TSoldes;
}

// "Soldes des comptes": every account's balance in its "Débit" or "Crédit" column.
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

protected:
    void showEvent(QShowEvent* e) override;

private:
    const Horloge& horloge_;
    std::unique_ptr<Ui::TSoldes> ui_;
    std::vector<RangeeRapport> rangees_;
    ModeleGrille* modele_;
};
