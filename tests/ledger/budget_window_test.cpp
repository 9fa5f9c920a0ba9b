#include "ledger/budget_window.h"
#include "support/scripted.h"
#include "support/visible_text.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/mask_edit.h"

#include "ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// The ledger window on its own, over a categories table holding two categories, on the
// account Banque in March 1998.
struct Fenetre
{
    MessagesScriptes messages;
    HorlogeFixe horloge;
    Postes postes;
    Budget livre{horloge.Aujourdhui().annee, horloge.Aujourdhui().mois};
    TBudget budget{messages, horloge, livre, postes};
    bool actif = false;

    explicit Fenetre(std::initializer_list<const char*> categories = {"loyer", "alimentation"})
    {
        for (const char* c : categories)
            postes.Ajoute(c);
        // As the data folder does: an entry marks its category in the table.
        livre.MarquePostes([this] { return &postes; });
        budget.show();
        budget.Noyau().SetCompte("Banque", false);
        budget.activateWindow();
        actif = QTest::qWaitForWindowActive(&budget);
        budget.Active();
    }
    template <class W> W* Champ(const char* nom) { return budget.findChild<W*>(QString::fromLatin1(nom)); }
    MaskEdit* Date() { return Champ<MaskEdit>("date"); }
    QComboBox* Poste() { return Champ<QComboBox>("poste"); }
    QLineEdit* Edit(const char* nom) { return Champ<QLineEdit>(nom); }
    QTableView* Grille() { return Champ<QTableView>("grilleMois"); }
    QString Cellule(int rangee, int col) { return Grille()->model()->index(rangee, col).data().toString(); }
    QString Titre() { return Champ<QLabel>("titre")->text(); }
    QPoint Centre(int rangee, int col)
    {
        return Grille()->visualRect(Grille()->model()->index(rangee, col)).center();
    }

    // A user's double-click: the press and release of a first click, then the second one.
    void DoubleClic(int rangee, int col)
    {
        QTest::mouseClick(Grille()->viewport(), Qt::LeftButton, {}, Centre(rangee, col));
        QTest::mouseDClick(Grille()->viewport(), Qt::LeftButton, {}, Centre(rangee, col));
    }

    // Types an entry as a user would, field after field.
    void Tape(const QString& date, int descentes, const QString& description, const QString& depense,
              const QString& recette = QString())
    {
        Date()->setFocus();
        QTest::keyClicks(Date(), date);
        QTest::keyClick(Date(), Qt::Key_Tab);
        for (int i = 0; i < descentes; ++i)
            QTest::keyClick(Poste(), Qt::Key_Down);
        QTest::keyClick(Poste(), Qt::Key_Tab);
        QTest::keyClicks(Edit("description"), description);
        Edit("depense")->setText(depense);
        Edit("recette")->setText(recette);
        QTest::keyClick(Edit("description"), Qt::Key_Return);
    }
};

// The application's font made larger for one test, and given back whatever the outcome.
struct PoliceAgrandie
{
    QFont avant = QApplication::font();
    explicit PoliceAgrandie(double facteur)
    {
        QFont police = avant;
        police.setPointSizeF(avant.pointSizeF() * facteur);
        QApplication::setFont(police);
    }
    ~PoliceAgrandie() { QApplication::setFont(avant); }
};

// Where a control starts and ends, in the window's coordinates.
std::pair<int, int> Etendue(QWidget* w, QWidget* fenetre)
{
    const int x = w->mapTo(fenetre, QPoint(0, 0)).x();
    return {x, x + w->width()};
}

} // namespace

class TestBudgetFenetre : public QObject
{
    Q_OBJECT
private slots:
    void routeDUneEcriture();
    void lePosteSeChoisitEnTapant();
    void leSelecteurMontreLaTable();
    void correctionGardeLaMarque();
    void pageDownChangeLeMoisSansAtteindreLeChamp();
    void copierPuisCollerReproduitLaLigne();
    void suppressionRecalculeLesTotaux();
    void dateIncorrecteRefuseeDateVideCompletee();
    void montantIncorrectGardeLaLigne();
    void posteObligatoireSeulementSIlYEnA();
    void compteImpossibleRefuse();
    void selecteurNePrendAucunCollage();
    void dateRefuseeUnMessageEtLeFocusReste();
    void titreEnTexteSimple();
    void lesGrandsMontantsSeLisentEnEntier();
    void champNonModifieRenduTelQuel_data();
    void champNonModifieRenduTelQuel();
    void lePosteEstVerifieSurChaqueRoute();
    void sansCompteRienNeSeSaisit();
    void uneAutreFenetreLaisseLaLigneEtLaCorrection();
    void laGrilleSuitLaFenetreEtLaPolice_data();
    void laGrilleSuitLaFenetreEtLaPolice();
    void lesSoldesDuCompteSousLesTotaux();
    void uneDateDUnAutreMoisEstOfferteASonMois();
    void lesTouchesDeLaGrille();
    void comptesIllisiblesOffrentUneSauvegarde();
};

