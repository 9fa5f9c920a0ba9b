#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>

// The program's message boxes, captioned "Varnel Budget". Windows never call QMessageBox
// themselves, so that tests can answer in their place.
class Messages
{
public:
    virtual ~Messages() = default;
    // A plain box with an OK button.
    virtual void Informe(const QString& texte) = 0;
    // Question-mark icon, OK and Annuler; true for OK.
    virtual bool Confirme(const QString& texte) = 0;
    // The same question where OK loses something: Enter answers Annuler.
    virtual bool ConfirmePrudent(const QString& texte) = 0;
    // The error box.
    virtual void Erreur(const QString& texte) = 0;
    // A question whose buttons say what each answer does, the first one the default and the
    // last one what Esc answers: the index of the button pressed.
    virtual int Choisit(const QString& texte, const QStringList& boutons) = 0;
};

class MessagesQt : public Messages
{
public:
    void Informe(const QString& texte) override;
    bool Confirme(const QString& texte) override;
    bool ConfirmePrudent(const QString& texte) override;
    void Erreur(const QString& texte) override;
    int Choisit(const QString& texte, const QStringList& boutons) override;
};

// The box a message is shown in, not yet shown: its text whole and plain (never read as
// markup, it may hold a user's data), wrapped where long, its buttons below.
// The box of Choisit: a question with those buttons, the first the default, the last for Esc.
std::unique_ptr<QMessageBox> BoiteChoix(const QString& texte, const QStringList& boutons, QWidget* parent);
std::unique_ptr<QMessageBox> BoiteMessage(QMessageBox::Icon icone, const QString& texte,
                                          QMessageBox::StandardButtons boutons,
                                          QMessageBox::StandardButton parDefaut, QWidget* parent);
