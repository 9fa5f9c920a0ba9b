/*
 * These tests drive the main frame and its windows as a user would: through menus, buttons, keys,
 * resizing, closing and restarting. Each test builds its own Programme, starts it with Demarre,
 * then reaches the real windows through p.appli and the actions by name. Whatever the program must
 * find at start, such as an account file, settings, a font or a palette, has to be put in place
 * before Demarre. The clock and the message boxes are scripted through p.horloge and p.messages,
 * so times and answers are the test's own. Tests about stored window places close the frame and
 * start again with Redemarre.
 */
#include "program.h"

#include "app/about_dialog.h"
#include "app/data_folder.h"
#include "app/splash_window.h"
#include "ledger/budget_window.h"
#include "tables/account_dialog.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

// Qt Test runs each private slot as a test, except that a slot whose name ends in _data fills the
// table for the slot of the same name without that ending. The test then runs once for each row,
// so the two names have to change together.
class TestCadre : public QObject
{
    Q_OBJECT
private slots:
    void menus_data();
    void menus();
    void boutonsEtBulles();
    void selecteurRefuseLesTouches();
    void regleDeRedimensionnement_data();
    void regleDeRedimensionnement();
    void lisibleEnPaletteSombre();
    void dialoguesALeurTaille_data();
    void dialoguesALeurTaille();
    void pointageDeuxFois();
    void aProposSOuvreEtSeFerme();
    void horlogeDansLaLigneDEtat();
    void fermetureAvecModifications_data();
    void fermetureAvecModifications();
    void enregistrerDitLHeure();
    void registreAgrandiEtGarde();
    void registreRevientALEcran();
    void cadreTientDansLEcran();
};

void TestCadre::menus_data()
{
    // The column names and types must match the QFETCH calls in menus(). The list and the letter
    // string run in parallel: both need one entry per item, separators included. In the Fichier
    // row, for example, index 2 is an empty text in the list and a dash in the string.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<QString>("actifs");
    // One letter per item: a = enabled, i = disabled, - = separator.
    QTest::addRow("Fichier") << QStringLiteral("&Fichier")
                             << QStringList{QStringLiteral("&Comptes"),
                                            QStringLiteral("&Postes"),
                                            QString(),
                                            QStringLiteral("&Importer un relevé..."),
                                            QStringLiteral("Rè&gles d'affectation..."),
                                            QString(),
                                            QStringLiteral("&Virements automatiques"),
                                            QStringLiteral("&Débits différés"),
                                            QString(),
                                            QStringLiteral("&Enregistrer"),
                                            QStringLiteral("&Restaurer une sauvegarde..."),
                                            QStringLiteral("Reprendre une copie en con&flit..."),
                                            QString(),
                                            QStringLiteral("&Quitter")}
                             << QStringLiteral("aa-aa-aa-aaa-a");
    // The letter x stands for a disabled item in this row. The test compares only with a and the
    // dash, so it has the same effect as i.
    QTest::addRow("Edition")
        << QStringLiteral("&Edition")
        << QStringList{QStringLiteral("&Annuler"),   QStringLiteral("Ré&tablir"), QString(),
                       QStringLiteral("&Copier"),    QStringLiteral("C&oller"),   QString(),
                       QStringLiteral("&Rechercher")} // nothing to undo or redo at the start
        << QStringLiteral("xx-aa-a");
    QTest::addRow("Budget") << QStringLiteral("&Budget")
                            << QStringList{QStringLiteral("&Saisie"),
                                           QString(),
                                           QStringLiteral("S&oldes des comptes"),
                                           QStringLiteral("&Répartition par postes"),
                                           QStringLiteral("&Bilan annuel"),
                                           QStringLiteral("É&volution des soldes"),
                                           QStringLiteral("&Pointage"),
                                           QString(),
                                           QStringLiteral("&Tableau prévisionnel"),
                                           QStringLiteral("&Etat des prévisons"),
                                           QString(),
                                           QStringLiteral("Rapproc&her..."),
                                           QString(),
                                           QStringLiteral("&Dépenses par poste"),
                                           QStringLiteral("Prévisions de l'&année")}
                            << QStringLiteral("a-aaaaa-aa-a-aa");
    QTest::addRow("Outils") << QStringLiteral("&Outils")
                            << QStringList{QStringLiteral("&Emprunts"), QStringLiteral("&Placements"),
                                           QString(), QStringLiteral("&Bloc-notes")}
                            << QStringLiteral("aa-a");
    QTest::addRow("Utilitaires") << QStringLiteral("&Utilitaires")
                                 << QStringList{QStringLiteral("&Calendrier"),
                                                QStringLiteral("C&alculatrice"), QStringLiteral("&Horloge"),
                                                QStringLiteral("&Euro conversion")}
                                 << QStringLiteral("aaaa");
    QTest::addRow("Aide") << QStringLiteral("&Aide")
                          << QStringList{QStringLiteral("&Sommaire"), QStringLiteral("&A propos...")}
                          << QStringLiteral("aa");
}

