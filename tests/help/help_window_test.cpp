#include "app/program.h"
#include "forecast/forecast_year_window.h"
#include "reports/category_months_window.h"

#include "app/about_dialog.h"
#include "app/welcome_window.h"
#include "backup/restore_dialog.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "charts/chart_window.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "desk/pocket_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "help/help_window.h"
#include "help/pages.h"
#include "import/import_dialog.h"
#include "ledger/budget_window.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/search_window.h"
#include "tables/account_dialog.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>

namespace {

QString Q(std::string_view t)
{
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

QString Source(const QString& fichier)
{
    QFile f(QStringLiteral(":/aide/") + fichier);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TAide& Aide(Programme& p)
{
    return p.appli->Cadre().Aide();
}

// Once a modal window has shown, acts in it.
void DansLaModale(std::function<void(QWidget&)> faire)
{
    QTimer::singleShot(0, qApp, [faire] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        faire(*QApplication::activeModalWidget());
    });
}

} // namespace

class TestAide : public QObject
{
    Q_OBJECT
private slots:
    void chaqueFenetreASaPage();
    void chaqueLienMeneAUnePage();
    void f1OuvreLaPageDeLaFenetre_data();
    void f1OuvreLaPageDeLaFenetre();
    void f1DansLeCadre();
    void sommaireEtRecherche();
    void pageDesTouchesSuitLesMenus();
};

void TestAide::chaqueFenetreASaPage()
{
    Programme p;
    p.Demarre();
    QList<QWidget*> fenetres{&p.appli->Cadre(), &p.appli->FenetreBudget(), &Aide(p)};
    // The other windows are built when first asked for.
    Appli& a = *p.appli;
    for (QWidget* w : std::initializer_list<QWidget*>{
             &a.FenetreAPropos(),        &a.FenetreHorloge(),          &a.FenetreCalculatrice(),
             &a.FenetreEuro(),           &a.FenetreComptes(),          &a.FenetreCompte(),
             &a.FenetrePostes(),         &a.FenetreCalendrier(),       &a.FenetreBlocNotes(),
             &a.FenetreEmprunts(),       &a.FenetrePlacements(),       &a.FenetreTableauPrevisionnel(),
             &a.FenetreEtatPrevisions(), &a.FenetreVirements(),        &a.FenetreDebitsDifferes(),
             &a.FenetreSoldes(),         &a.FenetreRepartition(),      &a.FenetreBilan(),
             &a.FenetreRecherche(),      &a.FenetreEvolutionSoldes(),  &a.FenetreImport(),
             &a.FenetreRestauration(),   &a.FenetreDepensesParPoste(), &a.FenetrePrevisionsAnnee()})
        QVERIFY(w->parentWidget() == &a.Cadre());
    for (auto* d : p.appli->Cadre().findChildren<QDialog*>())
        fenetres << d;
    auto* accueil = p.appli->Cadre().findChild<TAccueil*>(QStringLiteral("Accueil"));
    QVERIFY(accueil);
    fenetres << accueil;
    TPostesCourants postes;
    fenetres << &postes;
    QVERIFY(fenetres.size() >= 24);
    QSet<QString> vues;
    for (auto* f : fenetres) {
        const char* classe = f->metaObject()->className();
        const PageAide* page = PageDeClasse(classe);
        QVERIFY2(page, classe);
        QVERIFY2(!Source(Q(page->fichier)).isEmpty(), classe);
        QCOMPARE(Q(TAide::PageDe(f)), Q(page->fichier));
        vues << Q(page->fichier);
    }
    // Every page that names a window is the page of a window that exists.
    for (const auto& page : PagesAide())
        if (!page.classes.empty())
            QVERIFY2(vues.contains(Q(page.fichier)), page.fichier.data());
}

void TestAide::chaqueLienMeneAUnePage()
{
    QSet<QString> fichiers;
    for (const auto& page : PagesAide())
        fichiers << Q(page.fichier);
    // No page left out of the contents list.
    const QStringList ressources = QDir(QStringLiteral(":/aide")).entryList();
    QCOMPARE(QSet<QString>(ressources.begin(), ressources.end()), fichiers);
    const QRegularExpression lien(QStringLiteral("href=\"([^\"]*)\""));
    int liens = 0;
    for (const auto& page : PagesAide()) {
        const QString texte = Source(Q(page.fichier));
        QVERIFY2(texte.contains(QStringLiteral("<h1>") + VersQ(std::string(page.titre)).toHtmlEscaped() +
                                QStringLiteral("</h1>")),
                 page.fichier.data());
        QVERIFY2(texte.contains(QStringLiteral("<meta charset=\"utf-8\">")), page.fichier.data());
        for (auto m = lien.globalMatch(texte); m.hasNext();) {
            const QString cible = m.next().captured(1);
            const QString fichier = cible.section(QLatin1Char('#'), 0, 0);
            const QString ancre = cible.section(QLatin1Char('#'), 1);
            const QString message = Q(page.fichier) + QStringLiteral(" -> ") + cible;
            QVERIFY2(!cible.contains(QLatin1Char(':')), qPrintable(message)); // nothing outside the manual
            QVERIFY2(fichiers.contains(fichier), qPrintable(message));
            if (!ancre.isEmpty())
                QVERIFY2(Source(fichier).contains(QStringLiteral("id=\"%1\"").arg(ancre)),
                         qPrintable(message));
            ++liens;
        }
    }
    QVERIFY(liens > 0);
}

void TestAide::f1OuvreLaPageDeLaFenetre_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("page");
    QTest::addRow("comptes") << QStringLiteral("Comptes1") << QStringLiteral("comptes.html");
    QTest::addRow("postes") << QStringLiteral("Postes1") << QStringLiteral("postes.html");
    QTest::addRow("virements") << QStringLiteral("Virements1") << QStringLiteral("virements.html");
    QTest::addRow("debits") << QStringLiteral("Debits1") << QStringLiteral("debits-differes.html");
    QTest::addRow("rechercher") << QStringLiteral("Rechercher1") << QStringLiteral("rechercher.html");
    QTest::addRow("soldes") << QStringLiteral("Soldes1") << QStringLiteral("soldes.html");
    QTest::addRow("tableau") << QStringLiteral("Tableau1") << QStringLiteral("tableau-previsionnel.html");
    QTest::addRow("emprunts") << QStringLiteral("Emprunts1") << QStringLiteral("emprunts.html");
    QTest::addRow("calculatrice") << QStringLiteral("Calculatrice1") << QStringLiteral("calculatrice.html");
    QTest::addRow("bloc-notes") << QStringLiteral("BlocNotes1") << QStringLiteral("bloc-notes.html");
    QTest::addRow("a propos") << QStringLiteral("APropos1") << QStringLiteral("a-propos.html");
}

