#include "ledger/budget_window.h"
#include "support/visible_text.h"
#include "tables/categories_window.h"
#include "ui/mask_edit.h"
#include "ui/scripted.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// The ledger window on its own, over a categories window holding two categories, on the
// account Banque in March 1998.
struct Fenetre
{
    MessagesScriptes messages;
    HorlogeFixe horloge;
    TPostes postes{messages};
    TBudget budget{messages, horloge, postes};
    bool actif = false;

    explicit Fenetre(std::initializer_list<const char*> categories = {"loyer", "alimentation"})
    {
        for (const char* c : categories)
            postes.Table().Ajoute(c);
        budget.show();
        budget.Core().SetCompte("Banque", false);
        budget.activateWindow();
        actif = QTest::qWaitForWindowActive(&budget);
        budget.Active();
    }
    template <class W> W* Champ(const char* nom) { return budget.findChild<W*>(QString::fromLatin1(nom)); }
    MaskEdit* Date() { return Champ<MaskEdit>("MaskEdit1"); }
    QComboBox* Poste() { return Champ<QComboBox>("ComboBox1"); }
    QLineEdit* Edit(const char* nom) { return Champ<QLineEdit>(nom); }
    QTableView* Grille() { return Champ<QTableView>("StringGrid1"); }
    QString Cellule(int rangee, int col) { return Grille()->model()->index(rangee, col).data().toString(); }
    QString Titre() { return Champ<QLabel>("Panel1")->text(); }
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
        QTest::keyClicks(Edit("Edit2"), description);
        Edit("Edit3")->setText(depense);
        Edit("Edit6")->setText(recette);
        QTest::keyClick(Edit("Edit2"), Qt::Key_Return);
    }
};

} // namespace

class TestBudgetFenetre : public QObject
{
    Q_OBJECT
private slots:
    void routeDUneEcriture();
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
    void uneSeuleLectureDeLHorloge();
    void titreEnTexteSimple();
    void lesGrandsMontantsSeLisentEnEntier();
};

void TestBudgetFenetre::routeDUneEcriture()
{
    Fenetre f;
    QVERIFY(f.actif);
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Mars 1998"));
    QCOMPARE(f.Edit("Edit4")->text(), QStringLiteral("           0,00"));
    QCOMPARE(f.Poste()->count(), 2);

    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("courses"), QStringLiteral("12.5"));
    QCOMPARE(f.Cellule(0, 0), QStringLiteral("05/03/1998"));
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Alimentation"));
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("courses"));
    QCOMPARE(f.Cellule(0, 3), QStringLiteral("          12,50"));
    QCOMPARE(f.Edit("Edit4")->text(), QStringLiteral("          12,50"));
    QCOMPARE(f.Poste()->itemText(0), QStringLiteral("Alimentation"));
    // The entry line is empty again and ready for the next entry.
    QVERIFY(f.Date()->EstVide());
    QVERIFY(f.Edit("Edit2")->text().isEmpty() && f.Edit("Edit3")->text().isEmpty());
    QVERIFY(f.Date()->hasFocus());

    // Right after a validation, Down gives the first category; a later day sorts after.
    f.Tape(QStringLiteral("01031998"), 2, QStringLiteral("mars"), QString(), QStringLiteral("100"));
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("mars"));
    QCOMPARE(f.Cellule(0, 1), QStringLiteral("Loyer"));
    QCOMPARE(f.Cellule(1, 2), QStringLiteral("courses"));
    QCOMPARE(f.Edit("Edit5")->text(), QStringLiteral("         100,00"));

    f.budget.Desactive();
    QCOMPARE(f.postes.Table().Noms(), (std::vector<std::string>{"Alimentation", "Loyer"}));
    QVERIFY(f.postes.Table().Modifie());
    QCOMPARE(f.budget.Core().Store().Lignes().size(), 13u); // the new store's line and two rows
    QVERIFY(f.messages.recus.isEmpty());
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
    QCOMPARE(f.Edit("Edit3")->text(), QStringLiteral("12,50"));
    f.Edit("Edit3")->setText(QStringLiteral("20"));
    QTest::keyClick(f.Edit("Edit3"), Qt::Key_Return);
    QCOMPARE(f.Cellule(0, 3), QStringLiteral("          20,00"));
    QCOMPARE(f.Cellule(0, 5), QStringLiteral("×"));
    QCOMPARE(f.Cellule(1, 0), QString());

    // Below the entries there is nothing to correct: the next validation adds a row.
    f.DoubleClic(4, 1);
    QVERIFY(!f.budget.Core().Month().EnModif());
    QVERIFY(f.Edit("Edit2")->text().isEmpty());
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

    f.Champ<QToolButton>("SpeedButton2")->click();
    f.budget.findChild<QPushButton*>(QStringLiteral("Button12"))->click();
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Décembre 1998"));
    f.Champ<QToolButton>("SpeedButton1")->click();
    QCOMPARE(f.Titre(), QStringLiteral("Banque - Janvier 1999"));
}