void TestBudgetFenetre::routeDUneEcriture()
{
    Fenetre f;
    QVERIFY(f.actif);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mars 1998"));
    QCOMPARE(f.Edit("totalDepenses")->text(), QStringLiteral("           0,00"));
    QCOMPARE(f.Poste()->count(), 2);

    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("courses"), QStringLiteral("12.5"));
    QCOMPARE(f.Cellule(0, 0), QStringLiteral("05/03/1998"));
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Alimentation"));
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("courses"));
    QCOMPARE(f.Cellule(0, 3), QStringLiteral("          12,50"));
    QCOMPARE(f.Edit("totalDepenses")->text(), QStringLiteral("          12,50"));
    QCOMPARE(f.Poste()->itemText(0), QStringLiteral("Alimentation"));
    // The entry line is empty again and ready for the next entry.
    QVERIFY(f.Date()->EstVide());
    QVERIFY(f.Edit("description")->text().isEmpty() && f.Edit("depense")->text().isEmpty());
    QVERIFY(f.Date()->hasFocus());

    // Right after a validation, Down gives the first category; a later day sorts after.
    f.Tape(QStringLiteral("01031998"), 2, QStringLiteral("mars"), QString(), QStringLiteral("100"));
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("mars"));
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Loyer"));
    QCOMPARE(f.Cellule(1, 2), QStringLiteral("courses"));
    QCOMPARE(f.Edit("totalRecettes")->text(), QStringLiteral("         100,00"));

    f.budget.Desactive();
    QCOMPARE(f.postes.Noms(), (std::vector<std::string>{"Alimentation", "Loyer"}));
    QVERIFY(f.postes.Modifie());
    QCOMPARE(f.budget.Noyau().Registre().Lignes().size(), 13u); // the new store's line and two rows
    QVERIFY(f.messages.recus.isEmpty());
}

// Leaving the selector shows the mark in its text only: its list is the table's, which an entry
// marks, and no change of window hands anything back.
void TestBudgetFenetre::leSelecteurMontreLaTable()
{
    Fenetre f;
    f.postes.Enregistre(); // as loaded
    f.Date()->setFocus();
    QTest::keyClicks(f.Date(), QStringLiteral("05031998"));
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QTest::keyClick(f.Poste(), Qt::Key_Down);
    QTest::keyClick(f.Poste(), Qt::Key_Tab);
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("Alimentation"));
    QCOMPARE(f.Poste()->itemText(0), QStringLiteral("alimentation"));
    f.budget.Desactive();
    f.budget.Active();
    QCOMPARE(f.postes.Noms(), (std::vector<std::string>{"alimentation", "loyer"}));
    QVERIFY(!f.postes.Modifie());

    // Filed: the table holds the mark and the selector shows it.
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("Alimentation"));
    f.Edit("depense")->setText(QStringLiteral("3"));
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Alimentation"));
    QCOMPARE(f.postes.Noms(), (std::vector<std::string>{"Alimentation", "loyer"}));
    QVERIFY(f.postes.Modifie());
    QCOMPARE(f.Poste()->itemText(0), QStringLiteral("Alimentation"));
    QCOMPARE(f.Poste()->count(), 2);
}

// "Alimentation" typed then Tab keeps the category, as the arrows would; Enter validates.
void TestBudgetFenetre::lePosteSeChoisitEnTapant()
{
    Fenetre f({"loyer", "alimentation", "\xC9lectricit\xE9"});
    f.Date()->setFocus();
    QTest::keyClicks(f.Date(), QStringLiteral("05031998"));
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QVERIFY(f.Poste()->hasFocus() || f.Poste()->lineEdit()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Alimentation"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("alimentation"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(f.Edit("description"), QStringLiteral("courses"));
    QTest::keyClick(f.Edit("description"), Qt::Key_Tab);
    QTest::keyClicks(f.Edit("depense"), QStringLiteral("12,5"));
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Alimentation"));
    QVERIFY(f.messages.recus.isEmpty());
    // Accents and case aside, the first letters are enough; Enter in the field validates.
    QTest::qWait(1100);
    f.Date()->setFocus();
    QTest::keyClicks(f.Date(), QStringLiteral("06031998"));
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ELE"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("Électricité"));
    f.Edit("depense")->setText(QStringLiteral("40"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.Cellule(1, 1), QStringLiteral("Électricité"));
}

void TestBudgetFenetre::correctionGardeLaMarque()
{
    Fenetre f;
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("avant"), QStringLiteral("12,5"));
    f.budget.SetPointage(true);
    QTest::mouseClick(f.Grille()->viewport(), Qt::LeftButton, {}, f.Centre(0, 2));
    QCOMPARE(f.Cellule(0, 5), QString());
    QTest::mouseClick(f.Grille()->viewport(), Qt::LeftButton, {}, f.Centre(0, 5));
    QCOMPARE(f.Cellule(0, 5), QStringLiteral("×"));
    f.budget.SetPointage(false);

    f.DoubleClic(0, 1);
    QCOMPARE(f.Date()->Texte(), QStringLiteral("05/03/1998"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("Alimentation"));
    QCOMPARE(f.Edit("depense")->text(), QStringLiteral("12,50"));
    f.Edit("depense")->setText(QStringLiteral("20"));
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    QCOMPARE(f.Cellule(0, 3), QStringLiteral("          20,00"));
    QCOMPARE(f.Cellule(0, 5), QStringLiteral("×"));
    QCOMPARE(f.Cellule(1, 0), QString());

    // Below the entries there is nothing to correct: the next validation adds a row.
    f.DoubleClic(4, 1);
    QVERIFY(!f.budget.Noyau().MoisAffiche().EnModif());
    QVERIFY(f.Edit("description")->text().isEmpty());
}

void TestBudgetFenetre::pageDownChangeLeMoisSansAtteindreLeChamp()
{
    Fenetre f;
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("a"), QStringLiteral("1"));
    f.Date()->setFocus();
    QTest::keyClick(f.Date(), Qt::Key_PageDown);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Avril 1998")); // one month, not two
    QCOMPARE(f.Cellule(0, 0), QString());
    QTest::keyClick(f.Date(), Qt::Key_PageUp);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mars 1998"));
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("a")); // written back before the switch

    // From the grid: the month changes and the grid's current row does not move.
    f.Grille()->setFocus();
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(3, 0));
    QTest::keyClick(f.Grille(), Qt::Key_PageDown);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Avril 1998"));
    QCOMPARE(f.Grille()->currentIndex().row(), 3);

    f.Champ<QToolButton>("boutonPrecedent")->click();
    f.budget.findChild<QPushButton*>(QStringLiteral("boutonMois12"))->click();
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Décembre 1998"));
    f.Champ<QToolButton>("boutonSuivant")->click();
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Janvier 1999"));
}

