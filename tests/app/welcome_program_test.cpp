#include "program.h"

#include "app/welcome_window.h"
#include "ledger/budget_window.h"
#include "tables/account_dialog.h"
#include "tables/categories.h"
#include "tables/categories_window.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

template <class W> W* Enfant(QObject& parent, const char* nom)
{
    return parent.findChild<W*>(QString::fromLatin1(nom));
}

// Once a modal window has shown, acts in it.
void DansLaModale(std::function<void(QWidget&)> faire)
{
    QTimer::singleShot(0, qApp, [faire] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        faire(*QApplication::activeModalWidget());
    });
}

// The data files, the lock that marks the running program left out.
QStringList Donnees(const Programme& p)
{
    QStringList r = p.Fichiers();
    r.removeAll(QStringLiteral("Budget.lck"));
    return r;
}

// The whole of a child, in the window's coordinates.
QRect Dans(QWidget& fenetre, QWidget* w)
{
    return QRect(w->mapTo(&fenetre, QPoint(0, 0)), w->size());
}

} // namespace

class TestAccueil : public QObject
{
    Q_OBJECT
private slots:
    void dossierVideMontreLAccueilSansRienEcrire();
    void lesEtapesOuvrentLeursFenetres();
    void postesCourantsPrisOuLaisses();
    void absentDesQuUnCompteExiste();
    void postesCourantsALeurPlace_data();
    void postesCourantsALeurPlace();
};

void TestAccueil::dossierVideMontreLAccueilSansRienEcrire()
{
    Programme p;
    p.Demarre();
    auto* accueil = Enfant<TAccueil>(p.appli->Cadre(), "Accueil");
    QVERIFY(accueil);
    QTRY_VERIFY(accueil->isVisible());
    // In the ledger's place, which is hidden meanwhile.
    QVERIFY(!p.appli->Cadre().findChild<QMdiSubWindow*>(QStringLiteral("BudgetSousFenetre"))->isVisible());
    QCOMPARE(accueil->geometry(), accueil->parentWidget()->rect());
    // Its texts are whole on screen: every line wraps inside the page, no button is cut.
    for (auto* l : accueil->widget()->findChildren<QLabel*>()) {
        QVERIFY2(l->wordWrap(), qPrintable(l->text()));
        QVERIFY2(l->width() <= accueil->viewport()->width(), qPrintable(l->text()));
    }
    for (auto* b : accueil->findChildren<QPushButton*>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    QVERIFY(
        Enfant<QLabel>(*accueil, "Dossier")->text().contains(QDir::toNativeSeparators(QDir::currentPath())));
    QCOMPARE(Enfant<QLabel>(*accueil, "EtatCompte")->text(), QStringLiteral("Aucun compte pour l'instant."));
    QTest::qWait(50);
    QCOMPARE(Donnees(p), QStringList());
    QCOMPARE(p.messages.recus.size(), 0);
}

void TestAccueil::lesEtapesOuvrentLeursFenetres()
{
    Programme p;
    p.Demarre();
    auto* accueil = Enfant<TAccueil>(p.appli->Cadre(), "Accueil");
    QVERIFY(accueil);

    // Step 1: the account dialog itself; the account becomes the current one at once.
    QString titre;
    DansLaModale([&](QWidget& w) {
        titre = w.windowTitle();
        QCOMPARE(&w, static_cast<QWidget*>(&p.appli->FenetreCompte()));
        QTest::keyClicks(Enfant<QLineEdit>(w, "intitule"), QStringLiteral("Banque"));
        QTest::keyClicks(Enfant<QLineEdit>(w, "soldeInitial"), QStringLiteral("250"));
        Enfant<QPushButton>(w, "boutonOk")->click();
    });
    Enfant<QPushButton>(*accueil, "CreerCompte")->click();
    QCOMPARE(titre, QStringLiteral("Ajouter compte"));
    QCOMPARE(Enfant<QLabel>(*accueil, "EtatCompte")->text(), QStringLiteral("Compte créé : Banque."));
    QCOMPARE(p.appli->Cadre().CompteCourant(), std::string("Banque"));
    QCOMPARE(Enfant<QComboBox>(*p.Barre(), "selecteurCompte")->currentText(), QStringLiteral("Banque"));
    QVERIFY(accueil->isVisible());       // the next steps stay on screen
    QCOMPARE(Donnees(p), QStringList()); // nothing written before "Quitter"

    // Step 2: the ready list, in a window of its own.
    QString fenetre;
    DansLaModale([&](QWidget& w) {
        fenetre = w.windowTitle();
        w.findChild<QPushButton*>(QStringLiteral("Annuler"))->click();
    });
    Enfant<QPushButton>(*accueil, "ChoisirPostes")->click();
    QCOMPARE(fenetre, QStringLiteral("Postes courants"));
    QVERIFY(p.appli->FenetrePostes().Table().Noms().empty()); // given up: nothing taken

    // Step 3: the ledger, in the welcome's place, which leaves for good.
    Enfant<QPushButton>(*accueil, "Saisir")->click();
    QTRY_VERIFY(!Enfant<TAccueil>(p.appli->Cadre(), "Accueil"));
    QVERIFY(p.appli->Cadre().findChild<QMdiSubWindow*>(QStringLiteral("BudgetSousFenetre"))->isVisible());
    bool titre1 = false; // the ledger names the new account
    for (auto* l : p.appli->FenetreBudget().findChildren<QLabel*>())
        titre1 = titre1 || l->text().startsWith(QStringLiteral("Banque - "));
    QVERIFY(titre1);
    QCOMPARE(Donnees(p), QStringList());

    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.cpt")),
             QByteArray("Banque" + QByteArray(15, '\xA0') + "250,00\r\n"));
}