void TestCadre::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, articles);
    QFETCH(QString, actifs);
    Programme p;
    p.Demarre();
    // The menu is found by its title with the ampersand included, so moving a mnemonic makes the
    // search fail as surely as renaming the menu would.
    QMenu* trouve = nullptr;
    for (QAction* a : p.appli->Cadre().menuBar()->actions())
        if (a->text() == menu)
            trouve = a->menu();
    QVERIFY(trouve);
    const auto actions = trouve->actions();
    // The sizes are compared before the loop because QCOMPARE leaves the function on a mismatch;
    // from there on i is a valid index into articles as well.
    QCOMPARE(actions.size(), articles.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->isSeparator(), actifs[i] == QLatin1Char('-'));
        // A separator has no title or state worth comparing, so its empty entry in articles only
        // keeps the indexes aligned.
        if (actions[i]->isSeparator())
            continue;
        QCOMPARE(actions[i]->text(), articles[i]);
        // Only the letter a expects an enabled item; with any other letter the item must be
        // disabled.
        QCOMPARE(actions[i]->isEnabled(), actifs[i] == QLatin1Char('a'));
    }
}

void TestCadre::boutonsEtBulles()
{
    Programme p;
    p.Demarre();
    auto& cadre = p.appli->Cadre();
    const struct
    {
        const char* nom;
        // Left edge in pixels relative to the button's parent, as QWidget::x() gives it.
        // Neighbours in a group are 24 apart and a new group starts 32 after the last button: 12,
        // 36, then 68.
        int gauche;
        // Held as UTF-16 so that accented hints such as "Répartition par postes" reach fromUtf16
        // whatever the compiler's narrow character set.
        const char16_t* bulle;
    } boutons[] = {{"boutonComptes", 12, u"Comptes"},
                   {"boutonPostes", 36, u"Postes"},
                   {"boutonCopier", 68, u"Copier"},
                   {"boutonColler", 92, u"Coller"},
                   {"boutonRechercher", 116, u"Rechercher"},
                   {"boutonSaisie", 148, u"Saisie"},
                   {"boutonRepartition", 172, u"Répartition par postes"},
                   {"boutonSoldes", 196, u"Soldes"},
                   {"boutonBilan", 220, u"Bilan annuel"},
                   {"boutonImporter", 252, u"Importer un relevé"}};
    for (const auto& b : boutons) {
        auto* bouton = cadre.findChild<QToolButton*>(QString::fromLatin1(b.nom));
        // The object name is passed as the message, so a failure tells which row of the table is
        // missing its button. The check also has to come before the pointer is used.
        QVERIFY2(bouton, b.nom);
        QCOMPARE(bouton->x(), b.gauche);
        QCOMPARE(bouton->toolTip(), QString::fromUtf16(b.bulle));
        QVERIFY(!bouton->icon().isNull());
    }
    // A hint reaches the status line when the pointer rests on its control.
    auto* comptes = cadre.findChild<QToolButton*>(QStringLiteral("boutonComptes"));
    // The event is sent by hand because no real pointer moves here. Qt passes a status tip event
    // up through the parents until the main window shows it in its status bar.
    QStatusTipEvent survol(comptes->statusTip());
    QApplication::sendEvent(comptes, &survol);
    QCOMPARE(cadre.statusBar()->currentMessage(), QStringLiteral("Comptes"));
    // For a menu item the action is asked to show its own text with the frame as target, which
    // avoids opening the menu.
    p.Action("Quitter1")->showStatusText(&cadre);
    QCOMPARE(cadre.statusBar()->currentMessage(), QStringLiteral("Quitter l'application"));
    QCOMPARE(p.Action("Quitter1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    QCOMPARE(p.Action("Importer1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QCOMPARE(p.Action("Saisie1")->statusTip(), QStringLiteral("Saisir une opération"));
}

void TestCadre::selecteurRefuseLesTouches()
{
    Programme p;
    // Each string literal is split after \xA0 on purpose. A hex escape takes in every hex digit
    // that follows, so "\xA01,00" in one piece would read the 1 as part of the character code.
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00",
                                                  "Caisse\xA0"
                                                  "2,00"}));
    p.Demarre();
    auto* selecteur = p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"));
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(selecteur->count(), 2);
    selecteur->setFocus();
    // Letters and Backspace cover the two ways of altering the text from the keyboard, adding and
    // deleting. Both the shown text and the frame's current account are checked afterwards, since
    // one could change without the other.
    QTest::keyClicks(selecteur, QStringLiteral("zz"));
    QTest::keyClick(selecteur, Qt::Key_Backspace);
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(p.appli->Cadre().CompteCourant(), std::string("Banque"));

    // Nor does any paste reach it.
    QApplication::clipboard()->setText(QStringLiteral("Caisse"));
    // A combo box has a line edit only when it is editable, so the refusal has to come from the
    // editor being read-only. The clipboard holds the name of the second account, which means that
    // a paste getting through would show as a change from Banque.
    QLineEdit* edition = selecteur->lineEdit();
    QTest::keyClick(edition, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edition, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(edition, Qt::MiddleButton, {}, edition->rect().center());
    // No drop is simulated; the acceptDrops flag is checked in its place.
    QVERIFY(edition->isReadOnly() && !edition->acceptDrops());
    QCOMPARE(selecteur->currentText(), QStringLiteral("Banque"));
    QCOMPARE(p.appli->Cadre().CompteCourant(), std::string("Banque"));
}

