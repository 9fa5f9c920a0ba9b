#pragma once

#include "tables/accounts.h"
#include "ui/messages.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModeleGrille;
namespace Ui {
class TComptes;
}
class TForm3;

// "Gestion des comptes": the accounts table of the data folder, with the total of the opening
// balances.
class TComptes : public QDialog
{
    Q_OBJECT
public:
    TComptes(Messages& messages, Comptes& table, TForm3& form3, QWidget* parent = nullptr);
    ~TComptes() override;

    Comptes& Table() { return table_; }
    const Comptes& Table() const { return table_; }

    // Shows the total, or the error of a balance that is not a number (the field then keeps
    // its text).
    void SoldeTot();

    // How deletion learns whether an account is in use; without it, none is.
    void SetEmploi(Comptes::Emploi employe) { employe_ = std::move(employe); }

    void ajouterClicked();
    // "Modifier": the opening balance of the selected account, its name kept.
    void modifierClicked();
    void supprimerClicked();
    void okClicked();
    // For a run whose accounts file could not be read: the list is shown, never changed.
    void SetLectureSeule(bool lectureSeule);

signals:
    // An account was added, changed or deleted.
    void comptesModifies();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    Messages& messages_;
    TForm3& form3_;
    std::unique_ptr<Ui::TComptes> ui_;
    Comptes& table_;
    bool lectureSeule_ = false;
    Comptes::Emploi employe_;
    ModeleGrille* modele_;
    std::optional<std::size_t> Choisi() const;
};
