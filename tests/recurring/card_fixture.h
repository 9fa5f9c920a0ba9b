#pragma once

#include "recurring/card_window.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"
#include "support/form_layout.h"
#include "support/scripted.h"
#include "support/temp_folder.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/mask_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// The accounts Banque, Carte, Epargne and the categories Loyer, Salaire, for the selectors;
// a card window opened over records loaded from a file, so that the list starts unchanged.
class FixtureCarte
{
public:
    FixtureCarte()
    {
        for (const char* nom : {"Banque", "Carte", "Epargne"})
            comptes.Ajoute(nom, "0,00");
        postes.Ajoute("Loyer");
        postes.Ajoute("Salaire");
    }

    template <class T> static T* Controle(QWidget* fenetre, const char* nom)
    {
        auto* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    static QStringList Lignes(QWidget* fenetre)
    {
        QStringList r;
        auto* liste = Controle<QListWidget>(fenetre, "listeFiches");
        for (int i = 0; i < liste->count(); ++i)
            r.append(liste->item(i)->text());
        return r;
    }
    static void Clique(QWidget* fenetre, const char* bouton)
    {
        QTest::mouseClick(Controle<QToolButton>(fenetre, bouton), Qt::LeftButton);
    }
    // Types over the whole date, as a user who selects it first.
    static void TapeDate(QWidget* fenetre, const char* nom, const char* chiffres)
    {
        auto* date = Controle<MaskEdit>(fenetre, nom);
        date->selectAll();
        QTest::keyClicks(date, QString::fromLatin1(chiffres));
    }

    // The card opens at its design size, every control in the form's layouts; a larger window
    // gives its width and height to the list, the text fields wider too.
    static void VerifieDisposition(TCarte& fenetre, QSize design, const char* champ)
    {
        QCOMPARE(HorsDisposition(fenetre), QStringList());
        QCOMPARE(fenetre.size(), design);
        auto* liste = Controle<QListWidget>(&fenetre, "listeFiches");
        auto* texte = Controle<QWidget>(&fenetre, champ);
        const QSize avant = liste->size();
        const int largeurTexte = texte->width();
        fenetre.resize(design + QSize(300, 160));
        QTRY_COMPARE(liste->size(), avant + QSize(300, 160));
        QVERIFY2(texte->width() > largeurTexte, champ);
        QVERIFY(texte->geometry().right() < liste->geometry().right());
    }
    // Under a dark palette the list's lines read light on dark, as every other list.
    static void VerifieListeSombre(TCarte& fenetre)
    {
        auto* liste = Controle<QListWidget>(&fenetre, "listeFiches");
        QVERIFY(liste->count() >= 2);
        fenetre.setPalette(PaletteSombre());
        QTest::qWait(20);
        // The second line is not the current one: the palette's text on the palette's ground.
        const QRect ligne = liste->visualItemRect(liste->item(1));
        const QImage image = liste->viewport()->grab(ligne).toImage();
        QVERIFY2(QColor(image.pixel(image.width() - 3, image.height() / 2)).lightness() < 80,
                 "la liste reste claire sous une palette sombre");
        QVERIFY2(PlusClair(liste->viewport(), ligne) > 160,
                 "le texte de la liste se perd dans le fond sombre");
    }

    // The records as a file holds them, loaded, then the window shown.
    void Ouvre(TCarte& fenetre, const char* fichier, const std::string& contenu)
    {
        dossier.Ecrit(fichier, contenu);
        fenetre.Liste().Charge(dossier.Base());
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    }

    DossierTemporaire dossier;
    MessagesScriptes messages;
    Comptes comptes;
    Postes postes;
    Virements virements;
    DebitsDifferes debits;
};