void TestCadre::regleDeRedimensionnement_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addRow("taille de depart") << 600;
    QTest::addRow("elargie") << 1100;
}

void TestCadre::regleDeRedimensionnement()
{
    QFETCH(int, largeur);
    Programme p;
    p.Demarre();
    auto& cadre = p.appli->Cadre();
    // The frame is put in its normal state first, so that the width asked for is not overridden by
    // a maximised one.
    cadre.showNormal();
    cadre.resize(largeur, 480);
    // Resizing and the layout that follows may need the event loop, hence the retrying
    // comparisons. Once the selector has reached its place, the title and button are checked at
    // once.
    QTRY_COMPARE(cadre.width(), largeur);
    // The selector and its title keep their distance from the right edge.
    QTRY_COMPARE(p.Barre()->findChild<QComboBox*>(QStringLiteral("selecteurCompte"))->x(), largeur - 180);
    // At width 600 the selector stands at 420 and the title at 340; at 1100 they stand at 920 and
    // 840. The Bilan button stays at 220 in both cases, so only the right-hand controls follow the
    // edge.
    QCOMPARE(p.Barre()->findChild<QLabel*>(QStringLiteral("texteCompte"))->x(), largeur - 260);
    QCOMPARE(p.Barre()->findChild<QToolButton*>(QStringLiteral("boutonBilan"))->x(), 220);
}

