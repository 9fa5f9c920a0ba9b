/*
 * Checks that the report windows count the right accounts and reopen as they were left. Each test
 * hands a ChoixRapports to a window with Retient, works its controls, closes it, then reads the
 * kept choices or opens a second window on the same object, which stands for the next run. The
 * store, categories and accounts are rebuilt before each test, and the expected figures are sums
 * over those few entries. Static helpers find controls by name and turn grid rows into text.
 */
#include "reports/report_helpers.h"

#include "charts/chart_window.h"
#include "reports/annual_summary_window.h"
#include "reports/breakdown_window.h"
#include "reports/category_months_window.h"
#include "reports/report_choices.h"
#include "support/scripted.h"
#include "tables/accounts.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPieSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <memory>

// The breakdown and the annual summary over this account, every account or the chosen ones,
// and the choices each report keeps from one opening (and one run) to the next.
class TestChoixRapports : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    HorlogeFixe horloge; // 15/03/1998
    // Held by pointer so that init can replace them for each test; the windows are locals of the
    // tests and are gone before that happens.
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<Postes> postes;
    std::unique_ptr<Ecritures> store;
    std::unique_ptr<Comptes> comptes;

    // Ends the program when the name is unknown, so callers use the result without a null check.
    // QVERIFY would not do here, as it returns without a value.
    template <class T> static T* Controle(QWidget& w, const char* nom)
    {
        auto* c = w.findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    static QString Titre(QWidget& w) { return Controle<QLabel>(w, "titre")->text(); }
    // The bar after the name makes the whole first cell match, so a longer name with the same
    // beginning is not taken. A missing row gives a text that shows up plainly in the failed
    // comparison.
    static QString Ligne(QWidget& w, const QString& poste)
    {
        for (const QString& l : Grille(Controle<QTableView>(w, "grilleRapport")))
            if (l.startsWith(poste + QLatin1Char('|')))
                return l;
        return QStringLiteral("(absent)");
    }
    // Sets every item, so the ticks end up as exactly the names given, whatever they were before.
    static void Coche(QWidget& w, const QStringList& noms)
    {
        auto* liste = Controle<QListWidget>(w, "comptesChoisis");
        for (int k = 0; k < liste->count(); ++k)
            liste->item(k)->setCheckState(noms.contains(liste->item(k)->text()) ? Qt::Checked
                                                                                : Qt::Unchecked);
    }
    static QStringList Coches(QWidget& w)
    {
        QStringList r;
        auto* liste = Controle<QListWidget>(w, "comptesChoisis");
        for (int k = 0; k < liste->count(); ++k)
            if (liste->item(k)->checkState() == Qt::Checked)
                r << liste->item(k)->text();
        return r;
    }
    // The row expected of a grid with a name, a padded amount and an empty last cell. With
    // "300,00" and a width of 20, the amount gets 14 spaces in front.
    static QString Rangee(const char* poste, const char* depenses, int largeur)
    {
        return QString::fromLatin1(poste) + QLatin1Char('|') +
               Droite(QString::fromLatin1(depenses), largeur) + QLatin1Char('|');
    }

private slots:
    void init()
    {
        messages.recus.clear();
        dossier = std::make_unique<QTemporaryDir>();
        postes = std::make_unique<Postes>();
        ChargePostes(*postes, *dossier, "Loyer\r\nSalaire\r\n");
        store = std::make_unique<Ecritures>();
        // The March amounts 300, 1 and 50 give a different sum for each choice of accounts, so a
        // total tells which ones were counted. April has no entry, and Livret has none in May.
        AjouteRangee(*store, "Banque", 1998, 3, "000", {"05/03/1998", "Loyer", "", "     300,00", "", ""});
        AjouteRangee(*store, "Livret", 1998, 3, "000", {"06/03/1998", "Loyer", "", "       1,00", "", ""});
        AjouteRangee(*store, "Maison", 1998, 3, "000", {"07/03/1998", "Loyer", "", "      50,00", "", ""});
        AjouteRangee(*store, "Banque", 1998, 5, "000", {"05/05/1998", "Loyer", "", "    1300,00", "", ""});
        AjouteRangee(*store, "Maison", 1998, 5, "000", {"06/05/1998", "Loyer", "", "       7,00", "", ""});
        comptes = std::make_unique<Comptes>();
        for (const char* nom : {"Banque", "Livret", "Maison"})
            comptes->Ajoute(nom, "0,00");
    }

    void repartitionSurLesComptesChoisis()
    {
        ChoixRapports choix;
        std::vector<DetailRapport> demandes;
        {
            // The inner block destroys the first window before the choices are read and the second
            // one is opened.
            TRepartition r(*store, *postes, horloge);
            r.SetCompte("Banque");
            r.Retient(choix, *comptes);
            r.SurDetail([&](const DetailRapport& d) { demandes.push_back(d); });
            r.show();
            QVERIFY(QTest::qWaitForWindowExposed(&r));
            auto* portee = Controle<QComboBox>(r, "porteeComptes");
            auto* liste = Controle<QListWidget>(r, "comptesChoisis");
            // The reference's rule by default: the frame's account.
            QCOMPARE(portee->currentText(), QStringLiteral("Ce compte"));
            QVERIFY(liste->isHidden());
            QCOMPARE(Titre(r), QStringLiteral("Banque - Mars 1998"));
            QCOMPARE(Ligne(r, QStringLiteral("Loyer")), Rangee("Loyer", "300,00", 20));

            // By the keyboard: every account, then the chosen ones.
            portee->setFocus();
            QTest::keyClick(portee, Qt::Key_Down);
            QCOMPARE(Titre(r), QStringLiteral("Tous les comptes - Mars 1998"));
            // 300 + 1 + 50, the three accounts in March.
            QCOMPARE(Ligne(r, QStringLiteral("Loyer")), Rangee("Loyer", "351,00", 20));
            QCOMPARE(Ligne(r, QStringLiteral("Total")), Rangee("Total", "351,00", 20));
            QTest::keyClick(portee, Qt::Key_Down);
            QVERIFY(!liste->isHidden());
            QCOMPARE(liste->count(), 3);
            // Choosing the third scope starts with no account ticked. The Loyer row stays in the
            // grid with an empty amount instead of going away.
            QCOMPARE(Titre(r), QStringLiteral("Aucun compte - Mars 1998"));
            QCOMPARE(Ligne(r, QStringLiteral("Loyer")), QStringLiteral("Loyer||"));
            Coche(r, {QStringLiteral("Livret"), QStringLiteral("Maison")});
            QCOMPARE(Titre(r), QStringLiteral("Livret, Maison - Mars 1998"));
            // Livret's 1 and Maison's 50; Banque's 300 is out.
            QCOMPARE(Ligne(r, QStringLiteral("Loyer")), Rangee("Loyer", "51,00", 20));

            // The entries behind a figure: in the accounts counted.
            auto* grille = Controle<QTableView>(r, "grilleRapport");
            grille->setFocus();
            // Row 0 is Loyer, the first category in the file.
            grille->setCurrentIndex(grille->model()->index(0, 0));
            QTest::keyClick(grille, Qt::Key_Return);
            QCOMPARE(demandes.size(), std::size_t(1));
            QCOMPARE(demandes[0].comptes, (std::vector<std::string>{"Livret", "Maison"}));
            QCOMPARE(demandes[0].poste, std::string("Loyer"));

            // Each Page Down on the grid moves one month on, from March through April to May,
            // where Maison's 7 is the only entry in the ticked accounts.
            QTest::keyClick(grille, Qt::Key_PageDown);
            QTest::keyClick(grille, Qt::Key_PageDown);
            QCOMPARE(Ligne(r, QStringLiteral("Loyer")), Rangee("Loyer", "7,00", 20));
            r.reject();
        }
        // The month kept is the one last shown, May, and the number of months stays 0 since this
        // report covers a single month.
        QCOMPARE(choix.De("REPARTITION"),
                 (ChoixRapport{ChoixRapport::Portee::Choisis, {"Livret", "Maison"}, 1998, 5, 0, {}}));

        // The next opening (the next run: the same choices read back) starts where it was left.
        TRepartition r(*store, *postes, horloge);
        r.SetCompte("Banque");
        r.Retient(choix, *comptes);
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        QCOMPARE(Controle<QComboBox>(r, "porteeComptes")->currentText(), QStringLiteral("Comptes choisis"));
        QCOMPARE(Coches(r), (QStringList{QStringLiteral("Livret"), QStringLiteral("Maison")}));
        // The clock still says March, so May can only come from the kept choices.
        QCOMPARE(Titre(r), QStringLiteral("Livret, Maison - Mai 1998"));
        QVERIFY(messages.recus.isEmpty());
    }

    // The list of accounts widens the window beside its grid: a window already as wide as its
    // screen stays whole on it, the list giving way and the window moved back within it.
    void laListeTientSurLEcran()
    {
        ChoixRapports choix;
        TBilan b(*store, *postes, horloge);
        b.Retient(choix, *comptes);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        const QRect dispo = b.screen()->availableGeometry();
        // Leaves only 150 pixels of the screen's width for everything beside the grid, so the list
        // can't be added without running out of room.
        Controle<QTableView>(b, "grilleRapport")->setMinimumWidth(dispo.width() - 150);
        // Lets the layout take the new minimum into account before the frame's width is read for
        // the move.
        QApplication::processEvents();
        // QRect's right edge is its last pixel, hence the + 1. On a screen from 0 to 1919, a frame
        // 1000 wide goes to 920 and ends at 1919.
        b.move(dispo.right() - b.frameGeometry().width() + 1, dispo.top());
        auto* portee = Controle<QComboBox>(b, "porteeComptes");
        portee->setCurrentIndex(2);
        // The resize and the move go through the event loop and the window system, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(dispo.contains(b.frameGeometry()));
        auto* liste = Controle<QListWidget>(b, "comptesChoisis");
        QVERIFY(liste->isVisible());
        // Giving way has a limit: the list must keep room for about eight characters.
        QVERIFY(liste->width() >= liste->fontMetrics().averageCharWidth() * 8);
        QVERIFY(dispo.contains(QRect(liste->mapToGlobal(QPoint(0, 0)), liste->size())));
    }

    void bilanSurCeCompteEtSonGraphique()
    {
        ChoixRapports choix;
        // Opens the chart, leaves its button in the state asked for and closes it. The result is
        // how the chart looked on opening, before any click, so one call sets the state and the
        // next call's result shows whether it was kept.
        auto graphique = [&](TBilan& b, bool secteurs) {
            bool vu = false, enSecteurs = false;
            // Queued before the click below, which returns only once the modal chart is closed;
            // the locals held by reference are therefore still alive when this runs.
            QTimer::singleShot(0, &b, [&] {
                auto* g = qobject_cast<TGraphique*>(QApplication::activeModalWidget());
                if (!g)
                    return;
                vu = true;
                // value(0) gives null for a chart without series, where at(0) would go out of
                // bounds.
                enSecteurs = qobject_cast<QPieSeries*>(g->Graphe()->series().value(0)) != nullptr;
                auto* bouton = g->findChild<QPushButton*>(QStringLiteral("boutonSecteurs"));
                // A click flips the button, so it is sent only when the state differs from the one
                // wanted.
                if (bouton->isChecked() != secteurs)
                    bouton->click();
                g->reject();
            });
            Controle<QPushButton>(b, "boutonGraphique")->click();
            // The result is false both for a chart without sectors and for no chart at all; the
            // warning tells them apart.
            if (!vu)
                qWarning("no chart opened");
            return enSecteurs;
        };
        {
            TBilan b(*store, *postes, horloge);
            b.AjouteCommandes(messages);
            b.SetCompte("Maison");
            b.Retient(choix, *comptes);
            b.show();
            QVERIFY(QTest::qWaitForWindowExposed(&b));
            // Every account by default, as the reference counts it, under its own title.
            QCOMPARE(Controle<QComboBox>(b, "porteeComptes")->currentText(),
                     QStringLiteral("Tous les comptes"));
            QCOMPARE(Titre(b), QStringLiteral("Bilan 1998"));
            // All five entries: 351 in March and 1307 in May.
            QCOMPARE(Ligne(b, QStringLiteral("Loyer")), Rangee("Loyer", "1658,00", 21));
            // Index 0 is the window's own account. Maison has 50 and 7, which make 57,00, and its
            // name joins the title.
            Controle<QComboBox>(b, "porteeComptes")->setCurrentIndex(0);
            QCOMPARE(Titre(b), QStringLiteral("Bilan 1998 - Maison"));
            QCOMPARE(Ligne(b, QStringLiteral("Loyer")), Rangee("Loyer", "57,00", 21));
            QVERIFY(!graphique(b, true));
            // The chart's state is already noted while the summary is still open, before reject.
            QCOMPARE(choix.De("BILAN").graphique, std::vector<std::string>{"SECTEURS"});
            b.reject();
        }
        QCOMPARE(choix.De("BILAN").portee, std::optional(ChoixRapport::Portee::CeCompte));
        TBilan b(*store, *postes, horloge);
        b.AjouteCommandes(messages);
        // What was kept is the scope, not the account: the second window is on Livret, and its
        // title must follow that name rather than Maison.
        b.SetCompte("Livret");
        b.Retient(choix, *comptes);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QCOMPARE(Titre(b), QStringLiteral("Bilan 1998 - Livret"));
        // The chart opens as it was left: the ring.
        QVERIFY(graphique(b, false));
        // The second call unset the button, and the plain state is kept as an empty list.
        QVERIFY(choix.De("BILAN").graphique.empty());
        QVERIFY(messages.recus.isEmpty());
    }

    void depensesParPosteGardeSesMoisEtSesComptes()
    {
        ChoixRapports choix;
        // Fills the choices directly, as if an earlier window had left them: Maison only, three
        // months from 03/1998.
        choix.Note(TDepensesParPoste::NomChoix, {ChoixRapport::Portee::Choisis, {"Maison"}, 1998, 3, 3, {}});
        TDepensesParPoste d(*store, *postes, messages, horloge);
        d.Retient(choix);
        d.SetComptes(comptes->Noms());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(Controle<QSpinBox>(d, "moisDebut")->value(), 3);
        QCOMPARE(Controle<QSpinBox>(d, "anneeDebut")->value(), 1998);
        QCOMPARE(Controle<QSpinBox>(d, "nombreMois")->value(), 3);
        // Maison's 50 in March and 7 in May; the range ends with May.
        QCOMPARE(d.Depenses().total, 57.0);
        // Every account ticked again: kept as every account, whatever accounts come later.
        auto* liste = Controle<QListWidget>(d, "comptes");
        for (int k = 0; k < liste->count(); ++k)
            liste->item(k)->setCheckState(Qt::Checked);
        // Changes the months as well, so the comparison below covers the accounts and the period
        // together.
        Controle<QSpinBox>(d, "nombreMois")->setValue(2);
        d.reject();
        QCOMPARE(choix.De(TDepensesParPoste::NomChoix),
                 (ChoixRapport{ChoixRapport::Portee::Tous, {}, 1998, 3, 2, {}}));
        // Reopened with an account more: every account still.
        d.SetComptes({"Banque", "Livret", "Maison", "Neuf"});
        QCOMPARE(liste->count(), 4);
        QCOMPARE(liste->item(3)->checkState(), Qt::Checked);
        // Reopened: the ticks as they were left, a new account unticked.
        liste->item(1)->setCheckState(Qt::Unchecked);
        d.SetComptes({"Banque", "Livret", "Maison", "Neuf", "Autre"});
        QCOMPARE(liste->item(0)->checkState(), Qt::Checked);
        QCOMPARE(liste->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(liste->item(4)->checkState(), Qt::Unchecked);
    }
};

// Runs the private slots in the order they are declared, with init before each one.
QTEST_MAIN(TestChoixRapports)
#include "report_choices_window_test.moc"
