#pragma once

#include "ledger/budget.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

struct Date;
class Messages;
class Horloge;
class Postes;
class ModeleGrille;
namespace Ui {
class TBudget;
}

// The ledger window: one account's month, its entry line and its totals.
class TBudget : public QWidget
{
    Q_OBJECT
public:
    TBudget(Messages& messages, const Horloge& horloge, Budget& budget, Postes& postes,
            QWidget* parent = nullptr);
    ~TBudget() override;

    Budget& Core() { return budget_; }
    const Budget& Core() const { return budget_; }

    // The window becomes active: the month is written back, then read again, and the
    // category selector refilled.
    void Active();
    // Another window becomes active. Nothing is handed back: the month reaches the store as
    // soon as anyone uses the store, and the used marks are the table's own.
    void Desactive();
    // Refills the category selector, its text kept: the categories changed elsewhere. The
    // selector shows the table; it holds no mark of its own.
    void RemplitPostes();
    // After an undo or redo: the category selector refilled and, when the step touched the
    // month (`mois`), the month shown again with an empty entry line.
    void Rafraichit(bool mois);

    // False, with a message, when the account cannot be made current. `lit`: the new account's
    // month is read when the window is visible; otherwise the next activation reads it.
    bool SetCompte(const std::string& nom, bool lit = true);
    void Copier();
    void Coller();
    void SetPointage(bool actif);
    // For a run whose ledger file could not be read: months are shown, never changed.
    // `raison`, when given, is what the entry line says to a pointer resting on it.
    void SetLectureSeule(bool lectureSeule, const QString& raison = {});
    bool LectureSeule() const { return lectureSeule_; }
    // With no account to file under, the entry line takes nothing and says how to start.
    void SetAucunCompte(bool aucun);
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

signals:
    // The button of the no-account notice: the accounts window is to be opened.
    void demandeComptes();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LargeursDeDepart();
    void Aligne();
    void LitMois();
    // The month written back and read again, the entry line and a correction kept.
    void Relit();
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
    // The used mark shown: the first letter raised in the selector's text. The table gets it
    // when the entry is filed.
    void MarquePoste();
    bool DateAcceptable();
    void Corrige(int rangee);
    void Marque(int col, int rangee);
    // The texts to file: a field still showing what the program put in it gives that text
    // back whole, even where the field could not hold it unchanged.
    Saisie LigneSaisie() const;
    std::array<QString, 5> TextesChamps() const;
    bool Inchange(std::size_t champ) const;
    // Fills the entry line with texts the user did not type (a row, the copy buffer).
    void Remplit(const Saisie& saisie, bool depuisRangee);
    // The item of the category, its first letter's case aside; -1 when it is not in the list.
    int TrouvePoste(const std::string& nom) const;
    void MetAJourSaisie();
    // The entry line as it stands, and back: a window opened meanwhile leaves it as it was.
    struct Ligne
    {
        std::array<QString, 5> textes;
        std::array<std::string, 5> remplis;
        std::array<QString, 5> affiches;
        std::array<bool, 5> actifs;
        bool depuisRangee;
        QWidget* focus;
    };
    Ligne Releve() const;
    void Restaure(const Ligne& ligne);

    Messages& messages_;
    const Horloge& horloge_;
    Budget& budget_;
    Postes& postes_;
    bool actif_ = false;
    bool lectureSeule_ = false;
    bool aucunCompte_ = false;
    bool deplaceFocus_ = false;
    Saisie tampon_;
    // What the program put in each field of the entry line, and what the field then showed.
    std::array<std::string, 5> remplis_;
    std::array<QString, 5> affiches_;
    std::array<bool, 5> actifs_{};
    bool depuisRangee_ = false;

    std::unique_ptr<Ui::TBudget> ui_;
    ModeleGrille* modele_;
};