void TestBudgetFenetre::copierPuisCollerReproduitLaLigne()
{
    Fenetre f;
    f.Date()->SetTexte(QStringLiteral("07/03/1998"));
    f.Poste()->setEditText(QStringLiteral("loyer"));
    f.Edit("description")->setText(QStringLiteral("mars"));
    f.Edit("depense")->setText(QStringLiteral("1.5"));
    f.Edit("recette")->setText(QStringLiteral("2"));
    f.budget.Copier();
    QTest::keyClick(f.Edit("description"), Qt::Key_Return);
    QVERIFY(f.Edit("description")->text().isEmpty());
    f.budget.Coller();
    QCOMPARE(f.Date()->Texte(), QStringLiteral("07/03/1998"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("loyer"));
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("mars"));
    QCOMPARE(f.Edit("depense")->text(), QStringLiteral("1.5"));
    QCOMPARE(f.Edit("recette")->text(), QStringLiteral("2"));
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 1); // pasting adds nothing by itself
}

void TestBudgetFenetre::suppressionRecalculeLesTotaux()
{
    Fenetre f;
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("a"), QStringLiteral("10"));
    f.Tape(QStringLiteral("06031998"), 1, QStringLiteral("b"), QStringLiteral("2,5"));
    QCOMPARE(f.Edit("totalDepenses")->text(), QStringLiteral("          12,50"));
    QTest::mouseClick(f.Grille()->viewport(), Qt::LeftButton, {}, f.Centre(0, 2));
    f.Champ<QToolButton>("boutonSupprimer")->click();
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("b"));
    QCOMPARE(f.Cellule(1, 2), QString());
    QCOMPARE(f.Edit("totalDepenses")->text(), QStringLiteral("           2,50"));
    QVERIFY(f.budget.Noyau().MoisAffiche().MoisModifie());
}

void TestBudgetFenetre::dateIncorrecteRefuseeDateVideCompletee()
{
    Fenetre f;
    f.Date()->setFocus();
    QTest::keyClicks(f.Date(), QStringLiteral("31021998"));
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QCOMPARE(f.messages.recus.size(), 1);
    QVERIFY(f.messages.recus[0].texte.startsWith(QStringLiteral("Date incorrecte")));
    QTRY_VERIFY(f.Date()->hasFocus());

    f.Date()->SetTexte(QString());
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QCOMPARE(f.Date()->Texte(), QStringLiteral("15/03/1998"));
    QCOMPARE(f.messages.recus.size(), 1);
    // A blank date at validation takes today's date too.
    f.Date()->SetTexte(QString());
    QTest::keyClick(f.Poste(), Qt::Key_Down);
    f.Edit("depense")->setText(QStringLiteral("3"));
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    QCOMPARE(f.Cellule(0, 0), QStringLiteral("15/03/1998"));
}

void TestBudgetFenetre::montantIncorrectGardeLaLigne()
{
    Fenetre f;
    f.Date()->SetTexte(QStringLiteral("05/03/1998"));
    QTest::keyClick(f.Poste(), Qt::Key_Down);
    f.Edit("description")->setText(QStringLiteral("x"));
    f.Edit("depense")->setText(QStringLiteral("1.234.5"));
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    QCOMPARE(f.messages.Textes(),
             QStringList{QStringLiteral("'1,234.5' n'est pas une valeur flottante correcte")});
    QCOMPARE(f.Edit("depense")->text(), QStringLiteral("1.234.5"));
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("x"));
    QCOMPARE(f.Cellule(0, 0), QString());

    // Both amounts empty: nothing is written and the spent field takes the focus.
    f.Edit("depense")->clear();
    QTest::keyClick(f.Edit("description"), Qt::Key_Return);
    QVERIFY(f.Edit("depense")->hasFocus());
    QVERIFY(!f.budget.Noyau().MoisAffiche().MoisModifie());
}

void TestBudgetFenetre::posteObligatoireSeulementSIlYEnA()
{
    {
        // Leaving the selector empty lets the focus go on: what is typed next is not lost.
        Fenetre f;
        QVERIFY(f.actif);
        f.Date()->setFocus();
        QTest::keyClicks(f.Date(), QStringLiteral("05031998"));
        QTest::keyClick(f.Date(), Qt::Key_Tab);
        QVERIFY(f.Poste()->hasFocus());
        QTest::keyClick(f.Poste(), Qt::Key_Tab);
        QTest::qWait(50);
        QVERIFY(f.Edit("description")->hasFocus());
        QTest::keyClicks(f.Edit("description"), QStringLiteral("pain"));
        QTest::keyClick(f.Edit("description"), Qt::Key_Tab);
        QTest::keyClicks(f.Edit("depense"), QStringLiteral("2"));
        QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
        // Validated without a category: it is asked for, and the line stays as typed.
        QCOMPARE(f.messages.Textes(), QStringList{QStringLiteral("Choisissez un poste")});
        QVERIFY(f.Poste()->hasFocus());
        QCOMPARE(f.Date()->Texte(), QStringLiteral("05/03/1998"));
        QCOMPARE(f.Edit("description")->text(), QStringLiteral("pain"));
        QCOMPARE(f.Edit("depense")->text(), QStringLiteral("2"));
        QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 0);
        QTest::keyClick(f.Poste(), Qt::Key_Down);
        f.budget.Valide();
        QCOMPARE(f.Cellule(0, 1), QStringLiteral("Alimentation"));
        QCOMPARE(f.Cellule(0, 2), QStringLiteral("pain"));
    }
    // With no category at all there is none to choose: the entry goes without one.
    Fenetre f({});
    f.Poste()->setFocus();
    QTest::keyClick(f.Poste(), Qt::Key_Tab);
    QTest::qWait(20);
    QVERIFY(f.Edit("description")->hasFocus());
    f.Edit("depense")->setText(QStringLiteral("2"));
    f.budget.Valide();
    QCOMPARE(f.Cellule(0, 3), QStringLiteral("           2,00"));
    QVERIFY(f.messages.recus.isEmpty());
}