void TestBudgetFenetre::copierPuisCollerReproduitLaLigne()
{
    Fenetre f;
    f.Date()->SetTexte(QStringLiteral("07/03/1998"));
    f.Poste()->setEditText(QStringLiteral("loyer"));
    f.Edit("Edit2")->setText(QStringLiteral("mars"));
    f.Edit("Edit3")->setText(QStringLiteral("1.5"));
    f.Edit("Edit6")->setText(QStringLiteral("2"));
    f.budget.Copier();
    QTest::keyClick(f.Edit("Edit2"), Qt::Key_Return);
    QVERIFY(f.Edit("Edit2")->text().isEmpty());
    f.budget.Coller();
    QCOMPARE(f.Date()->Texte(), QStringLiteral("07/03/1998"));
    QCOMPARE(f.Poste()->currentText(), QStringLiteral("loyer"));
    QCOMPARE(f.Edit("Edit2")->text(), QStringLiteral("mars"));
    QCOMPARE(f.Edit("Edit3")->text(), QStringLiteral("1.5"));
    QCOMPARE(f.Edit("Edit6")->text(), QStringLiteral("2"));
    QCOMPARE(f.budget.Core().Month().NbLignes(), 1); // pasting adds nothing by itself
}

void TestBudgetFenetre::suppressionRecalculeLesTotaux()
{
    Fenetre f;
    f.Tape(QStringLiteral("05031998"), 1, QStringLiteral("a"), QStringLiteral("10"));
    f.Tape(QStringLiteral("06031998"), 1, QStringLiteral("b"), QStringLiteral("2,5"));
    QCOMPARE(f.Edit("Edit4")->text(), QStringLiteral("          12,50"));
    QTest::mouseClick(f.Grille()->viewport(), Qt::LeftButton, {}, f.Centre(0, 2));
    f.Champ<QToolButton>("SpeedButton3")->click();
    QCOMPARE(f.Cellule(0, 2), QStringLiteral("b"));
    QCOMPARE(f.Cellule(1, 2), QString());
    QCOMPARE(f.Edit("Edit4")->text(), QStringLiteral("           2,50"));
    QVERIFY(f.budget.Core().Month().MoisModifie());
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
    f.Edit("Edit3")->setText(QStringLiteral("3"));
    QTest::keyClick(f.Edit("Edit3"), Qt::Key_Return);
    QCOMPARE(f.Cellule(0, 0), QStringLiteral("15/03/1998"));
}

void TestBudgetFenetre::montantIncorrectGardeLaLigne()
{
    Fenetre f;
    f.Date()->SetTexte(QStringLiteral("05/03/1998"));
    f.Edit("Edit2")->setText(QStringLiteral("x"));
    f.Edit("Edit3")->setText(QStringLiteral("1.234.5"));
    QTest::keyClick(f.Edit("Edit3"), Qt::Key_Return);
    QCOMPARE(f.messages.Textes(),
             QStringList{QStringLiteral("'1,234.5' n'est pas une valeur flottante correcte")});
    QCOMPARE(f.Edit("Edit3")->text(), QStringLiteral("1.234.5"));
    QCOMPARE(f.Edit("Edit2")->text(), QStringLiteral("x"));
    QCOMPARE(f.Cellule(0, 0), QString());

    // Both amounts empty: nothing is written and the spent field takes the focus.
    f.Edit("Edit3")->clear();
    QTest::keyClick(f.Edit("Edit2"), Qt::Key_Return);
    QVERIFY(f.Edit("Edit3")->hasFocus());
    QVERIFY(!f.budget.Core().Month().MoisModifie());
}

void TestBudgetFenetre::posteObligatoireSeulementSIlYEnA()
{
    {
        Fenetre f;
        f.Poste()->setFocus();
        QTest::keyClick(f.Poste(), Qt::Key_Tab);
        QTRY_VERIFY(f.Poste()->hasFocus());
    }
    Fenetre f({});
    f.Poste()->setFocus();
    QTest::keyClick(f.Poste(), Qt::Key_Tab);
    QTest::qWait(20);
    QVERIFY(f.Edit("Edit2")->hasFocus());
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

namespace {
// A clock whose day turns over between two readings.
class HorlogeMinuit : public Horloge
{
public:
    Date Aujourdhui() const override { return lectures_++ == 0 ? Date{1998, 12, 31} : Date{1999, 1, 1}; }
    Heure HeureDuJour() const override { return {23, 59, 59}; }

private:
    mutable int lectures_ = 0;
};
} // namespace

void TestBudgetFenetre::uneSeuleLectureDeLHorloge()
{
    MessagesScriptes messages;
    HorlogeMinuit horloge;
    TPostes postes{messages};
    TBudget budget{messages, horloge, postes};
    QCOMPARE(budget.Core().Month().Annee(), 1998);
    QCOMPARE(budget.Core().Month().NumeroMois(), 12);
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
}

QTEST_MAIN(TestBudgetFenetre)
#include "budget_window_test.moc"
