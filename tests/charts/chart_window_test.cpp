/*
 * Checks the chart dialog TGraphique by what its QChart holds once drawn: series, axes, text items
 * and legend markers. Some tests open the chart from a report window's button, over a small ledger
 * rebuilt before each test; the others build a TGraphique and hand it figures directly. For the
 * first kind, OuvreGraphique queues a reader before it clicks, because the chart is modal. Lit
 * then turns the chart into plain lists that can be compared in one line. Tests that measure
 * labels show the window first, since positions mean nothing before the layout.
 */
#include "reports/report_helpers.h"

#include "charts/chart_window.h"
#include "charts/series.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_series.h"
#include "forecast/forecast_table_window.h"
#include "reports/annual_summary_window.h"
#include "reports/breakdown_window.h"
#include "reports/chart_series.h"
#include "support/scripted.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>
#include <functional>
#include <memory>

// What a chart draws: per bar set (or line), its name and its figures; the labels below.
struct Trace
{
    QStringList libelles;
    QStringList noms;
    // valeurs[i] belongs to noms[i], and its k-th figure to libelles[k]. A list may be empty: the
    // notes of the forecast chart are sets with a name and no figure.
    QList<QList<double>> valeurs;
};

// Reads bars and lines in the order the chart holds its series, so a comparison also checks that
// order. A ring gives no name and no figure, as neither cast accepts a QPieSeries.
static Trace Lit(QChart* graphe)
{
    Trace t;
    // Only a category axis carries labels as a list; with any other horizontal axis libelles stays
    // empty.
    for (QAbstractAxis* axe : graphe->axes(Qt::Horizontal))
        if (auto* x = qobject_cast<QBarCategoryAxis*>(axe))
            t.libelles = x->categories();
    for (QAbstractSeries* s : graphe->series()) {
        if (auto* barres = qobject_cast<QBarSeries*>(s))
            for (QBarSet* b : barres->barSets()) {
                t.noms << b->label();
                QList<double> v;
                for (int k = 0; k < b->count(); ++k)
                    v << b->at(k);
                t.valeurs << v;
            }
        // A line keeps only its heights. The place of a point in the list stands for its category,
        // as with a bar.
        if (auto* ligne = qobject_cast<QLineSeries*>(s)) {
            t.noms << ligne->name();
            QList<double> v;
            for (const QPointF& p : ligne->points())
                v << p.y();
            t.valeurs << v;
        }
    }
    return t;
}

// The two notes are compared as set names and again as legend entries, so their text must match
// the chart's to the letter.
static const QString NoteDepasse = QStringLiteral("(dépassé) : dépenses au-delà du prévu");
static const QString NoteEnDeca = QStringLiteral("(en deçà) : recettes en deçà du prévu");

// Qt Test runs all the test functions on one object of this class, so whatever a test changes here
// would reach the next one. That is why init rebuilds the ledger, and why the three members it
// replaces are held by pointer. Replacing dossier also deletes the previous temporary folder.
class TestGraphiques : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    HorlogeFixe horloge; // 15/03/1998
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<Postes> postes;
    std::unique_ptr<Ecritures> store;

    // Clicks the report's button and reads the chart it opens, then closes it.
    static Trace OuvreGraphique(QDialog& rapport, const char* bouton, QString* detail = nullptr)
    {
        Trace t;
        bool vu = false;
        // The reader has to be queued before the click: the click does not return while the modal
        // chart runs its own event loop, and it is in that loop that the timer fires. Queued after
        // the click, it would come too late to read or close anything.
        QTimer::singleShot(0, &rapport, [&] {
            auto* g = qobject_cast<TGraphique*>(QApplication::activeModalWidget());
            if (g) {
                vu = true;
                t = Lit(g->Graphe());
                if (detail) {
                    // The mouse over the first bar of the first set.
                    auto* barres = qobject_cast<QBarSeries*>(g->Graphe()->series().value(0));
                    // The signal is emitted by hand instead of moving a mouse, which would depend
                    // on where the bar lies on the screen. The slot runs within the emit, so the
                    // label can be read straight after.
                    if (barres && !barres->barSets().isEmpty())
                        emit barres->barSets().first()->hovered(true, 0);
                    *detail = g->findChild<QLabel*>(QStringLiteral("detail"))->text();
                }
                // Closing the chart ends its modal loop and lets the click below return; without
                // it the test would hang.
                g->reject();
            }
        });
        rapport.findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
        // With no chart, t comes back empty and the caller's comparison fails; the warning tells
        // that apart from a chart with wrong figures.
        if (!vu)
            qWarning("no chart opened");
        return t;
    }