void TestBudgetFenetre::compteImpossibleRefuse()
{
    Fenetre f;
    QVERIFY(!f.budget.SetCompte(std::string(17, '\xFF')));
    QCOMPARE(f.messages.recus.size(), 1);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mars 1998"));
    QVERIFY(f.budget.SetCompte("Caisse"));
    QCOMPARE(f.Titre(), QStringLiteral("Caisse - Mars 1998"));
}

void TestBudgetFenetre::selecteurNePrendAucunCollage()
{
    Fenetre f;
    QVERIFY(f.actif);
    QApplication::clipboard()->setText(QStringLiteral("intrus"));
    if (QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(QStringLiteral("intrus"), QClipboard::Selection);
    f.Poste()->setFocus();
    QTest::keyClick(f.Poste(), Qt::Key_Down);
    const QString choisi = QStringLiteral("alimentation");
    QCOMPARE(f.Poste()->currentText(), choisi);
    QLineEdit* edition = f.Poste()->lineEdit();
    auto inchange = [&] {
        QCOMPARE(f.Poste()->currentText(), choisi);
        QCOMPARE(f.Poste()->count(), 2);
    };

    for (QWidget* cible : {static_cast<QWidget*>(edition), static_cast<QWidget*>(f.Poste())}) {
        QTest::keyClick(cible, Qt::Key_V, Qt::ControlModifier);
        inchange();
        QTest::keyClick(cible, Qt::Key_Insert, Qt::ShiftModifier);
        inchange();
        QTest::keyClicks(cible, QStringLiteral("x"));
        inchange();
    }
    QTest::mouseClick(edition, Qt::MiddleButton, {}, edition->rect().center());
    inchange();
    // The context menu offers no paste.
    std::unique_ptr<QMenu> menu(edition->createStandardContextMenu());
    for (QAction* a : menu->actions())
        QVERIFY2(a->objectName() != QStringLiteral("edit-paste") || !a->isEnabled(), "paste offered");
    // A drop is refused at the entry and, if sent anyway, changes nothing.
    QMimeData texte;
    texte.setText(QStringLiteral("intrus"));
    const QPoint centre = edition->rect().center();
    QDragEnterEvent entree(centre, Qt::CopyAction, &texte, Qt::LeftButton, {});
    QApplication::sendEvent(edition, &entree);
    QVERIFY(!entree.isAccepted());
    QDropEvent depot(QPointF(centre), Qt::CopyAction, &texte, Qt::LeftButton, {});
    QApplication::sendEvent(edition, &depot);
    inchange();
    QVERIFY(f.messages.recus.isEmpty());
}

void TestBudgetFenetre::dateRefuseeUnMessageEtLeFocusReste()
{
    Fenetre f; // with categories, whose selector asks for one when it is left empty
    QVERIFY(f.actif);
    f.Date()->setFocus();
    QTest::keyClicks(f.Date(), QStringLiteral("31021998"));
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QTest::qWait(300);
    QCOMPARE(f.messages.recus.size(), 1);
    QVERIFY(f.messages.recus[0].texte.startsWith(QStringLiteral("Date incorrecte")));
    QVERIFY(f.Date()->hasFocus());
    QCOMPARE(f.Date()->Texte(), QStringLiteral("31/02/1998"));

    // Corrected, the date lets the focus go on to the selector, which then holds it.
    f.Date()->SetTexte(QStringLiteral("28/02/1998"));
    QTest::keyClick(f.Date(), Qt::Key_Tab);
    QTest::qWait(100);
    QVERIFY(f.Poste()->hasFocus());
    QCOMPARE(f.messages.recus.size(), 1);
}

void TestBudgetFenetre::titreEnTexteSimple()
{
    Fenetre f;
    QVERIFY(f.budget.SetCompte("Livret <b>A</b>"));
    QCOMPARE(f.Titre(), QStringLiteral("Livret <b>A</b> - Mars 1998"));
    // Shown as typed, not as markup.
    for (auto* l : f.budget.findChildren<QLabel*>())
        QCOMPARE(l->textFormat(), Qt::PlainText);
}

void TestBudgetFenetre::lesGrandsMontantsSeLisentEnEntier()
{
    Fenetre f;
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("maison"), QStringLiteral("123456789,50"));
    QCOMPARE(f.Cellule(0, 3), QStringLiteral("   123456789,50"));
    // Only leading spaces may fall outside the cell, never a digit.
    QVERIFY2(TexteVisible(f.Grille(), 0, 3).endsWith(QStringLiteral("123456789,50")),
             qPrintable(TexteVisible(f.Grille(), 0, 3)));
    // A total far wider than its field is shown whole, every digit, in a narrower font.
    for (const char* montant : {"123456789012345", "113590246791358"})
        f.Tape(QStringLiteral("06031998"), 1, QStringLiteral("gros"), QString::fromLatin1(montant));
    auto* total = f.Edit("totalDepenses");
    QCOMPARE(total->text().trimmed(), QStringLiteral("237047159260492,50"));
    QVERIFY2(total->fontMetrics().horizontalAdvance(total->text()) <= LargeurTexte(total),
             qPrintable(total->font().toString()));
    QCOMPARE(total->cursorPosition(), 0);
    // A short total afterwards takes the field's own font again.
    QTest::keyClick(f.Grille(), Qt::Key_PageDown);
    QCOMPARE(total->font(), f.Edit("depense")->font());
}

