#pragma once

#include "recurring/records.h"
#include "ui/messages.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// What the transfer and deferred-debit windows share: a card showing the record at the
// current position, the list of every record below it, the tool bar to move, add and delete,
// and the write-back of the card before every move and at closing.
class TCarte : public QDialog
{
    Q_OBJECT
public:
    ListeFiches& Liste() { return liste_; }
    const ListeFiches& Liste() const { return liste_; }

    // The current record into the card, the list redrawn, the focus in the first date.
    void LitFiche();
    // The card back into the current record; false, with the message shown and the focus in
    // the field, when the card cannot be kept.
    bool EcritFiche();
    void EcritListe();
    // The current record's line as the card holds it now, before it is written back.
    void MontreLigneCourante();
    // A list whose file could not be read is shown but not changed: it is not saved either.
    void SetLectureSeule(bool lectureSeule);

    void suivantClicked();   // next
    void precedentClicked(); // previous
    void ajouterClicked();   // "Ajouter"
    void supprimerClicked(); // "Supprimer"
    void fermerClicked();    // "Fermer"

protected:
    TCarte(Messages& messages, ListeFiches& liste, QWidget* parent);

    struct Controles
    {
        QToolButton* precedent;
        QToolButton* suivant;
        QToolButton* ajouter;
        QToolButton* supprimer;
        QPushButton* fermer;
        QListWidget* liste;
        QWidget* date; // where LitFiche puts the focus
    };
    // Once the form is set up: connects the tool bar and watches the card's fields, given in
    // the order of the record's fields.
    void Installe(const Controles& controles, const std::vector<QWidget*>& champs);
    // Any change the user makes in the field marks the list.
    void Surveille(QLineEdit* champ);
    void Surveille(QComboBox* selecteur);

    // The card's texts, field by field, and the record's fields onto the card.
    virtual std::vector<std::string> Carte() const = 0;
    virtual void MontreCarte(const std::vector<std::string>& champs) = 0;
    // The account (and category) lists, refilled at each opening.
    virtual void RemplitSelecteurs() = 0;

    // Shows a text in a selector, picked in its list when it is there, else as it stands.
    static void MontreDans(QComboBox* selecteur, const std::string& texte);

    void showEvent(QShowEvent* e) override;
    void done(int resultat) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

    Messages& messages_;

private:
    ListeFiches& liste_;
    Controles c_{};
    std::vector<QWidget*> champs_;
    std::vector<std::string> lue_;
};