void TestAccueil::postesCourantsPrisOuLaisses()
{
    // A first start: the welcome is for an empty folder. Two categories are there already when
    // the list is taken (one in use), as if the user had made them in "Postes" meanwhile.
    Programme p;
    p.Demarre();
    auto* accueil = Enfant<TAccueil>(p.appli->Cadre(), "Accueil");
    QVERIFY(accueil);
    auto& table = p.appli->FenetrePostes().Table();
    table.Ajoute("loisirs");
    table.Ajoute("loyer");
    table.EcritPostes({"Loisirs", "loyer"}); // "loisirs" used by an entry
    QStringList proposes;
    DansLaModale([&](QWidget& w) {
        auto* liste = w.findChild<QListWidget*>(QStringLiteral("Liste"));
        for (int i = 0; i < liste->count(); ++i) {
            proposes << liste->item(i)->text();
            QCOMPARE(liste->item(i)->checkState(), Qt::Checked);
            // Every name is whole in its line.
            QVERIFY(liste->visualItemRect(liste->item(i)).width() >=
                    liste->fontMetrics().horizontalAdvance(liste->item(i)->text()));
        }
        // Left out: Santé (by the keyboard) and Salaire.
        liste->setFocus();
        liste->setCurrentRow(int(proposes.indexOf(QStringLiteral("Santé"))));
        QTest::keyClick(liste, Qt::Key_Space);
        liste->item(int(proposes.indexOf(QStringLiteral("Salaire"))))->setCheckState(Qt::Unchecked);
        w.findChild<QPushButton*>(QStringLiteral("Ajouter"))->click();
    });
    Enfant<QPushButton>(*accueil, "ChoisirPostes")->click();
    for (const char* nom : {"Alimentation", "Logement", "Transports", "Santé", "Loisirs", "Salaire"})
        QVERIFY2(proposes.contains(QString::fromUtf8(nom)), nom);

    const auto& noms = p.appli->FenetrePostes().Table().Noms();
    auto a = [&](const char* nom) { return std::count(noms.begin(), noms.end(), std::string(nom)); };
    // New categories come in with a small first letter, in their sorted place; one already there
    // (whatever its mark) is not added again; what was left out is not added at all.
    QCOMPARE(a("alimentation"), 1);
    QCOMPARE(a("imp\xF4ts"), 1);
    QCOMPARE(a("Loisirs"), 1);
    QCOMPARE(a("loisirs"), 0);
    QCOMPARE(a("sant\xE9"), 0);
    QCOMPARE(a("salaire"), 0);
    QVERIFY(std::is_sorted(noms.begin(), noms.end(),
                           [](const auto& x, const auto& y) { return AvantPoste(x, y); }));
    QCOMPARE(noms.size(), std::size_t(2 + proposes.size() - 3));
    // The ledger's category selector has them at once.
    QCOMPARE(Enfant<QComboBox>(p.appli->FenetreBudget(), "poste")->count(), int(noms.size()));
    QCOMPARE(Enfant<QLabel>(*accueil, "EtatPostes")->text(), QStringLiteral("%1 postes.").arg(noms.size()));
    // The whole choice is one step: undone, the welcome counts the two of before again.
    QCOMPARE(p.Action(Commande::Annuler)->text(), QStringLiteral("&Annuler l'ajout des postes"));
    p.Action(Commande::Annuler)->trigger();
    QCOMPARE(Enfant<QLabel>(*accueil, "EtatPostes")->text(), QStringLiteral("2 postes."));
    QCOMPARE(Enfant<QComboBox>(p.appli->FenetreBudget(), "poste")->count(), 2);
    p.Action(Commande::Retablir)->trigger();
    QCOMPARE(Enfant<QLabel>(*accueil, "EtatPostes")->text(), QStringLiteral("%1 postes.").arg(noms.size()));
    QCOMPARE(p.Fichiers().contains(QStringLiteral("Budget.cpt")), false);

    p.Quitte();
    const QByteArray pst = p.Lit(QStringLiteral("Budget.pst"));
    QVERIFY(pst.startsWith("alimentation\r\nallocations\r\n"));
    QVERIFY(pst.contains("\r\nLoisirs\r\nloyer\r\n"));
}