void TestCadre::lisibleEnPaletteSombre()
{
    // The palette belongs to the whole application and would carry over into the tests that
    // follow, so the old one is kept here for Rend to put back.
    const QPalette avant = QApplication::palette();
    QPalette sombre = avant;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        sombre.setColor(role, QColor(30, 30, 30));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        sombre.setColor(role, QColor(230, 230, 230));
    QApplication::setPalette(sombre);
    // Restoring in a destructor covers failures too, since QVERIFY2 returns from the middle of the
    // function. As rend is declared before the program and the splash window, it is destroyed
    // after them, and they live entirely under the dark palette.
    struct Rend
    {
        QPalette avant;
        ~Rend() { QApplication::setPalette(avant); }
    } rend{avant};

    Programme p;
    p.Demarre();
    TSplash accueil;
    const struct
    {
        const char* nom;
        QWidget* controle;
        // The two roles name the colours this control draws with: Text on Base for lists, grids
        // and fields, WindowText on Window for labels. Comparing the wrong pair would say nothing
        // about what is read on screen.
        QPalette::ColorRole texte;
        QPalette::ColorRole fond;
    } cas[] = {
        {"liste des comptes", p.appli->FenetreComptes().findChild<QWidget*>(QStringLiteral("listeComptes")),
         QPalette::Text, QPalette::Base},
        {"liste des postes", p.appli->FenetrePostes().findChild<QWidget*>(QStringLiteral("listePostes")),
         QPalette::Text, QPalette::Base},
        {"grille du registre", p.appli->FenetreBudget().findChild<QWidget*>(QStringLiteral("grilleMois")),
         QPalette::Text, QPalette::Base},
        {"totaux du registre", p.appli->FenetreBudget().findChild<QWidget*>(QStringLiteral("totalDepenses")),
         QPalette::Text, QPalette::Base},
        {"a propos", p.appli->FenetreAPropos().findChild<QWidget*>(QStringLiteral("commentaire")),
         QPalette::WindowText, QPalette::Window},
        {"accueil", accueil.findChild<QWidget*>(QStringLiteral("nomProgramme")), QPalette::WindowText,
         QPalette::Window},
        {"horloge", p.appli->Cadre().findChild<QWidget*>(QStringLiteral("heure")), QPalette::WindowText,
         QPalette::Window},
    };
    for (const auto& c : cas) {
        // A findChild that found nothing leaves a null pointer in the table, so this check must
        // precede the use of the palette.
        QVERIFY2(c.controle, c.nom);
        const QPalette& palette = c.controle->palette();
        // Lightness runs from 0 to 1. The dark palette gives about 0.90 for text (230/255) and
        // 0.12 for the ground (30/255), a gap of 0.78. A control that kept black text over the
        // dark ground would have a gap of 0.12 and fail the 0.5 limit.
        const double ecart =
            std::abs(palette.color(c.texte).lightnessF() - palette.color(c.fond).lightnessF());
        QVERIFY2(ecart >= 0.5, c.nom);
    }
}

void TestCadre::dialoguesALeurTaille_data()
{
    // A factor applied to the application's font size, not a size in points.
    QTest::addColumn<double>("police");
    QTest::addRow("police normale") << 1.0;
    QTest::addRow("police triple") << 3.0;
}