void TestBudgetFenetre::champNonModifieRenduTelQuel_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("depense");
    QTest::addColumn<QString>("montre");
    QTest::addColumn<QString>("tape");      // typed at the end of the description
    QTest::addColumn<QString>("montant");   // typed in place of the spent amount
    QTest::addColumn<QByteArray>("rangee"); // cells 2 and 3 once validated, joined by "|"
    const QByteArray montant = "         500,00";
    QTest::addRow("tabulation") << QByteArray("Loyer\tjuin") << montant << QStringLiteral("Loyer juin")
                                << QString() << QString() << QByteArray("Loyer\tjuin|") + montant;
    QTest::addRow("retour à la ligne")
        << QByteArray("Loyer\r\njuin") << montant << QStringLiteral("Loyer  juin") << QString() << QString()
        << QByteArray("Loyer\r\njuin|") + montant;
    QTest::addRow("300 caractères") << QByteArray(300, 'd') << montant << QString(242, u'd') << QString()
                                    << QString() << QByteArray(300, 'd') + "|" + montant;
    // A field the user edits is written as it shows.
    QTest::addRow("description modifiée")
        << QByteArray("Loyer\tjuin") << montant << QStringLiteral("Loyer juin") << QStringLiteral("!")
        << QString() << QByteArray("Loyer juin!|") + montant;
    // An amount kept as a file from elsewhere holds it; changed, it takes the ledger's form.
    QTest::addRow("montant d'ailleurs") << QByteArray("loyer") << QByteArray("500") << QStringLiteral("loyer")
                                        << QString() << QString() << QByteArray("loyer|500");
    QTest::addRow("montant modifié") << QByteArray("Loyer\tjuin") << QByteArray("500")
                                     << QStringLiteral("Loyer juin") << QString() << QStringLiteral("600")
                                     << QByteArray("Loyer\tjuin|         600,00");
}

void TestBudgetFenetre::champNonModifieRenduTelQuel()
{
    QFETCH(QByteArray, description);
    QFETCH(QByteArray, depense);
    QFETCH(QString, montre);
    QFETCH(QString, tape);
    QFETCH(QString, montant);
    QFETCH(QByteArray, rangee);
    Fenetre f;
    const std::string cle = "25C199803";
    for (const std::string& l :
         {cle + "0000" + "05/03/1998", cle + "0001" + "Loyer", cle + "0002" + description.toStdString(),
          cle + "0003" + depense.toStdString(), cle + "0004", cle + "0005", cle + "0010" + "06/03/1998",
          cle + "0011" + "Loyer", cle + "0012" + "autre", cle + "0013" + "1", cle + "0014", cle + "0015"})
        f.budget.Noyau().Registre().Ajoute(l);
    f.budget.Active();
    // The other row first: its texts must not stand in for the second's.
    f.DoubleClic(1, 2);
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("autre"));
    f.DoubleClic(0, 2);
    QCOMPARE(f.Edit("description")->text(), montre);
    QVERIFY(f.messages.recus.isEmpty()); // the program's own filling is never refused
    if (!tape.isEmpty()) {
        f.Edit("description")->setFocus();
        QTest::keyClick(f.Edit("description"), Qt::Key_End);
        QTest::keyClicks(f.Edit("description"), tape);
    }
    if (!montant.isEmpty()) {
        f.Edit("depense")->selectAll();
        QTest::keyClicks(f.Edit("depense"), montant);
    }
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    QVERIFY2(f.messages.recus.isEmpty(), qPrintable(f.messages.Textes().join(u'|')));
    const auto& mois = f.budget.Noyau().MoisAffiche();
    QCOMPARE(mois.NbLignes(), 2);
    QCOMPARE(QByteArray::fromStdString(mois.Cellule(2, 0) + "|" + mois.Cellule(3, 0)), rangee);
    QCOMPARE(mois.Cellule(2, 1), std::string("autre"));
    QCOMPARE(mois.Cellule(1, 0), std::string("Loyer"));
}

void TestBudgetFenetre::lePosteEstVerifieSurChaqueRoute()
{
    Fenetre f;
    QVERIFY(f.actif);
    f.Date()->SetTexte(QStringLiteral("07/03/1998"));
    f.Poste()->setFocus();
    QTest::keyClick(f.Poste(), Qt::Key_Down);
    QTest::keyClick(f.Poste(), Qt::Key_Down);
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("loyer"));
    f.Edit("description")->setText(QStringLiteral("mars"));
    f.Edit("depense")->setText(QStringLiteral("500"));
    f.budget.Copier();
    f.budget.Valide();
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Loyer"));

    // Pasted as copied, before its mark: the same category all the same.
    f.budget.Coller();
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("loyer"));
    f.budget.Valide();
    QCOMPARE(f.Cellule(1, 1), QStringLiteral("Loyer"));
    QVERIFY(f.messages.recus.isEmpty());

    // Deleted meanwhile in the categories window: the paste is not filed under it.
    f.Poste()->setEditText(QStringLiteral("alimentation"));
    f.Edit("description")->setText(QStringLiteral("marché"));
    f.Edit("depense")->setText(QStringLiteral("4"));
    f.budget.Copier();
    f.budget.Desactive();
    const auto& noms = f.postes.Noms();
    const auto i = std::find(noms.begin(), noms.end(), "alimentation") - noms.begin();
    f.postes.Supprime(static_cast<std::size_t>(i), true);
    f.budget.RemplitPostes();
    f.budget.Active();
    f.budget.Coller();
    f.budget.Valide();
    QCOMPARE(f.messages.Textes(),
             QStringList{QStringLiteral("Le poste alimentation n'existe plus : choisissez un poste")});
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 2);
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("marché"));
    QCOMPARE(f.Edit("depense")->text(), QStringLiteral("4"));
    QVERIFY(f.Poste()->hasFocus());
}

