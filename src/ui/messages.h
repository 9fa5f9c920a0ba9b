#pragma once

#include <QString>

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
    // The error box.
    virtual void Erreur(const QString& texte) = 0;
};

class MessagesQt : public Messages
{
public:
    void Informe(const QString& texte) override;
    bool Confirme(const QString& texte) override;
    void Erreur(const QString& texte) override;
};