void TestCadre::dialoguesALeurTaille()
{
    QFETCH(double, police);
    const QFont avant = QApplication::font();
    QFont grande = avant;
    grande.setPointSizeF(avant.pointSizeF() * police);
    // The font is set before any window is built, so that the dialogs work out their sizes with
    // it. Rend puts the old one back on every way out, after the program and the splash window are
    // gone.
    QApplication::setFont(grande);
    struct Rend
    {
        QFont avant;
        ~Rend() { QApplication::setFont(avant); }
    } rend{avant};

    Programme p;
    p.Demarre();
    TSplash accueil;
    const struct
    {
        const char* nom;
        QWidget* fenetre;
        // The size in pixels expected at the normal font, and the lower bound at the triple one.
        QSize dessin;
    } cas[] = {
        {"comptes", &p.appli->FenetreComptes(), {431, 252}},
        {"postes", &p.appli->FenetrePostes(), {382, 278}},
        {"compte", &p.appli->FenetreCompte(), {359, 243}},
        {"a propos", &p.appli->FenetreAPropos(), {373, 276}},
        {"accueil", &accueil, {318, 221}},
    };
    for (const auto& c : cas) {
        QWidget* f = c.fenetre;
        // The design size at the design font, fixed; larger only when the texts need it.
        QVERIFY2(f->minimumSize() == f->maximumSize(), c.nom);
        // The exact comparison of doubles holds because the row stores the same literal 1.0 and
        // nothing is computed from it in between.
        if (police == 1.0)
            QCOMPARE(f->size(), c.dessin);
        else
            QVERIFY2(f->width() >= c.dessin.width() && f->height() >= c.dessin.height(), c.nom);
        // The window is shown and exposed before any text is measured, so that the layout has
        // given the buttons and labels their final sizes.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // The ampersand only marks the mnemonic and takes no width when drawn, so it is taken out
        // before measuring. text() returns a copy, so the button itself is left alone.
        for (auto* b : f->findChildren<QPushButton*>())
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text().remove(u'&')) < b->width(),
                     qPrintable(b->text()));
        // A label shows its whole text: on one line, or on as many as it wraps to.
        for (auto* l : f->findChildren<QLabel*>()) {
            if (l->text().isEmpty())
                continue;
            // A wrapping label is judged by the height it needs at its present width, a plain one
            // by the length of its single line within the contents rectangle, which leaves out
            // margins and frame. An empty label has nothing to cut off and is skipped above.
            const bool entier =
                l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                              : l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
            QVERIFY2(entier, qPrintable(QString::fromLatin1(c.nom) + QStringLiteral(" : ") + l->text()));
        }
        f->hide();
    }
}