void TestBudgetFenetre::sansCompteRienNeSeSaisit()
{
    Fenetre f;
    QVERIFY(f.actif);
    auto* avis = f.Champ<QLabel>("texteAucunCompte");
    auto* bouton = f.Champ<QPushButton>("boutonComptes");
    QVERIFY(!avis->isVisible());
    f.budget.Copier();
    f.Edit("depense")->setText(QStringLiteral("9"));
    f.budget.Copier();

    f.budget.SetAucunCompte(true);
    QVERIFY(avis->isVisible() && bouton->isVisible());
    QCOMPARE(avis->text(), QStringLiteral("Créez d'abord un compte : Fichier > Comptes"));
    QTest::qWait(50); // the layout makes room at its next pass
    QVERIFY2(avis->fontMetrics().horizontalAdvance(avis->text()) <= avis->contentsRect().width(),
             "the notice is cut");
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.Date(), f.Poste(), f.Edit("description"), f.Edit("depense"),
                                         f.Edit("recette"), f.Champ<QPushButton>("boutonValider")})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // No road files an entry: the keys, the button, a paste, a correction.
    QTest::keyClick(f.Edit("depense"), Qt::Key_Return);
    f.budget.Valide();
    f.budget.Coller();
    QCOMPARE(f.Edit("depense")->text(), QStringLiteral("9"));
    QVERIFY(!f.budget.Noyau().MoisAffiche().MoisModifie());
    QSignalSpy demandes(&f.budget, &TBudget::demandeComptes);
    QVERIFY(bouton->hasFocus());
    QTest::keyClick(bouton, Qt::Key_Space);
    QCOMPARE(demandes.size(), 1);

    f.budget.SetAucunCompte(false);
    QVERIFY(!avis->isVisible());
    QVERIFY(f.Date()->isEnabled() && f.Edit("depense")->isEnabled());
}

void TestBudgetFenetre::uneAutreFenetreLaisseLaLigneEtLaCorrection()
{
    Fenetre f;
    QVERIFY(f.actif);
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("courses"), QStringLiteral("12"));
    f.Tape(QStringLiteral("06031998"), 1, QStringLiteral("pain"), QStringLiteral("2"));

    // Half-typed: a window opens and closes, and the categories change meanwhile.
    f.Date()->SetTexte(QStringLiteral("09/03/1998"));
    f.Edit("description")->setFocus();
    QTest::keyClicks(f.Edit("description"), QStringLiteral("journal"));
    f.Poste()->setEditText(QStringLiteral("loyer"));
    f.budget.Desactive();
    f.postes.Ajoute("sorties");
    f.budget.RemplitPostes();
    f.budget.Active();
    QCOMPARE(f.Date()->Texte(), QStringLiteral("09/03/1998"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("loyer"));
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("journal"));
    QCOMPARE(f.Poste()->count(), 3);
    QVERIFY(f.Edit("description")->hasFocus());

    // A correction in progress goes on: the validation replaces its row.
    f.DoubleClic(1, 2);
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("pain"));
    f.budget.Desactive();
    f.budget.Active();
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("pain"));
    QVERIFY(f.budget.Noyau().MoisAffiche().EnModif());
    f.Edit("depense")->setText(QStringLiteral("3"));
    f.budget.Valide();
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 2);
    QCOMPARE(f.Cellule(1, 2), QStringLiteral("pain"));
    QCOMPARE(f.Cellule(1, 3), QStringLiteral("           3,00"));
    QVERIFY(f.messages.recus.isEmpty());
}

void TestBudgetFenetre::laGrilleSuitLaFenetreEtLaPolice_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<double>("police");
    QTest::addRow("taille de depart") << 770 << 1.0;
    QTest::addRow("fenetre elargie") << 1300 << 1.0;
    QTest::addRow("police double") << 770 << 2.0;
    QTest::addRow("fenetre elargie, police double") << 1300 << 2.0;
}

