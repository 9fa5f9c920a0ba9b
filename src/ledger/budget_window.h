#pragma once

#include "ledger/budget.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

struct Date;
class Messages;
class Horloge;
class TPostes;
class ModeleMois;
namespace Ui {
class TBudget;
}

// The ledger window: one account's month, its entry line and its totals.
class TBudget : public QWidget
{
    Q_OBJECT
public:
    TBudget(Messages& messages, const Horloge& horloge, TPostes& postes, QWidget* parent = nullptr);
    ~TBudget() override;

    Budget& Core() { return budget_; }
    const Budget& Core() const { return budget_; }

    // The window becomes active: the month is written back, then read again, and the
    // category selector refilled.
    void Active();
    // Another window becomes active: the month and the categories' used marks go back.
    void Desactive();
    // Gives the category selector's list back to the categories window.
    void RendPostes();

    // False, with a message, when the account cannot be made current. `lit`: the new account's
    // month is read when the window is visible; otherwise the next activation reads it.
    bool SetCompte(const std::string& nom, bool lit = true);
    void Copier();
    void Coller();
    void SetPointage(bool actif);
    // For a run whose ledger file could not be read: months are shown, never changed.
    void SetLectureSeule(bool lectureSeule);
    // The balance of every account line; throws the conversion error of a bad opening balance.
    void Soldes(std::vector<std::string>& comptes) const { budget_.Soldes(comptes); }

    void Valide();
    void Supprime();
    void MoisSuivant();
    void MoisPrecedent();
    void AllerAuMois(int mois);
    // Selects the first row of the month on screen with these date, category and description
    // texts (the date and category alone when none has all three); false when there is none.
    bool SelectionneEcriture(const std::string& date, const std::string& poste,
                             const std::string& description);

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    TBudget(Messages& messages, const Horloge& horloge, TPostes& postes, const Date& aujourdhui,
            QWidget* parent);
    void LitMois();
    void MontreMois();
    void Raz();
    void Affiche();
    // `signale`: an amount that does not read is reported (once per read of a month).
    void AfficheTotaux(bool signale);
    void Navigue(const std::function<void()>& aller);
    void CompleteDate();
    void Focus(QWidget* champ);
    void FocusApres(QWidget* champ);
    // On leaving the selector: a category is required when there are some, then the mark.
    void VerifiePoste();
    // The used mark: the first letter raised, in the selector's text and in its list item.
    void MarquePoste();
    bool DateAcceptable();
    void Corrige(int rangee);
    void Marque(int col, int rangee);
    Saisie LigneSaisie() const;

    Messages& messages_;
    const Horloge& horloge_;
    TPostes& postes_;
    Budget budget_;
    bool actif_ = false;
    bool lectureSeule_ = false;
    bool deplaceFocus_ = false;
    std::array<QString, 5> tampon_;

    std::unique_ptr<Ui::TBudget> ui_;
    ModeleMois* modele_;
};
