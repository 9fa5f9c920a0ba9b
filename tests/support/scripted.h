#pragma once

#include "common/date.h"
#include "ui/messages.h"

#include <QList>
#include <QString>

// Stand-ins for tests: message boxes that record what was asked and answer as told, and a
// clock that shows the time it is given.
class MessagesScriptes : public Messages
{
public:
    enum Sorte { Information, Confirmation, Erreur_, Choix };
    struct Message
    {
        Sorte sorte;
        QString texte;
        // A confirmation whose Enter answers Annuler.
        bool annulerParDefaut = false;
    };

    void Informe(const QString& texte) override { recus.append({Information, texte}); }
    bool Confirme(const QString& texte) override
    {
        recus.append({Confirmation, texte});
        return reponses.isEmpty() ? true : reponses.takeFirst();
    }
    bool ConfirmePrudent(const QString& texte) override
    {
        recus.append({Confirmation, texte, true});
        return reponses.isEmpty() ? true : reponses.takeFirst();
    }
    void Erreur(const QString& texte) override { recus.append({Erreur_, texte}); }
    // Answered from `choix` (the button's index), else from `reponses` as a confirmation (OK:
    // the first button, Annuler: the last), else the first button.
    int Choisit(const QString& texte, const QStringList& boutons) override
    {
        recus.append({Choix, texte});
        boutonsVus.append(boutons);
        if (!choix.isEmpty())
            return choix.takeFirst();
        const bool oui = reponses.isEmpty() ? true : reponses.takeFirst();
        return oui ? 0 : static_cast<int>(boutons.size()) - 1;
    }

    QStringList Textes() const
    {
        QStringList t;
        for (const auto& m : recus)
            t.append(m.texte);
        return t;
    }

    QList<Message> recus;
    // Answers to the next confirmations, in order; OK once they run out.
    QList<bool> reponses;
    QList<int> choix;
    // The buttons of every Choisit, in order.
    QList<QStringList> boutonsVus;
};

class HorlogeFixe : public Horloge
{
public:
    Date Aujourdhui() const override { return date; }
    Heure HeureDuJour() const override { return heure; }
    Date date{1998, 3, 15};
    Heure heure{10, 20, 30};
};