void TestBudgetFenetre::laGrilleSuitLaFenetreEtLaPolice()
{
    QFETCH(int, largeur);
    QFETCH(double, police);
    PoliceAgrandie agrandie(police);
    Fenetre f;
    f.budget.resize(largeur, 414);
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("courses"), QStringLiteral("123456789,50"),
           QStringLiteral("987654321,25"));
    QTableView* grille = f.Grille();

    // The description column takes what the others leave, never less than its design width.
    auto attendue = [&] {
        int autres = 0;
        for (int c = 0; c < grille->model()->columnCount(); ++c)
            if (c != 2)
                autres += grille->columnWidth(c);
        return std::max(212, grille->viewport()->width() - autres);
    };
    QTRY_COMPARE(grille->columnWidth(2), attendue());
    if (largeur > 770)
        QVERIFY2(grille->columnWidth(2) > 212 + (largeur - 770) / 2, "the description column did not grow");

    // The entry line and the totals stand over their columns.
    QTest::qWait(20);
    const struct
    {
        const char* champ;
        int colonne;
    } alignes[] = {{"date", 0},    {"poste", 1},         {"description", 2},  {"depense", 3},
                   {"recette", 4}, {"totalDepenses", 3}, {"totalRecettes", 4}};
    for (const auto& a : alignes) {
        auto [debut, fin] = Etendue(f.Champ<QWidget>(a.champ), &f.budget);
        const int colonne = grille->viewport()->mapTo(&f.budget, QPoint(0, 0)).x() +
                            grille->columnViewportPosition(a.colonne);
        QVERIFY2(std::abs(debut - colonne) <= 2, a.champ);
        QVERIFY2(std::abs(fin - (colonne + grille->columnWidth(a.colonne))) <= 2, a.champ);
    }
    QCOMPARE(f.Champ<QHeaderView>("enTete")->sectionSize(2) - 217, grille->columnWidth(2) - 212);

    // Whatever the font, the date and the amounts show whole, in rows high enough for them.
    const int marge = 2 * (grille->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grille) + 1);
    for (int c : {0, 3, 4}) {
        const QString texte = f.Cellule(0, c).trimmed();
        QVERIFY2(grille->fontMetrics().horizontalAdvance(texte) + marge <= grille->columnWidth(c),
                 qPrintable(texte));
    }
    QVERIFY(grille->rowHeight(0) >= grille->fontMetrics().height());
    for (const char* total : {"totalDepenses", "totalRecettes"}) {
        auto* champ = f.Edit(total);
        QVERIFY2(champ->fontMetrics().horizontalAdvance(champ->text().trimmed()) <=
                     champ->contentsRect().width(),
                 total);
    }
    for (auto* mois : f.Champ<QWidget>("boutonsMois")->findChildren<QPushButton*>())
        QVERIFY2(mois->fontMetrics().horizontalAdvance(mois->text()) < mois->width(),
                 qPrintable(mois->text()));
}

void TestBudgetFenetre::lesSoldesDuCompteSousLesTotaux()
{
    Fenetre f;
    Comptes comptes;
    comptes.Ajoute("Banque", "1000,00");
    f.budget.SuitComptes(&comptes);
    f.budget.Active();
    auto* fin = f.Edit("soldeFin");
    auto* pointe = f.Edit("soldePointe");
    QCOMPARE(f.Champ<QLabel>("texteSoldeFin")->text(), QStringLiteral("Solde à la fin du mois"));
    QCOMPARE(f.Champ<QLabel>("texteSoldePointe")->text(), QStringLiteral("Solde pointé"));
    QCOMPARE(f.Champ<QLabel>("texteSoldePointe")->buddy(), pointe);
    QCOMPARE(fin->text(), QStringLiteral("1000,00"));
    QCOMPARE(pointe->text(), QStringLiteral("1000,00"));
    // Under the receipts column, as its total.
    QCOMPARE(Etendue(pointe, &f.budget), Etendue(f.Edit("totalRecettes"), &f.budget));

    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("courses"), QStringLiteral("12.5"));
    f.Tape(QStringLiteral("06031998"), 1, QStringLiteral("salaire"), QString(), QStringLiteral("2000"));
    QCOMPARE(fin->text(), QStringLiteral("2987,50"));
    QCOMPARE(pointe->text(), QStringLiteral("1000,00"));
    // A mark counts at once; a click elsewhere than the mark's column changes nothing.
    f.budget.SetPointage(true);
    QTest::mouseClick(f.Grille()->viewport(), Qt::LeftButton, {}, f.Centre(1, 5));
    QCOMPARE(f.Cellule(1, 5), QString(QChar(0xD7)));
    QCOMPARE(pointe->text(), QStringLiteral("3000,00"));
    QTest::mouseClick(f.Grille()->viewport(), Qt::LeftButton, {}, f.Centre(0, 2));
    QCOMPARE(pointe->text(), QStringLiteral("3000,00"));
    // A later month carries the balance on, an earlier one has none of it; the pointed balance
    // is the account's, whatever month is shown.
    QTest::keyClick(f.Grille(), Qt::Key_PageDown);
    QCOMPARE(fin->text(), QStringLiteral("2987,50"));
    QCOMPARE(pointe->text(), QStringLiteral("3000,00"));
    QTest::keyClick(f.Grille(), Qt::Key_PageUp);
    QTest::keyClick(f.Grille(), Qt::Key_PageUp);
    QCOMPARE(fin->text(), QStringLiteral("1000,00"));
    QCOMPARE(pointe->text(), QStringLiteral("3000,00"));
    QTest::keyClick(f.Grille(), Qt::Key_PageDown);
    // A deletion counts at once too.
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(0, 0));
    f.budget.Supprime();
    QCOMPARE(fin->text(), QStringLiteral("3000,00"));

    // A balance far wider than its field is shown whole.
    f.Tape(QStringLiteral("07031998"), 1, QStringLiteral("gros"), QString(),
           QStringLiteral("123456789012345"));
    QCOMPARE(fin->text(), QStringLiteral("123456789015345,00"));
    QVERIFY2(fin->fontMetrics().horizontalAdvance(fin->text()) <= LargeurTexte(fin),
             qPrintable(fin->font().toString()));
    QCOMPARE(fin->cursorPosition(), 0);

    // An opening balance that does not read gives a balance that cannot be told, and says why.
    comptes.Restaure({{"Banque\xA0"
                       "abc"},
                      false});
    f.budget.Active();
    QCOMPARE(fin->text(), QStringLiteral("?"));
    QCOMPARE(pointe->text(), QStringLiteral("?"));
    QVERIFY(fin->toolTip().contains(QStringLiteral("Fichier > Comptes")));
    // Without an account there is none.
    f.budget.SetAucunCompte(true);
    QVERIFY(fin->text().isEmpty() && pointe->text().isEmpty());
}

