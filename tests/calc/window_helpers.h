#pragma once

#include "support/scripted.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <memory>

// A calculator window shown over scripted message boxes and a set clock, with its controls
// found by name as the user sees them.
template <class Fenetre> class Calculatrice
{
public:
    explicit Calculatrice(Date aujourdhui)
    {
        horloge.date = aujourdhui;
        fenetre = std::make_unique<Fenetre>(messages, horloge);
        fenetre->show();
        if (!QTest::qWaitForWindowExposed(fenetre.get()))
            qFatal("window not shown");
    }

    template <class T> T* Controle(const char* nom) const
    {
        auto* c = fenetre->template findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    QLineEdit* Edit(const char* nom) const { return Controle<QLineEdit>(nom); }
    QSpinBox* Duree() const { return Controle<QSpinBox>("duree"); }
    QTableView* Grille() const { return Controle<QTableView>("tableau"); }
    void Clique(const char* bouton) { QTest::mouseClick(Controle<QPushButton>(bouton), Qt::LeftButton); }

    // Replaces a field's text by typing, through the key filter.
    void Tape(const char* champ, const QString& texte)
    {
        Edit(champ)->clear();
        QTest::keyClicks(Edit(champ), texte);
    }
    void Entree(const char* champ) { QTest::keyClick(Edit(champ), Qt::Key_Return); }
    void Duree(int mois) { Duree()->setValue(mois); }

    // A cell by grid row (1 for the first row below the header) and column.
    QString Cellule(int ligne, int colonne) const
    {
        const auto* m = Grille()->model();
        return m->data(m->index(ligne - 1, colonne)).toString();
    }
    QStringList Ligne(int ligne) const
    {
        QStringList r;
        for (int c = 0; c < 5; ++c)
            r.append(Cellule(ligne, c));
        return r;
    }
    int Lignes() const { return Grille()->model()->rowCount(); }
    // Every row from 1 to the last, as text, to compare before and after.
    QStringList Tout() const
    {
        QStringList r;
        for (int l = 1; l <= Lignes(); ++l)
            r.append(Ligne(l).join(QLatin1Char('|')));
        return r;
    }

    MessagesScriptes messages;
    HorlogeFixe horloge;
    std::unique_ptr<Fenetre> fenetre;
};
