#pragma once

#include "ledger/budget.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

struct Date;
struct EcritureTrouvee;
class Messages;
class Horloge;
class Comptes;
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

    // The ledger the window shows, the core's.
    Budget& Noyau() { return budget_; }
    const Budget& Noyau() const { return budget_; }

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
    // The accounts file could not be read: the notice says so and offers a backup instead.
    void SetComptesIllisibles(const QString& fichier);
    // The accounts whose opening balances the month's balances start from.
    void SuitComptes(const Comptes* comptes) { comptes_ = comptes; }
    // The current account's balances at the end of the month on screen; nothing while its
    // opening balance does not read or there is no account. `auJour` as CalculeSoldes.
    std::optional<SoldesMois> SoldesAffiches(int auJour = 0) const;
    // The balance of every account line; throws the conversion error of a bad opening balance.
    void Soldes(std::vector<std::string>& comptes) const { budget_.Soldes(comptes); }

    void Valide();
    void Supprime();
    void MoisSuivant();
    void MoisPrecedent();
    void AllerAuMois(int mois);
    // Selects the row of the month on screen that shows this entry (RangeeEcriture); false,
    // with nothing selected, when no row holds all its cells.
    bool SelectionneEcriture(const EcritureTrouvee& ecriture);

signals:
    // The button of the no-account notice: the accounts window is to be opened.
    void demandeComptes();
    // Its button when the accounts file could not be read: a backup is to be restored.
    void demandeRestauration();
    // The balances were computed again: a row, a mark, the month or the account changed.
    void soldesChanges();
    // A notice for the frame's status line.
    void etat(const QString& texte);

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
    void AfficheSoldes();
    // The selected row's entry into the copy buffer.
    void CopieRangee();
    // An entry dated in another month: filed there (true, shown there), or here (false); nothing
    // when the user cancels.
    std::optional<bool> ClasseAilleurs(const Saisie& saisie);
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
    const Comptes* comptes_ = nullptr;
    bool comptesIllisibles_ = false;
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