void TestBudgetFenetre::uneDateDUnAutreMoisEstOfferteASonMois()
{
    Fenetre f; // March 1998
    f.messages.choix = {0};
    f.Tape(QStringLiteral("15051998"), 1, QStringLiteral("mai"), QStringLiteral("10"));
    QCOMPARE(f.messages.Textes(),
             QStringList{QStringLiteral(
                 "La date 15/05/1998 n'est pas en mars 1998 : classer l'écriture en mai 1998 ?")});
    QCOMPARE(f.messages.boutonsVus.first(),
             (QStringList{QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Annuler")}));
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mai 1998"));
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("mai"));
    QVERIFY(f.Date()->EstVide());

    // Non files it in the month on screen, as always.
    f.messages.choix = {1};
    f.Tape(QStringLiteral("15081998"), 1, QStringLiteral("ici"), QStringLiteral("10"));
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mai 1998"));
    QCOMPARE(f.Cellule(1, 2), QStringLiteral("ici"));
    // Annuler files nothing and leaves the line as typed.
    f.messages.choix = {2};
    f.Tape(QStringLiteral("16081998"), 1, QStringLiteral("rien"), QStringLiteral("10"));
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 2);
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("rien"));
    QCOMPARE(f.Date()->Texte(), QStringLiteral("16/08/1998"));
    // The month on screen's own dates ask nothing.
    f.messages.recus.clear();
    f.Edit("description")->clear();
    f.Date()->SetTexte(QStringLiteral("__/__/____"));
    f.Tape(QStringLiteral("20051998"), 1, QStringLiteral("mai aussi"), QStringLiteral("1"));
    QVERIFY(f.messages.recus.isEmpty());
    // March never received the entry of May.
    QTest::keyClick(f.Grille(), Qt::Key_PageUp);
    QTest::keyClick(f.Grille(), Qt::Key_PageUp);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mars 1998"));
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 0);
}

void TestBudgetFenetre::lesTouchesDeLaGrille()
{
    Fenetre f;
    QSignalSpy etats(&f.budget, &TBudget::etat);
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("courses"), QStringLiteral("12.5"));
    f.Tape(QStringLiteral("06031998"), 2, QStringLiteral("loyer"), QStringLiteral("500"));
    // Ctrl+C on a row takes the entry, Ctrl+V puts it in the entry line, to be validated.
    f.Grille()->setFocus();
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(1, 2));
    QTest::keyClick(f.Grille(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("06/03/1998\tLoyer\tloyer\t500,00\t"));
    QTest::keyClick(f.Grille(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Date()->Texte(), QStringLiteral("06/03/1998"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("Loyer"));
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("loyer"));
    QCOMPARE(f.Edit("depense")->text(), QStringLiteral("500,00"));
    QVERIFY(f.Date()->hasFocus());
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 2); // nothing added until validated
    QTest::keyClick(f.Edit("description"), Qt::Key_Return);
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 3);
    QCOMPARE(f.Cellule(2, 2), QStringLiteral("loyer"));

    // Delete deletes the selected entry, as the button, and says how to take it back.
    etats.clear();
    f.Grille()->setFocus();
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(0, 0));
    QTest::keyClick(f.Grille(), Qt::Key_Delete);
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 2);
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("loyer"));
    QCOMPARE(f.Edit("totalDepenses")->text(), QStringLiteral("        1000,00"));
    QCOMPARE(etats.size(), 1);
    QCOMPARE(etats.first().first().toString(), QStringLiteral("Écriture supprimée : Ctrl+Z pour l'annuler"));
    // Below the entries there is nothing to delete, and nothing is said.
    f.Grille()->setCurrentIndex(f.Grille()->model()->index(10, 0));
    QTest::keyClick(f.Grille(), Qt::Key_Delete);
    QCOMPARE(etats.size(), 1);
    // In the text fields Ctrl+C and Delete keep their own meaning.
    f.Edit("description")->setText(QStringLiteral("abc"));
    f.Edit("description")->setFocus();
    f.Edit("description")->setCursorPosition(0);
    QTest::keyClick(f.Edit("description"), Qt::Key_Delete);
    QCOMPARE(f.Edit("description")->text(), QStringLiteral("bc"));
    QCOMPARE(f.budget.Noyau().MoisAffiche().NbLignes(), 2);
}

void TestBudgetFenetre::comptesIllisiblesOffrentUneSauvegarde()
{
    Fenetre f;
    QSignalSpy comptes(&f.budget, &TBudget::demandeComptes);
    QSignalSpy restauration(&f.budget, &TBudget::demandeRestauration);
    f.budget.SetComptesIllisibles(QStringLiteral("Budget.cpt"));
    f.budget.SetAucunCompte(true);
    auto* texte = f.Champ<QLabel>("texteAucunCompte");
    QVERIFY(texte->isVisible());
    QCOMPARE(
        texte->text(),
        QStringLiteral("Le fichier Budget.cpt n'a pas pu être lu : ses comptes ne sont pas disponibles."));
    QVERIFY(texte->fontMetrics().horizontalAdvance(texte->text()) <= texte->width());
    auto* bouton = f.Champ<QPushButton>("boutonComptes");
    QCOMPARE(bouton->text(), QStringLiteral("&Restaurer une sauvegarde..."));
    bouton->click();
    QCOMPARE(restauration.size(), 1);
    QCOMPARE(comptes.size(), 0);
}

QTEST_MAIN(TestBudgetFenetre)
#include "budget_window_test.moc"