void TestAide::f1OuvreLaPageDeLaFenetre()
{
    QFETCH(QString, commande);
    QFETCH(QString, page);
    Programme p;
    p.Demarre();
    TAide& aide = Aide(p);
    QString vue, dansLAide;
    bool pardessus = false;
    DansLaModale([&](QWidget& fenetre) {
        QWidget* ici = QApplication::focusWidget() ? QApplication::focusWidget() : &fenetre;
        QTest::keyClick(ici, Qt::Key_F1);
        QTRY_VERIFY(aide.isVisible());
        vue = aide.PageAffichee();
        // Over the window it speaks of, and usable there.
        pardessus = QApplication::activeModalWidget() == &aide;
        // F1 in the help itself: how to use it.
        QTest::keyClick(aide.findChild<QTextBrowser*>(QStringLiteral("page")), Qt::Key_F1);
        dansLAide = aide.PageAffichee();
        QTest::keyClick(&aide, Qt::Key_Escape);
        QTRY_VERIFY(!aide.isVisible());
        qobject_cast<QDialog*>(&fenetre)->reject();
    });
    p.Action(commande.toLatin1().constData())->trigger();
    QCOMPARE(vue, page);
    QVERIFY(pardessus);
    QCOMPARE(dansLAide, QStringLiteral("aide.html"));
}

void TestAide::f1DansLeCadre()
{
    Programme p;
    p.Demarre();
    // The manual's window is built at the first call for it, not at start-up.
    QVERIFY(!p.appli->Cadre().findChild<TAide*>());
    auto* accueil = p.appli->Cadre().findChild<TAccueil*>(QStringLiteral("Accueil"));
    QVERIFY(accueil);
    QTest::keyClick(accueil->findChild<QWidget*>(QStringLiteral("CreerCompte")), Qt::Key_F1);
    QVERIFY(p.appli->Cadre().findChild<TAide*>());
    TAide& aide = Aide(p);
    QVERIFY(aide.isVisible());
    QCOMPARE(aide.PageAffichee(), QStringLiteral("premiers-pas.html"));
    aide.close();
    p.Action("Saisie1")->trigger();
    QTRY_VERIFY(!p.appli->Cadre().findChild<TAccueil*>(QStringLiteral("Accueil")));
    QTest::keyClick(p.appli->FenetreBudget().findChild<QLineEdit*>(), Qt::Key_F1);
    QCOMPARE(aide.PageAffichee(), QStringLiteral("budget.html"));
    aide.close();
    QTest::keyClick(p.Barre(), Qt::Key_F1);
    QCOMPARE(aide.PageAffichee(), QStringLiteral("fenetre-principale.html"));
    aide.close();
    // The menu item shows the help key and opens the contents.
    QCOMPARE(p.Action("Sommaire1")->shortcut(), QKeySequence(Qt::Key_F1));
    p.Action("Sommaire1")->trigger();
    QCOMPARE(aide.PageAffichee(), QStringLiteral("index.html"));
    aide.close();
}

