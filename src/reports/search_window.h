#pragma once

#include <QDialog>
#include <memory>

class Ecritures;
class Horloge;
class Messages;
class ModeleResultats;
class Postes;
namespace Ui {
class TRechercher;
}

// "Rechercher": the entries of every account by dates, category and amounts, one line each.
// It reads the ledger store in place: nothing changes it while this modal window is open.
class TRechercher : public QDialog
{
    Q_OBJECT
public:
    TRechercher(const Ecritures& store, const Postes& postes, Messages& messages, const Horloge& horloge,
                QWidget* parent = nullptr);
    ~TRechercher() override;

    // Blank criteria take their defaults, written into their fields; the list is emptied, then
    // filled with the entries found. A bound that does not read stops the search with its
    // message; a stored amount that does not read leaves its entry out, with one message after.
    void Button2Click();

protected:
    // Each opening (not the return from a message box): the categories afresh with
    // "Tous les postes" chosen, the last date set to today, the focus in the first date.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    const Ecritures& store_;
    const Postes& postes_;
    Messages& messages_;
    const Horloge& horloge_;
    std::unique_ptr<Ui::TRechercher> ui_;
    ModeleResultats* modele_;
};