void TestAccueil::absentDesQuUnCompteExiste()
{
    Programme p;
    p.Ecrit(QStringLiteral("Budget.cpt"),
            Lignes({"Banque\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                    "10,00"}));
    p.Demarre();
    QTest::qWait(20);
    QVERIFY(!Enfant<TAccueil>(p.appli->Cadre(), "Accueil"));
    QVERIFY(p.appli->Cadre().findChild<QMdiSubWindow*>(QStringLiteral("BudgetSousFenetre"))->isVisible());
}

void TestAccueil::postesCourantsALeurPlace_data()
{
    QTest::addColumn<double>("police");
    QTest::addColumn<bool>("reduite");
    QTest::addRow("ouverte") << 1.0 << false;
    QTest::addRow("reduite") << 1.0 << true;
    QTest::addRow("police double, ouverte") << 2.0 << false;
    QTest::addRow("police double, reduite") << 2.0 << true;
}

void TestAccueil::postesCourantsALeurPlace()
{
    QFETCH(double, police);
    QFETCH(bool, reduite);
    const QFont avant = QApplication::font();
    QFont grande = avant;
    grande.setPointSizeF(avant.pointSizeF() * police);
    QApplication::setFont(grande);
    {
        TPostesCourants choix;
        choix.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choix));
        if (reduite)
            choix.resize(1, 1); // as small as the user can make it
        QTest::qWait(20);
        auto* texte = choix.findChild<QLabel*>();
        auto* liste = Enfant<QListWidget>(choix, "Liste");
        auto* ajouter = Enfant<QPushButton>(choix, "Ajouter");
        auto* annuler = Enfant<QPushButton>(choix, "Annuler");
        QVERIFY(texte && liste && ajouter && annuler);
        const QRect boite = choix.rect();
        // The text, the list and the buttons one under the other, each whole in the box.
        QVERIFY(boite.contains(Dans(choix, texte)));
        QVERIFY(boite.contains(Dans(choix, liste)));
        QVERIFY(boite.contains(Dans(choix, ajouter)));
        QVERIFY(boite.contains(Dans(choix, annuler)));
        QVERIFY2(texte->height() >= texte->heightForWidth(texte->width()), "the text is cut");
        QVERIFY2(Dans(choix, texte).bottom() < Dans(choix, liste).top(), "the list runs over the text");
        QVERIFY2(Dans(choix, liste).bottom() < Dans(choix, ajouter).top(), "the list runs under the buttons");
        QVERIFY2(Dans(choix, liste).bottom() < Dans(choix, annuler).top(), "the list runs under the buttons");
        // A few names at least are always in sight, ten when it opens.
        const int vus = liste->viewport()->height() / liste->sizeHintForRow(0);
        QVERIFY2(vus >= (reduite ? 4 : 10), qPrintable(QString::number(vus)));
    }
    QApplication::setFont(avant);
}

QTEST_MAIN(TestAccueil)
#include "welcome_program_test.moc"