void TestAide::sommaireEtRecherche()
{
    Programme p;
    p.Demarre();
    TAide& aide = Aide(p);
    p.Action("Sommaire1")->trigger();
    auto* sommaire = aide.findChild<QListWidget*>(QStringLiteral("sommaire"));
    QCOMPARE(sommaire->count(), int(PagesAide().size()));
    QCOMPARE(sommaire->currentItem()->text(), QStringLiteral("Sommaire"));
    // Every title whole in the list.
    for (int i = 0; i < sommaire->count(); ++i)
        QVERIFY2(sommaire->viewport()->width() >=
                     sommaire->fontMetrics().horizontalAdvance(sommaire->item(i)->text()),
                 qPrintable(sommaire->item(i)->text()));
    // A click on a title opens its page.
    const int postes = int(std::find_if(PagesAide().begin(), PagesAide().end(),
                                        [](const PageAide& x) { return x.fichier == "postes.html"; }) -
                           PagesAide().begin());
    QTest::mouseClick(sommaire->viewport(), Qt::LeftButton, {},
                      sommaire->visualItemRect(sommaire->item(postes)).center());
    QCOMPARE(aide.PageAffichee(), QStringLiteral("postes.html"));

    auto* recherche = aide.findChild<QLineEdit*>(QStringLiteral("recherche"));
    auto* resultat = aide.findChild<QLabel*>(QStringLiteral("resultat"));
    struct Cas
    {
        const char* texte;
        const char* dedans; // files separated by spaces
        const char* dehors;
    };
    const Cas cas[] = {
        {"Date clôture", "debits-differes.html", "calculatrice.html euro.html"},
        {"date CLOTURE", "debits-differes.html", "calculatrice.html"},
        {"majuscule supprimé", "postes.html premiers-pas.html", "horloge.html"},
    };
    for (const auto& c : cas) {
        recherche->setText(QString::fromUtf8(c.texte)); // typed keys are ASCII only in Qt Test
        const QStringList trouvees = aide.PagesListees();
        for (const auto& f : QString::fromLatin1(c.dedans).split(QLatin1Char(' ')))
            QVERIFY2(trouvees.contains(f), qPrintable(QString::fromUtf8(c.texte) + QLatin1Char(' ') + f));
        for (const auto& f : QString::fromLatin1(c.dehors).split(QLatin1Char(' ')))
            QVERIFY2(!trouvees.contains(f), qPrintable(QString::fromUtf8(c.texte) + QLatin1Char(' ') + f));
        QVERIFY(resultat->text().endsWith(QStringLiteral("trouvées.")) ||
                resultat->text() == QStringLiteral("1 page trouvée."));
    }
    recherche->setText(QStringLiteral("Date clôture"));
    QTest::keyClick(recherche, Qt::Key_Return);
    QCOMPARE(aide.PageAffichee(), aide.PagesListees().front());
    QCOMPARE(aide.findChild<QTextBrowser*>(QStringLiteral("page"))->textCursor().selectedText(),
             QStringLiteral("Date"));

    recherche->clear();
    QTest::keyClicks(recherche, QStringLiteral("zorglub"));
    QVERIFY(aide.PagesListees().isEmpty());
    QCOMPARE(resultat->text(), QStringLiteral("Aucune page ne contient « zorglub »."));
    recherche->clear();
    QCOMPARE(aide.PagesListees().size(), int(PagesAide().size()));
    aide.close();
}

void TestAide::pageDesTouchesSuitLesMenus()
{
    const QString page = Source(QStringLiteral("touches.html"));
    // The French names of the keys, as the menus show them with Qt's translation.
    QVERIFY(!page.contains(QStringLiteral("Shift")));
    const qsizetype debut = page.indexOf(QStringLiteral("<table id=\"menus\""));
    QVERIFY(debut >= 0);
    const QString table = page.mid(debut, page.indexOf(QStringLiteral("</table>"), debut) - debut);
    const QRegularExpression ligne(QStringLiteral("<tr><td>([^<]*)</td><td>(.*?)</td></tr>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression balise(QStringLiteral("<[^>]*>"));
    QStringList surLaPage;
    for (auto m = ligne.globalMatch(table); m.hasNext();) {
        const auto r = m.next();
        QString commande = r.captured(2).remove(balise).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // What follows the command's name in brackets is a remark.
        commande = commande.section(QStringLiteral(" ("), 0, 0).simplified();
        surLaPage << r.captured(1) + QStringLiteral(" = ") + commande;
    }

    Programme p;
    p.Demarre();
    QStringList menus;
    for (auto* titre : p.appli->Cadre().menuBar()->actions())
        for (auto* a : titre->menu()->actions()) {
            if (a->isSeparator())
                continue;
            QStringList touches;
            for (const auto& k : a->shortcuts())
                touches << k.toString(QKeySequence::PortableText)
                               .replace(QStringLiteral("Shift"), QStringLiteral("Maj"));
            menus << touches.join(QStringLiteral(", ")) + QStringLiteral(" = ") +
                         titre->text().remove(QLatin1Char('&')) + QStringLiteral(" > ") +
                         a->text().remove(QLatin1Char('&'));
        }
    // Every command with its keys, in the menus' order, and nothing else.
    QCOMPARE(surLaPage, menus);
}

QTEST_MAIN(TestAide)
#include "help_window_test.moc"
