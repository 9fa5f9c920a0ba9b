#pragma once

#include "reports/report_choices.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;

// The accounts a report counts: "Ce compte" (the frame's), "Tous les comptes", or "Comptes
// choisis", whose list of ticked accounts (Liste(), placed by the window where it has room)
// shows only then. Every change emits change().
class TChoixComptes : public QWidget
{
    Q_OBJECT
public:
    explicit TChoixComptes(QWidget* parent = nullptr);
    QListWidget* Liste() const { return liste_; }

    // The accounts to choose from; those ticked before stay ticked, a new one comes unticked.
    void SetComptes(const std::vector<std::string>& noms);
    // Without emitting change(); `choisis` ticked in the list (names not in it are dropped).
    void Choisit(ChoixRapport::Portee portee, const std::vector<std::string>& choisis);
    ChoixRapport::Portee Portee() const;
    // The accounts ticked, in the list's order.
    std::vector<std::string> Choisis() const;

signals:
    void change();

private:
    void MontreListe();
    QComboBox* portee_;
    QListWidget* liste_;
    // Ticked before the list was known: a remembered choice waiting for SetComptes.
    std::vector<std::string> enAttente_;
};
