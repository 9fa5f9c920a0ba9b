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
class QComboBox;

// "Postes de budget": the categories table, which it owns.
class TPostes : public QDialog
{
    Q_OBJECT
public:
    explicit TPostes(Messages& messages, QWidget* parent = nullptr);
    ~TPostes() override;

    // For the load and save sequence.
    Postes& Table() { return table_; }
    const Postes& Table() const { return table_; }

    // Empties the selector, items and text, and fills it with the names in list order.
    void LitPostes(QComboBox* selecteur) const;
    // The names, in list order, in place of what the list held.
    void Cpt(std::vector<std::string>& liste) const;
    // The ledger's copy back: only raised first letters are taken.
    void EcritPostes(const std::vector<std::string>& noms);

    void ajouterClicked();
    void supprimerClicked();
    void okClicked();
    // For a run whose categories file could not be read: the list is shown, never changed.
    void SetLectureSeule(bool lectureSeule);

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
    Postes table_;
    bool lectureSeule_ = false;
    std::unique_ptr<Ui::TPostes> ui_;
    ModeleGrille* modele_;
};