void TestCadre::pointageDeuxFois()
{
    Programme p;
    p.Demarre();
    QAction* pointage = p.Action("Pointage1");
    auto* grille = p.appli->FenetreBudget().findChild<QTableView*>(QStringLiteral("grilleMois"));
    QVERIFY(!pointage->isChecked());
    // The same action switches the mode on and then off. After each trigger three things must
    // agree: the tick on the menu item, the state of the displayed month and the way the grid
    // selects, by cell while the mode is on and by row once it is off.
    pointage->trigger();
    QVERIFY(pointage->isChecked());
    QVERIFY(p.appli->FenetreBudget().Noyau().MoisAffiche().Pointage());
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectItems);
    pointage->trigger();
    QVERIFY(!pointage->isChecked());
    QVERIFY(!p.appli->FenetreBudget().Noyau().MoisAffiche().Pointage());
    QCOMPARE(grille->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestCadre::aProposSOuvreEtSeFerme()
{
    Programme p;
    p.Demarre();
    // The lambda records its finding here instead of using QVERIFY, which would only return from
    // the lambda and let the test go on.
    bool vu = false;
    // The timer must be armed before the action is triggered: vu is read straight after trigger()
    // returns, so the callback has to run in the event loop that the open dialog keeps going. Its
    // Esc key is also what ends that loop and lets trigger() return.
    QTimer::singleShot(0, &p.appli->FenetreAPropos(), [&] {
        auto& boite = p.appli->FenetreAPropos();
        vu = boite.isVisible() && boite.windowTitle() == QStringLiteral("A propos de Tessaro");
        QTest::keyClick(&boite, Qt::Key_Escape);
    });
    p.Action("APropos1")->trigger();
    QVERIFY(vu);
    QVERIFY(!p.appli->FenetreAPropos().isVisible());
}

void TestCadre::horlogeDansLaLigneDEtat()
{
    Programme p;
    p.Demarre();
    auto* horloge = p.appli->Cadre().statusBar()->findChild<QLabel*>(QStringLiteral("heure"));
    QCOMPARE(horloge->text(), QStringLiteral("10:20:30"));
    // Only the scripted clock moves; nothing tells the label. It has to pick up the new second by
    // itself, and the wait gives it up to five seconds to do so.
    p.horloge.heure = {10, 20, 31};
    QTRY_COMPARE_WITH_TIMEOUT(horloge->text(), QStringLiteral("10:20:31"), 5000);
}

namespace {

// Gives null when no such subwindow exists. Tests that restart the program call this again,
// because a pointer obtained before the restart must not be used after it.
QMdiSubWindow* SousFenetreBudget(Programme& p)
{
    return p.appli->Cadre().findChild<QMdiSubWindow*>(QStringLiteral("BudgetSousFenetre"));
}

// Writes the smallest account file the tests need, a single account. It is called before Demarre
// so that the program finds the account on starting.
void UnCompte(Programme& p)
{
    p.Ecrit(QStringLiteral("Budget.cpt"), Lignes({"Banque\xA0"
                                                  "1,00"}));
}

} // namespace

void TestCadre::fermetureAvecModifications_data()
{
    // The answer is the index of the button in the question box: 0 saves, 1 quits without saving,
    // 2 cancels. The other columns follow from it, except that a lost disk turns answer 0 into a
    // refused close with nothing written.
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("disquePerdu");
    QTest::addColumn<bool>("ferme");
    QTest::addColumn<bool>("enregistre");
    QTest::addRow("Enregistrer") << 0 << false << true << true;
    QTest::addRow("Enregistrer, le disque perdu") << 0 << true << false << false;
    QTest::addRow("Quitter sans enregistrer") << 1 << false << true << false;
    QTest::addRow("Annuler") << 2 << false << false << false;
}

void TestCadre::fermetureAvecModifications()
{
    QFETCH(int, reponse);
    QFETCH(bool, disquePerdu);
    QFETCH(bool, ferme);
    QFETCH(bool, enregistre);
    Programme p;
    UnCompte(p);
    p.Demarre();
    // One validated line is enough to make the data count as modified; without it there would be
    // nothing to ask about on closing.
    p.appli->FenetreBudget().Noyau().MoisAffiche().Valide({"05/03/1998", "P", "pain", "1", ""});
    if (disquePerdu)
        QVERIFY(p.dossier.remove()); // nothing can be created in the folder any more
    // One answer is scripted because one question is expected, even when the save fails and an
    // error box comes second.
    p.messages.choix = {reponse};
    QCOMPARE(p.appli->Cadre().close(), ferme);
    QCOMPARE(p.appli->Cadre().isVisible(), !ferme);
    // The count is checked before the entries are indexed. Losing the disk adds exactly one box,
    // the error, after the question.
    QCOMPARE(p.messages.recus.size(), disquePerdu ? 2 : 1);
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Choix);
    QCOMPARE(p.messages.recus[0].texte, QStringLiteral("Enregistrer les modifications avant de quitter ?"));
    // Enter answers the first button, Esc the last.
    QCOMPARE(p.messages.boutonsVus[0],
             (QStringList{QStringLiteral("Enregistrer"), QStringLiteral("Quitter sans enregistrer"),
                          QStringLiteral("Annuler")}));
    if (disquePerdu)
        QCOMPARE(p.messages.recus[1].sorte, MessagesScriptes::Erreur_);
    QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")).contains("pain"), enregistre);
    // The modified mark goes only with a successful save. Quitting without saving closes the
    // window and still leaves the data marked as modified, just as a failed save or a cancel does.
    QCOMPARE(p.appli->Donnees().Modifie(), !enregistre);
}

