#pragma once

#include "ui/messages.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TForm3;
}

// Asks for a new account's name and opening balance. The caller sets the caption.
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(Messages& messages, QWidget* parent = nullptr);
    ~TForm3() override;

    // `existants` are the accounts' lines the new name is checked against when validated.
    void Init(const std::string& nom, const std::string& solde, std::vector<std::string> existants = {});
    // For "Modifier": the name is shown, not edited; only the balance is checked.
    void InitModif(const std::string& nom, const std::string& solde);
    // Both empty unless validated; an empty name otherwise means nothing was typed. The
    // balance comes completed to two decimals.
    void Result(std::string& nom, std::string& solde) const;
    bool Issue() const { return result() == QDialog::Accepted; }

    void okClicked();
    void annulerClicked();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    Messages& messages_;
    std::vector<std::string> existants_;
    bool modif_ = false;
    std::unique_ptr<Ui::TForm3> ui_;
};