private slots:
    // Qt Test calls this before each test function and before each data row. Emptying
    // messages.recus lets a test check that it caused no message itself, whatever an earlier one
    // received.
    void init()
    {
        messages.recus.clear();
        dossier = std::make_unique<QTemporaryDir>();
        postes = std::make_unique<Postes>();
        ChargePostes(*postes, *dossier, "Eau\r\nLoyer\r\nSalaire\r\n");
        store = std::make_unique<Ecritures>();
        // In these rows the fourth cell is the spending and the fifth the income. Banque has 30 +
        // 300 spent and 1200,50 received in March, then 1300 spent in May. The single 1,00 in
        // Livret shows whether a report counts one account or both: March rent is 300 for Banque
        // alone, 301 for the two.
        AjouteRangee(*store, "Banque", 1998, 3, "000", {"05/03/1998", "Eau", "", "      30,00", "", ""});
        AjouteRangee(*store, "Banque", 1998, 3, "001", {"06/03/1998", "Loyer", "", "     300,00", "", ""});
        AjouteRangee(*store, "Banque", 1998, 3, "002", {"07/03/1998", "Salaire", "", "", "    1200,50", ""});
        AjouteRangee(*store, "Banque", 1998, 5, "000", {"05/05/1998", "Loyer", "", "    1300,00", "", ""});
        AjouteRangee(*store, "Livret", 1998, 3, "000", {"05/03/1998", "Loyer", "", "       1,00", "", ""});
    }

    // The chart must take over both choices of the report, the account and the month. With Banque
    // chosen the rent is 300 and not 301, and the items come by falling spending: Loyer 300, Eau
    // 30, then Salaire, which spent nothing.
    void repartitionSuitLeMoisEtLeCompte()
    {
        TRepartition r(*store, *postes, horloge);
        r.AjouteCommandes(messages);
        r.SetCompte("Banque");
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        QString detail;
        Trace t = OuvreGraphique(r, "boutonGraphique", &detail);
        QCOMPARE(t.libelles,
                 (QStringList{QStringLiteral("Loyer"), QStringLiteral("Eau"), QStringLiteral("Salaire")}));
        QCOMPARE(t.noms, (QStringList{QStringLiteral("Dépenses"), QStringLiteral("Recettes")}));
        QCOMPARE(t.valeurs, (QList<QList<double>>{{300, 30, 0}, {0, 0, 1200.5}}));
        // The detail comes from bar 0 of set 0, hence Loyer and Dépenses, with the amount written
        // with two decimals and a comma.
        QCOMPARE(detail, QStringLiteral("Loyer - Dépenses : 300,00"));

        // The month the report shows: May has only the rent.
        QTest::keyClick(r.findChild<QTableView*>(QStringLiteral("grilleRapport")), Qt::Key_PageDown);
        // The fixed clock opens the report on March, so two presses lead through April to May.
        // Items without a figure that month get no bar, which leaves one label, and one value in
        // each set.
        QTest::keyClick(r.findChild<QTableView*>(QStringLiteral("grilleRapport")), Qt::Key_PageDown);
        t = OuvreGraphique(r, "boutonGraphique");
        QCOMPARE(t.libelles, QStringList{QStringLiteral("Loyer")});
        QCOMPARE(t.valeurs, (QList<QList<double>>{{1300}, {0}}));
        QVERIFY(messages.recus.isEmpty());
    }

    // Labels of close bars never overlap: those that would are left to the hover.
    void montantsSansChevauchement()
    {
        TGraphique g(messages);
        QStringList libelles;
        SerieGraphique a{QStringLiteral("Dépenses"), {}}, b{QStringLiteral("Recettes"), {}};
        // Eight items with two bars each make sixteen labels for a window 420 pixels wide. The two
        // amounts of an item differ by only 0.26, so their labels would stand at almost the same
        // height and collide.
        for (int k = 0; k < 8; ++k) {
            libelles << QStringLiteral("Poste %1").arg(k);
            a.valeurs.push_back(123.14 + k);
            b.valeurs.push_back(123.40 + k);
        }
        g.Barres(QStringLiteral("Essai"), libelles, {a, b});
        g.resize(420, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QApplication::processEvents();
        std::vector<QRectF> visibles;
        int caches = 0;
        for (QGraphicsItem* item : g.Graphe()->childItems())
            if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                if (!texte->isVisible()) {
                    ++caches;
                    continue;
                }
                const QRectF r = texte->sceneBoundingRect();
                // Each visible label is held against those accepted before it, so every pair is
                // checked once.
                for (const QRectF& autre : visibles)
                    QVERIFY2(!autre.intersects(r), qPrintable(texte->text()));
                visibles.push_back(r);
            }
        // Both conditions are needed. With no label shown, the overlap check would pass without
        // testing anything; with none hidden, the figures would not have been tight enough to
        // force a choice.
        QVERIFY(!visibles.empty());
        QVERIFY(caches > 0);
    }

    // An empty month says so, without the scale of an empty chart.
    void moisVideLeDit()
    {
        TGraphique g(messages);
        g.BarresPostes(QStringLiteral("Banque - Mars 1998"), {});
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QStringList textes;
        for (QGraphicsItem* item : g.Graphe()->childItems())
            if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                if (texte->isVisible())
                    textes << texte->text();
        // The whole list is compared, so the sentence must be the only visible text among the
        // chart's own items, with no amount left beside it.
        QCOMPARE(textes, QStringList{QStringLiteral("Aucune écriture ce mois-ci")});
        for (QAbstractAxis* axe : g.Graphe()->axes(Qt::Vertical))
            QVERIFY(!axe->labelsVisible());
        // Figures again: the line goes, the scale comes back.
        g.BarresPostes(QStringLiteral("Banque - Avril 1998"), {{"Loyer", 500, 0}});
        // Hidden items are looked at too here: the sentence must be gone from the chart, not
        // merely made invisible.
        for (QGraphicsItem* item : g.Graphe()->childItems())
            if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                QVERIFY(texte->text() != QStringLiteral("Aucune écriture ce mois-ci"));
        for (QAbstractAxis* axe : g.Graphe()->axes(Qt::Vertical))
            QVERIFY(axe->labelsVisible());
        // A year with nothing says it of the year, on the bars and on the ring.
        g.BarresPostes(QStringLiteral("Bilan 1998"), {}, QStringLiteral("cette année"));
        QStringList annee;
        for (QGraphicsItem* item : g.Graphe()->childItems())
            if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                if (texte->isVisible())
                    annee << texte->text();
        QCOMPARE(annee, QStringList{QStringLiteral("Aucune écriture cette année")});
        // Once switched to the ring, the period is looked for in the detail label and no longer
        // among the chart's text items.
        g.findChild<QAbstractButton*>(QStringLiteral("boutonSecteurs"))->click();
        QVERIFY(
            g.findChild<QLabel*>(QStringLiteral("detail"))->text().contains(QStringLiteral("cette année")));
    }

    // The breakdown's spending as a ring and back to bars, by the button or its key.
    void repartitionEnSecteurs()
    {
        TGraphique g(messages);
        // Spending adds up to 900 + 85 + 10 + 5 = 1000, so Loyer is 90,0 % and Eau 8,5 %. Cadeaux
        // and Poste are small and join in one slice of 15, or 1,5 %. Salaire has only income and
        // gets no slice.
        g.BarresPostes(
            QStringLiteral("Banque - Mars 1998"),
            {{"Loyer", 900, 0}, {"Eau", 85, 0}, {"Salaire", 0, 1500}, {"Cadeaux", 10, 0}, {"Poste", 5, 0}});
        auto* bouton = g.findChild<QPushButton*>(QStringLiteral("boutonSecteurs"));
        // isHidden and not isVisible: the window is never shown in this test, and a child of an
        // unshown window is not visible even when nothing hides it.
        QVERIFY(bouton && !bouton->isHidden());
        QCOMPARE(bouton->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        bouton->click();
        auto* anneau = qobject_cast<QPieSeries*>(g.Graphe()->series().value(0));
        QVERIFY(anneau);
        QStringList parts;
        for (const QPieSlice* s : anneau->slices())
            parts << s->label();
        QCOMPARE(parts,
                 (QStringList{QStringLiteral("Loyer 900,00 (90,0 %)"), QStringLiteral("Eau 85,00 (8,5 %)"),
                              QStringLiteral("Autres postes 15,00 (1,5 %)")}));
        // A hole of some size is what tells the ring from a full pie, as both are a QPieSeries.
        QVERIFY(anneau->holeSize() > 0);
        bouton->click();
        // The second click must bring back both sets, income included, although the ring showed
        // spending alone.
        const Trace t = Lit(g.Graphe());
        QCOMPARE(t.noms, (QStringList{QStringLiteral("Dépenses"), QStringLiteral("Recettes")}));
        QVERIFY(g.Graphe()->legend()->isVisible());
    }

    // The amounts on the bars are the program's, two decimals and a comma, each over its own bar.
    void montantsAuFormatDuProgramme()
    {
        TGraphique g(messages);
        g.Barres(QStringLiteral("Essai"), {QStringLiteral("Loyer"), QStringLiteral("Eau")},
                 {{QStringLiteral("D\u00e9penses"), {4337.4, 12.5}}, {QStringLiteral("Recettes"), {0, 100}}});
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QApplication::processEvents();
        // Labels are found again by their text, so the amounts must differ from one another; two
        // equal ones would share a key and the first position would be lost.
        QMap<QString, QPointF> centres;
        for (QGraphicsItem* item : g.Graphe()->childItems())
            if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                centres[texte->text()] = texte->mapToScene(texte->boundingRect().center());
        for (const char* attendu : {"4337,40", "12,50", "100,00"})
            QVERIFY2(centres.contains(QString::fromLatin1(attendu)), attendu);
        // A bar of zero carries no label.
        QVERIFY(!centres.contains(QStringLiteral("0,00")));
        const QRectF zone = g.Graphe()->plotArea();
        // Loyer's spending stands left of Eau's, and each set's bar left of the next set's.
        QVERIFY(centres[QStringLiteral("4337,40")].x() < centres[QStringLiteral("12,50")].x());
        // 12,50 and 100,00 are both Eau's, its spending and its income, so this compares two bars
        // side by side within one item, where the line above compares two items.
        QVERIFY(centres[QStringLiteral("12,50")].x() < centres[QStringLiteral("100,00")].x());
        QVERIFY(zone.left() < centres[QStringLiteral("4337,40")].x());
        QVERIFY(centres[QStringLiteral("100,00")].x() < zone.right());
        // The largest bar's amount stands above the smaller one's.
        QVERIFY(centres[QStringLiteral("4337,40")].y() < centres[QStringLiteral("12,50")].y());
    }

    // Whether a chart's tallest bar flattens the others: over 20 times the median of the bars
    // that are not zero, none below zero.
    void ecraseSiPlusDeVingtFoisLaMediane_data()
    {
        // The rows sit around the limit. For 210, 10, 10 the median is 10 and the ratio 21, so
        // true; for 200, 10, 10 it is exactly 20, so false. With four zeros before 100 and 50, a
        // median that counted them would be 0 and any bar would pass the limit. A single bar is
        // its own median, a ratio of 1. The negative row would be far over 20 but for its -5.
        QTest::addColumn<QList<double>>("valeurs");
        QTest::addColumn<bool>("ecrase");
        QTest::addRow("deux millions") << QList<double>{1000000, 1200000, 45, 30, 20, 0} << true;
        QTest::addRow("21 fois") << QList<double>{210, 10, 10} << true;
        QTest::addRow("20 fois tout juste") << QList<double>{200, 10, 10} << false;
        QTest::addRow("zeros hors de la mediane") << QList<double>{0, 0, 0, 0, 100, 50} << false;
        QTest::addRow("une seule barre") << QList<double>{0, 5000} << false;
        QTest::addRow("un solde negatif") << QList<double>{100000, 10, 10, -5} << false;
        QTest::addRow("rien") << QList<double>{} << false;
    }
    void ecraseSiPlusDeVingtFoisLaMediane()
    {
        QFETCH(QList<double>, valeurs);
        QFETCH(bool, ecrase);
        QCOMPARE(TGraphique::Ecrase({{QStringLiteral("D"), {valeurs.begin(), valeurs.end()}}}), ecrase);
    }

    // Two bars of a million flatten the rest: the logarithmic scale is offered, by its button or
    // its key, and on it the small bars stand apart, each with its label.
    void grandesBarresEchelleLogarithmique()
    {
        // The median of the five bars that are not zero is 450, and 1200000 is more than 2600
        // times that, so the chart has to offer the other scale.
        TGraphique g(messages);
        const QStringList libelles{QStringLiteral("Maison"), QStringLiteral("Travaux"),
                                   QStringLiteral("Eau"),    QStringLiteral("Gaz"),
                                   QStringLiteral("Livres"), QStringLiteral("Poste")};
        g.Barres(QStringLiteral("Essai"), libelles,
                 {{QStringLiteral("Dépenses"), {1000000, 1200000, 450, 30, 2, 0}}});
        g.resize(900, 560);
        g.show();
        auto* bouton = g.findChild<QPushButton*>(QStringLiteral("boutonLogarithmique"));
        // The window has been shown by now, so isVisible really tells whether the button is
        // offered.
        QVERIFY(bouton && bouton->isVisible());
        QVERIFY(bouton->text().contains(QStringLiteral("Ctrl+L")));
        QCOMPARE(bouton->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(!bouton->isChecked());
        // Gives the foot of each visible label by its text. Events are processed first so that the
        // positions are those of the latest drawing and not of the one before the click.
        auto hauteurs = [&] {
            QApplication::processEvents();
            QMap<QString, double> h;
            for (QGraphicsItem* item : g.Graphe()->childItems())
                if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item); texte && texte->isVisible())
                    h[texte->text()] = texte->sceneBoundingRect().bottom();
            return h;
        };
        QMap<QString, double> h = hauteurs();
        // Flat: the small bars' labels stand on one line at the foot.
        QVERIFY(std::abs(h.value(QStringLiteral("450,00")) - h.value(QStringLiteral("2,00"))) < 3);
        QVERIFY(qobject_cast<QValueAxis*>(g.Graphe()->axes(Qt::Vertical).value(0)));

        bouton->click();
        QVERIFY(bouton->isChecked());
        // The cast tells the two scales apart, because QLogValueAxis does not derive from
        // QValueAxis: each class answers only to its own cast.
        auto* log = qobject_cast<QLogValueAxis*>(g.Graphe()->axes(Qt::Vertical).value(0));
        QVERIFY(log);
        // The axis has to start at 1 or below so that the bar of 2 still has some height, and it
        // must reach the largest bar.
        QVERIFY(log->min() <= 1 && log->max() >= 1200000);
        h = hauteurs();
        // QMap sorts its keys as text, so 1000000,00 comes before 2,00. There are five labels for
        // six bars because the zero bar has none.
        QCOMPARE(h.keys(),
                 (QStringList{QStringLiteral("1000000,00"), QStringLiteral("1200000,00"),
                              QStringLiteral("2,00"), QStringLiteral("30,00"), QStringLiteral("450,00")}));
        // The smaller amount comes first in each subtraction since its label is lower and its y
        // larger. A gap over 20 pixels proves both the order and that the labels are clearly
        // apart.
        QVERIFY(h[QStringLiteral("2,00")] - h[QStringLiteral("30,00")] > 20);
        QVERIFY(h[QStringLiteral("30,00")] - h[QStringLiteral("450,00")] > 20);
        QVERIFY(h[QStringLiteral("450,00")] - h[QStringLiteral("1000000,00")] > 20);
        // The hover still tells the figures as they are, a zero bar included.
        QCOMPARE(g.Detail(0, 5), QStringLiteral("Poste - Dépenses : 0,00"));
        const Trace t = Lit(g.Graphe());
        // Only the first five drawn figures are compared, because zero has no place on a
        // logarithmic axis; the sixth is checked through Detail just above.
        QCOMPARE(t.valeurs.value(0).mid(0, 5), (QList<double>{1000000, 1200000, 450, 30, 2}));

        // The choice holds for the next drawing while it applies; bars of like sizes do not
        // offer it, and are drawn on the linear scale.
        g.Barres(QStringLiteral("Essai"), libelles,
                 {{QStringLiteral("Dépenses"), {900000, 10, 10, 5, 0, 0}}});
        // For 900000, 10, 10, 5 the median is 10, so the scale still applies, and it is used
        // without another click.
        QVERIFY(qobject_cast<QLogValueAxis*>(g.Graphe()->axes(Qt::Vertical).value(0)));
        g.Barres(QStringLiteral("Essai"), {QStringLiteral("Eau"), QStringLiteral("Gaz")},
                 {{QStringLiteral("Dépenses"), {100, 50}}});
        // 100 against 50 is far from 20 times, so the button goes and the drawing falls back to
        // the linear axis although it was logarithmic just before.
        QVERIFY(!bouton->isVisible());
        QVERIFY(qobject_cast<QValueAxis*>(g.Graphe()->axes(Qt::Vertical).value(0)));
    }

    // The choices a report kept come back on a chart not yet shown: the ring, the scale.
    void choixRepris()
    {
        // The chart is never shown here: Applique has to redraw at once, as the axis and the
        // series are read straight after it.
        TGraphique g(messages);
        g.BarresPostes(QStringLiteral("Banque - Mars 1998"),
                       {{"Maison", 1000000, 0}, {"Eau", 45, 0}, {"Gaz", 30, 0}, {"Salaire", 0, 1500}});
        // A word the chart does not know is dropped: AUTRE does not come back from Choix. LOG
        // takes effect because 1000000 stands far over the other amounts, 30, 45 and 1500.
        g.Applique({"LOG", "AUTRE"});
        QVERIFY(qobject_cast<QLogValueAxis*>(g.Graphe()->axes(Qt::Vertical).value(0)));
        QCOMPARE(g.Choix(), std::vector<std::string>{"LOG"});
        // With both words the ring is what gets drawn, yet LOG is still reported by Choix.
        g.Applique({"SECTEURS", "LOG"});
        QVERIFY(qobject_cast<QPieSeries*>(g.Graphe()->series().value(0)));
        QCOMPARE(g.Choix(), (std::vector<std::string>{"SECTEURS", "LOG"}));
        // An empty list undoes both choices; it does not mean leaving them as they are.
        g.Applique({});
        QVERIFY(qobject_cast<QValueAxis*>(g.Graphe()->axes(Qt::Vertical).value(0)));
        QVERIFY(g.Choix().empty());
        // Lines have neither: the words are kept for the report's next chart.
        g.Courbes(QStringLiteral("C"), {QStringLiteral("01/1998")}, {{QStringLiteral("Eau"), {5}}});
        g.Applique({"LOG"});
        QCOMPARE(g.Choix(), std::vector<std::string>{"LOG"});
    }

    // The annual summary counts both accounts, so rent is 300 + 1300 + 1 = 1601. The second button
    // shows the same year by month instead of by item.
    void bilanParPosteEtParMois()
    {
        TBilan b(*store, *postes, horloge);
        b.AjouteCommandes(messages);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        Trace t = OuvreGraphique(b, "boutonGraphique");
        QCOMPARE(t.libelles,
                 (QStringList{QStringLiteral("Loyer"), QStringLiteral("Eau"), QStringLiteral("Salaire")}));
        QCOMPARE(t.valeurs, (QList<QList<double>>{{1601, 30, 0}, {0, 0, 1200.5}}));

        t = OuvreGraphique(b, "boutonParMois");
        // All twelve months are present, so index 2 is March and 4 is May, and a month without
        // lines such as January is drawn as 0. March spends 30 + 300 + 1 = 331, and 1200.5 - 331
        // leaves 869.5.
        QCOMPARE(t.libelles.size(), 12);
        QCOMPARE(t.libelles[2], QStringLiteral("Mars"));
        QCOMPARE(t.noms, (QStringList{QStringLiteral("Dépenses"), QStringLiteral("Recettes"),
                                      QStringLiteral("Solde du mois")}));
        QCOMPARE(t.valeurs[0][2], 331.0);
        QCOMPARE(t.valeurs[1][2], 1200.5);
        QCOMPARE(t.valeurs[2][2], 869.5);
        QCOMPARE(t.valeurs[2][4], -1300.0);
        QCOMPARE(t.valeurs[0][0], 0.0);
    }

    void etatSuitLeMoisDuRapport()
    {
        Previsions previsions;
        TTableauP tableau{horloge, previsions, *postes};
        TEtatP etat{messages, horloge, *store, *postes, previsions};
        // The cells are one per month from January, so the third is March and the fifth May. They
        // are written through the table window and read by the report, as both are built on the
        // same previsions.
        tableau.Table().Ecrit(1998, "Eau", {"", "", "50"});
        tableau.Table().Ecrit(1998, "Loyer", {"", "", "250", "", "1500"});
        etat.show();
        QVERIFY(QTest::qWaitForWindowExposed(&etat));
        // March: the rent over its forecast, the water under it, the pay as income without sign
        // as the table shows it, and not marked without a forecast.
        Trace t = OuvreGraphique(etat, "boutonGraphique");
        // The bars keep this order whatever their size: Eau with 30 comes before Loyer with 301,
        // unlike the breakdown. Rent counts both accounts, 300 + 1.
        QCOMPARE(t.libelles, (QStringList{QStringLiteral("Eau"), QStringLiteral("Loyer (dépassé)"),
                                          QStringLiteral("Salaire")}));
        // Both notes are there even when nothing calls for them: no income is marked in March and
        // nothing at all in May. They are sets without figures, which explains the two empty lists
        // at the end of the values.
        QCOMPARE(t.noms,
                 (QStringList{QStringLiteral("Prévu"), QStringLiteral("Réalisé"), NoteDepasse, NoteEnDeca}));
        QCOMPARE(t.valeurs, (QList<QList<double>>{{50, 250, 0}, {30, 301, 1200.5}, {}, {}}));
        // May, as the report pages to it: 1300 spent against 1500 planned.
        etat.findChild<QPushButton*>(QStringLiteral("boutonMois5"))->click(); // "Mai"
        t = OuvreGraphique(etat, "boutonGraphique");
        QCOMPARE(t.libelles, QStringList{QStringLiteral("Loyer")});
        QCOMPARE(t.valeurs, (QList<QList<double>>{{1500}, {1300}, {}, {}}));
        QVERIFY(messages.recus.isEmpty());
    }

    // Spending over its forecast and income under it marked, each mark told in the legend; no
    // mark without a forecast.
    void etatMarqueLesEcarts()
    {
        TGraphique g(messages);
        // Each entry gives the item, the forecast, the actual amount and whether it is income.
        // Loyer is marked at 301 for 250, Salaire at 2653 for 2700. Prime earns more than planned
        // and Eau spends less, so neither is; Divers has no forecast.
        g.BarresEtat(QStringLiteral("Mars 1998"), {{"Loyer", 250, 301, false},
                                                   {"Eau", 50, 30, false},
                                                   {"Salaire", 2700, 2653, true},
                                                   {"Prime", 100, 150, true},
                                                   {"Divers", 0, 40, false}});
        const Trace t = Lit(g.Graphe());
        QCOMPARE(t.libelles, (QStringList{QStringLiteral("Loyer (dépassé)"), QStringLiteral("Eau"),
                                          QStringLiteral("Salaire (en deçà)"), QStringLiteral("Prime"),
                                          QStringLiteral("Divers")}));
        QCOMPARE(t.noms,
                 (QStringList{QStringLiteral("Prévu"), QStringLiteral("Réalisé"), NoteDepasse, NoteEnDeca}));
        QCOMPARE(t.valeurs,
                 (QList<QList<double>>{{250, 50, 2700, 100, 0}, {301, 30, 2653, 150, 40}, {}, {}}));
        // The hover names the item alone: the mark on the bar's label, (en deçà), is left out.
        QCOMPARE(g.Detail(1, 2), QStringLiteral("Salaire - Réalisé : 2653,00"));
        // Drawn: the legend holds the two series and the notes, the notes without a symbol.
        g.resize(900, 560);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QStringList legende;
        // No brush and a fully transparent one both count as no symbol, as they look the same in
        // the legend.
        for (QLegendMarker* m : g.Graphe()->legend()->markers())
            legende << m->label() + (m->brush().style() == Qt::NoBrush || m->brush().color().alpha() == 0
                                         ? QStringLiteral(" (sans symbole)")
                                         : QString());
        QCOMPARE(legende, (QStringList{QStringLiteral("Prévu"), QStringLiteral("Réalisé"),
                                       NoteDepasse + QStringLiteral(" (sans symbole)"),
                                       NoteEnDeca + QStringLiteral(" (sans symbole)")}));
    }

    void soldesParMoisEnCourbes()
    {
        TGraphique g(messages);
        // Each account is given as its name, the byte A0 and its opening balance. The literals are
        // cut after the escape because a hexadecimal escape takes every digit that follows, so the
        // 1 of 100 would become part of it.
        g.CourbesSoldes(QStringLiteral("Soldes en fin de mois"), SoldesParMois(*store,
                                                                               {"Banque\xA0"
                                                                                "100",
                                                                                "Livret\xA0"
                                                                                "0"},
                                                                               Periode(1998, 2), 4));
        const Trace t = Lit(g.Graphe());
        QCOMPARE(t.libelles, (QStringList{QStringLiteral("02/1998"), QStringLiteral("03/1998"),
                                          QStringLiteral("04/1998"), QStringLiteral("05/1998")}));
        QCOMPARE(t.noms, (QStringList{QStringLiteral("Banque"), QStringLiteral("Livret")}));
        // Banque starts at 100, gains 1200.5 - 330 in March to reach 970.5, stays there in April
        // without lines, and drops by 1300 in May to -329.5. Livret loses its 1 in March.
        QCOMPARE(t.valeurs, (QList<QList<double>>{{100, 970.5, 970.5, -329.5}, {0, -1, -1, -1}}));
        QCOMPARE(g.Detail(0, 3), QStringLiteral("05/1998 - Banque : -329,50"));
    }

    void palettesClaireEtSombre_data()
    {
        QTest::addColumn<bool>("sombre");
        QTest::addRow("claire") << false;
        QTest::addRow("sombre") << true;
    }
    void palettesClaireEtSombre()
    {
        QFETCH(bool, sombre);
        TGraphique g(messages);
        QPalette p = g.palette();
        if (sombre) {
            p.setColor(QPalette::Window, QColor(30, 30, 30));
            p.setColor(QPalette::Base, QColor(20, 20, 20));
            p.setColor(QPalette::Text, QColor(230, 230, 230));
        }
        // The palette is set before the drawing, and the theme, the background and the texts are
        // all expected to come from it. The light row leaves the default palette as it is.
        g.setPalette(p);
        g.BarresPostes(QStringLiteral("Bilan 1998"), {{"Loyer", 10, 0}});
        QCOMPARE(g.Graphe()->theme(), sombre ? QChart::ChartThemeDark : QChart::ChartThemeLight);
        QCOMPARE(g.Graphe()->backgroundBrush().color(), p.color(QPalette::Base));
        for (QAbstractAxis* axe : g.Graphe()->axes())
            QCOMPARE(axe->labelsBrush().color(), p.color(QPalette::Text));
        // The amounts over the bars are written in the palette's text colour.
        int montants = 0;
        for (QGraphicsItem* item : g.Graphe()->childItems())
            if (auto* texte = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                QCOMPARE(texte->brush().color(), p.color(QPalette::Text));
                ++montants;
            }
        // Guards the loop above, which would pass without checking anything if no amount were
        // drawn.
        QVERIFY(montants > 0);
    }

    // Dépenses and Recettes keep their colours from one theme to the other; paper is white in
    // the light colours, on the printer's page and in the PDF.
    void memesCouleursEtPapierBlanc()
    {
        // Indexed by sombre: 0 holds the light colours and 1 the dark ones.
        QList<QColor> couleurs[2];
        for (const bool sombre : {false, true}) {
            TGraphique g(messages);
            QPalette p = g.palette();
            if (sombre) {
                p.setColor(QPalette::Window, QColor(30, 30, 30));
                p.setColor(QPalette::Base, QColor(20, 20, 20));
                p.setColor(QPalette::Text, QColor(230, 230, 230));
            }
            g.setPalette(p);
            g.BarresPostes(QStringLiteral("Bilan 1998"), {{"Loyer", 10, 20}});
            for (QBarSet* b : qobject_cast<QBarSeries*>(g.Graphe()->series().value(0))->barSets())
                couleurs[sombre] << b->color();
            // Paper is checked only from the dark palette, where a page that copied the screen
            // would show at once.
            if (!sombre)
                continue;
            g.resize(900, 560);
            g.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g));
            // The two points read below lie near the edges of the image, one at the top left and
            // one at the right, where the chart's background is expected.
            const QImage papier = g.ImagePapier(QSize(900, 560));
            QCOMPARE(papier.pixelColor(20, 20), QColor(Qt::white));
            QCOMPARE(papier.pixelColor(880, 300), QColor(Qt::white));
            // The screen keeps its dark look once printed.
            QCOMPARE(g.Graphe()->backgroundBrush().color(), QColor(20, 20, 20));
            const QString pdf = dossier->filePath(QStringLiteral("g.pdf"));
            QVERIFY(g.EnregistreImage(pdf));
            QProcess rendu;
            // The PDF is turned into a picture by pdftoppm, which must be installed where the
            // tests run; without it the wait below fails. With -singlefile the output is page.png,
            // with no page number in its name.
            rendu.start(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                         QStringLiteral("-singlefile"), pdf, dossier->filePath(QStringLiteral("page"))});
            QVERIFY(rendu.waitForFinished(30000));
            const QImage page(dossier->filePath(QStringLiteral("page.png")));
            QVERIFY(!page.isNull());
            // Inside the chart, not in the page's margin: the plot's background is light.
            for (const QPointF& point : {QPointF(0.5, 0.2), QPointF(0.85, 0.35), QPointF(0.15, 0.3)})
                QVERIFY(page.pixelColor(static_cast<int>(page.width() * point.x()),
                                        static_cast<int>(page.height() * point.y()))
                            .lightness() > 200);
        }
        // The last line is needed beside the comparison of the themes: two sets drawn in one and
        // the same colour would also match from one theme to the other.
        QCOMPARE(couleurs[0].size(), 2);
        QCOMPARE(couleurs[0], couleurs[1]);
        QVERIFY(couleurs[0][0] != couleurs[0][1]);
    }

    void imagePngEtSvg()
    {
        TGraphique g(messages);
        g.BarresPostes(QStringLiteral("Bilan 1998"), {{"Loyer", 10, 0}});
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTemporaryDir d;
        // The extension alone tells EnregistreImage which format to write, as nothing else differs
        // between these calls.
        QVERIFY(g.EnregistreImage(d.filePath(QStringLiteral("g.png"))));
        const QImage image(d.filePath(QStringLiteral("g.png")));
        QVERIFY(!image.isNull() && image.width() > 100);
        QVERIFY(g.EnregistreImage(d.filePath(QStringLiteral("g.svg"))));
        QFile svg(d.filePath(QStringLiteral("g.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray contenu = svg.readAll();
        QVERIFY(contenu.contains("<svg"));
        // The title must be found as readable text in the SVG, not turned into outlines.
        QVERIFY(contenu.contains("Bilan 1998"));
        QVERIFY(messages.recus.isEmpty());
        // The folder does not exist, so saving returns false and leaves exactly one message; the
        // check before it makes sure the successful saves left none.
        QVERIFY(!g.EnregistreImage(d.filePath(QStringLiteral("absent/g.png"))));
        QCOMPARE(messages.recus.size(), 1);
    }
};

// QTEST_MAIN supplies the QApplication that the widgets need. The class has Q_OBJECT inside a
// .cpp, so its moc output has to be included here, after the class.
QTEST_MAIN(TestGraphiques)
#include "chart_window_test.moc"