void TestCadre::enregistrerDitLHeure()
{
    Programme p;
    UnCompte(p);
    p.Demarre();
    auto* etat = p.appli->Cadre().statusBar()->findChild<QLabel*>(QStringLiteral("etat"));
    // The label may not exist before the first save, so a missing one counts as empty here. It is
    // looked up again after that save and must exist then.
    QVERIFY(!etat || etat->text().isEmpty());
    p.appli->FenetreBudget().Noyau().MoisAffiche().Valide({"05/03/1998", "P", "pain", "1", ""});
    // The program's clock, not the system's.
    p.horloge.heure = {16, 2, 59};
    p.Action("Enregistrer1")->trigger();
    etat = p.appli->Cadre().statusBar()->findChild<QLabel*>(QStringLiteral("etat"));
    QVERIFY(etat);
    QCOMPARE(etat->text(), QStringLiteral("Enregistré à 16:02"));
    QVERIFY(etat->isVisible());
    // A save that succeeds speaks only through the status line, so no message box may have
    // appeared.
    QVERIFY(p.messages.recus.isEmpty());
    p.horloge.heure = {9, 5, 0};
    p.Action("Enregistrer1")->trigger();
    QCOMPARE(etat->text(), QStringLiteral("Enregistré à 09:05"));
    // Still true a while later, with nothing changed; no longer once something changes again.
    QTest::qWait(1200);
    QCOMPARE(etat->text(), QStringLiteral("Enregistré à 09:05"));
    p.appli->FenetreBudget().Noyau().MoisAffiche().Valide({"06/03/1998", "P", "beurre", "1", ""});
    // The clearing may come some time after the edit, so it is waited for.
    QTRY_VERIFY(etat->text().isEmpty());
    p.Action("Enregistrer1")->trigger();
    // The scripted clock has not moved since 9:05, hence the same text again after a fresh save.
    QCOMPARE(etat->text(), QStringLiteral("Enregistré à 09:05"));

    // A save that fails says so in its box and does not claim a save.
    etat->clear();
    QVERIFY(p.dossier.remove());
    p.appli->FenetreBudget().Noyau().MoisAffiche().Valide({"07/03/1998", "P", "lait", "1", ""});
    p.Action("Enregistrer1")->trigger();
    // The earlier saves showed no box, so the one counted here belongs to the failed save.
    QCOMPARE(p.messages.recus.size(), 1);
    QVERIFY(etat->text().isEmpty());
}

void TestCadre::registreAgrandiEtGarde()
{
    Programme p;
    UnCompte(p);
    p.Demarre();
    auto& cadre = p.appli->Cadre();
    QVERIFY(QTest::qWaitForWindowExposed(&cadre));
    QMdiSubWindow* sous = SousFenetreBudget(p);
    QVERIFY(sous);
    QVERIFY(sous->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(sous->windowFlags() & Qt::WindowMinimizeButtonHint));
    // The design's size at the top left on a first start.
    TBudget& budget = p.appli->FenetreBudget();
    QCOMPARE(sous->pos(), QPoint(0, 0));
    // expandedTo takes the larger value of each dimension, so the design size gives way where the
    // font in use needs more room.
    QCOMPARE(budget.size(), QSize(770, 414).expandedTo(budget.minimumSizeHint()));
    const QRect depart = sous->geometry();

    auto* grille = budget.findChild<QTableView*>(QStringLiteral("grilleMois"));
    // The index of the row under the last visible pixel of the grid, or -1 when no row reaches
    // that far.
    const auto derniereVue = [grille] { return grille->rowAt(grille->viewport()->height() - 1); };
    const int rangees = derniereVue();
    const int description = grille->columnWidth(2);
    QVERIFY(rangees > 0);
    // Taller shows more rows, wider widens the description.
    sous->resize(depart.size() + QSize(300, 200));
    // The description is column 2 and must take up the whole of the 300 extra pixels.
    QTRY_COMPARE(grille->columnWidth(2), description + 300);
    // With rows 20 high, for example, 200 more pixels must bring at least 200 / 20 - 1 = 9 further
    // rows into view. The one taken off allows for a row only partly visible at the bottom edge.
    QVERIFY2(derniereVue() >= rangees + 200 / grille->rowHeight(0) - 1,
             qPrintable(QString::number(derniereVue())));
    // Maximised, it fills the frame's area.
    sous->showMaximized();
    QTRY_COMPARE(sous->size(), sous->mdiArea()->viewport()->size());

    // A place within the screen comes back as it was, and so does the maximised state.
    sous->showNormal();
    // The position and the height both differ from those of a first start, so a restart that
    // ignored the stored place could not pass by chance.
    const QRect place(QPoint(15, 25), depart.size() + QSize(0, 40));
    sous->setGeometry(place);
    QVERIFY(cadre.close());
    p.Redemarre();
    sous = SousFenetreBudget(p);
    QVERIFY(QTest::qWaitForWindowExposed(&p.appli->Cadre()));
    QCOMPARE(sous->geometry(), place);
    QVERIFY(!sous->isMaximized());
    // The second round closes while maximised. The maximised state must come back, and showNormal
    // must still lead to the earlier place, so the normal rectangle has to survive beside the
    // state and not be replaced by the maximised one.
    sous->showMaximized();
    QVERIFY(p.appli->Cadre().close());
    p.Redemarre();
    sous = SousFenetreBudget(p);
    QVERIFY(QTest::qWaitForWindowExposed(&p.appli->Cadre()));
    QVERIFY(sous->isMaximized());
    sous->showNormal();
    QCOMPARE(sous->geometry(), place);
    // Kept in the user's settings, never in the data folder.
    QCOMPARE(p.Fichiers(), (QStringList{QStringLiteral("Budget.cpt"), QStringLiteral("Budget.lck")}));
    QFile reglages(p.reglages.filePath(QStringLiteral("varnel-budget/varnel-budget.conf")));
    QVERIFY(reglages.open(QIODevice::ReadOnly));
    // QSettings writes a key such as registre/place under a section named after the part before
    // the slash.
    QVERIFY(reglages.readAll().contains("[registre]"));
    QVERIFY(p.appli->Cadre().close());
}

