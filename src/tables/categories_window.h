#pragma once

#include "tables/categories.h"
#include "ui/messages.h"

#include <QDialog>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModeleGrille;
namespace Ui {
class TPostes;
}

// "Postes de budget": the categories table of the data folder.
class TPostes : public QDialog
{
    Q_OBJECT
public:
    TPostes(Messages& messages, Postes& table, QWidget* parent = nullptr);
    ~TPostes() override;

    Postes& Table() { return table_; }
    const Postes& Table() const { return table_; }

    void ajouterClicked();
    void supprimerClicked();
    void okClicked();
    // For a run whose categories file could not be read: the list is shown, never changed.
    void SetLectureSeule(bool lectureSeule);
    // How deletion learns whether a category is in use in fact.
    void SetEmploi(Postes::Emploi employe) { employe_ = std::move(employe); }

signals:
    // After each change made in this window, so that the holders of a copy refill it before
    // giving it back.
    void postesModifies();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    std::optional<std::size_t> Selection() const;

    Messages& messages_;
    Postes& table_;
    Postes::Emploi employe_;
    bool lectureSeule_ = false;
    std::unique_ptr<Ui::TPostes> ui_;
    ModeleGrille* modele_;
};