void TestCadre::registreRevientALEcran()
{
    Programme p;
    UnCompte(p);
    // Saved on a far larger screen.
    QSettings(QStringLiteral("varnel-budget"), QStringLiteral("varnel-budget"))
        .setValue(QStringLiteral("registre/place"), QRect(5000, 3000, 3000, 2000));
    // The temporary QSettings above is destroyed at the end of its statement, which writes its
    // pending change, so the stored place is there before the program starts and reads it.
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowExposed(&p.appli->Cadre()));
    const QRect ecran = p.appli->Cadre().screen()->availableGeometry();
    const QRect place = SousFenetreBudget(p)->geometry();
    // A subwindow's position is relative to the area that holds it, so the rectangle starts at 0,0
    // and takes only its size from the screen. On a 1920 by 1080 screen both the stored position
    // (5000, 3000) and the stored size (3000 by 2000) have to be brought down.
    QVERIFY2(QRect(QPoint(0, 0), ecran.size()).contains(place), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                               .arg(place.x())
                                                                               .arg(place.y())
                                                                               .arg(place.width())
                                                                               .arg(place.height())));
}

void TestCadre::cadreTientDansLEcran()
{
    // Large letters make the ledger taller than a small screen: the frame still fits, the
    // ledger scrolls within it.
    const QFont avant = QApplication::font();
    QFont grande = avant;
    grande.setPointSizeF(avant.pointSizeF() * 2);
    QApplication::setFont(grande);
    {
        Programme p;
        UnCompte(p);
        p.Demarre();
        auto& cadre = p.appli->Cadre();
        QVERIFY(QTest::qWaitForWindowExposed(&cadre));
        const QSize ecran = cadre.screen()->availableSize();
        // This first check makes sure the case is a real one. On a screen 800 high the ledger asks
        // for more than 400 while the frame may ask for at most 400, so the frame's minimum cannot
        // simply follow that of the ledger.
        QVERIFY(SousFenetreBudget(p)->minimumSizeHint().height() > ecran.height() / 2);
        QVERIFY2(cadre.minimumSizeHint().height() <= ecran.height() / 2,
                 qPrintable(QString::number(cadre.minimumSizeHint().height())));
        QVERIFY(cadre.minimumSizeHint().width() <= ecran.width());
        QVERIFY(cadre.close());
    }
    QApplication::setFont(avant);
}

// Supplies main() with an application object and runs the slots of the class. The moc file is
// included after it because a class with Q_OBJECT declared in a .cpp file needs its generated code
// in the same translation unit.
QTEST_MAIN(TestCadre)
#include "frame_test.moc"
