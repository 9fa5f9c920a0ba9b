#include "charts/chart_window.h"
#include "forecast/forecast_list.h"
#include "forecast/forecast_year_window.h"
#include "ledger/store.h"
#include "reports/report_helpers.h"
#include "support/scripted.h"
#include "ui/table_commands.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

// Rent and pay over the first months of 1998, with their forecasts; today is 15/03/1998.
class TestEtatAnnuel : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    HorlogeFixe horloge;
    QTemporaryDir dossier;
    Postes postes;
    Ecritures store;
    Previsions previsions;

private slots:
    void initTestCase()
    {
        ChargePostes(postes, dossier, "Loyer\r\nSalaire\r\n");
        AjouteRangee(store, "Banque", 1998, 1, "000", {"05/01/1998", "Loyer", "", "     500,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 2, "000", {"05/02/1998", "Loyer", "", "     540,00", "", ""});
        AjouteRangee(store, "Banque", 1998, 1, "001", {"06/01/1998", "Salaire", "", "", "    1400,00", ""});
        AjouteRangee(store, "Banque", 1997, 1, "000", {"05/01/1997", "Loyer", "", "     900,00", "", ""});
        previsions.Ecrit(1998, "Loyer", {"500", "500"});
        previsions.Ecrit(1998, "Salaire", {"1500"});
    }

    void init() { messages.recus.clear(); }

    // Enter or a double-click on a figure asks for the entries behind it: the pair's category
    // (every one on the totals) in its month, or the whole year outside the months.
    void detailDUneCase()
    {
        TEtatAnnuel f(messages, horloge, store, postes, previsions);
        std::vector<DetailRapport> demandes;
        f.SurDetail([&](const DetailRapport& d) { demandes.push_back(d); });
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* grille = f.findChild<QTableView*>(QStringLiteral("grilleRapport"));
        grille->setFocus();
        grille->setCurrentIndex(grille->model()->index(1, 3));
        QTest::keyClick(grille, Qt::Key_Return);
        const QModelIndex annee = grille->model()->index(7, 14);
        grille->scrollTo(annee);
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(annee).center());
        QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(annee).center());
        grille->setCurrentIndex(grille->model()->index(2, 0));
        QTest::keyClick(grille, Qt::Key_Enter);
        QCOMPARE(demandes.size(), std::size_t(3));
        QCOMPARE(demandes[0].poste, std::string("Loyer"));
        QVERIFY(demandes[0].debut == Periode(1998, 2));
        QCOMPARE(demandes[0].nombreMois, 1);
        QVERIFY(demandes[0].comptes.empty());
        QCOMPARE(demandes[1].poste, std::string(TousLesPostes));
        QVERIFY(demandes[1].debut == Periode(1998, 1));
        QCOMPARE(demandes[1].nombreMois, 12);
        QCOMPARE(demandes[2].poste, std::string("Salaire"));
        QCOMPARE(demandes[2].nombreMois, 12);
        QVERIFY(messages.recus.isEmpty());
    }

    // Its size fits the screen, its buttons within reach (the test screen is narrower than the
    // window's own size).
    void tientDansLEcran()
    {
        TEtatAnnuel f(messages, horloge, store, postes, previsions);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect dispo = f.screen()->availableGeometry();
        QVERIFY2(f.width() <= dispo.width() && f.height() <= dispo.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(f.width()).arg(f.height())));
    }

    void anneeEnCoursMoisParMois()
    {
        TEtatAnnuel f(messages, horloge, store, postes, previsions);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.findChild<QSpinBox*>(QStringLiteral("annee"))->value(), 1998);
        const QStringList g = Grille(f.findChild<QTableView*>(QStringLiteral("grilleRapport")));
        QCOMPARE(g.value(0),
                 QStringLiteral("Poste||Jan|Fév|Mar|Avr|Mai|Jun|Jul|Aoû|Sep|Oct|Nov|Déc|Année|Écart"));
        // A row: the category, the kind, the twelve months, the year, the difference.
        auto rangee = [](const QString& poste, const QString& quoi, QStringList mois, const QString& annee,
                         const QString& ecart) {
            while (mois.size() < 12)
                mois << QString();
            return (QStringList{poste, quoi} + mois + QStringList{annee, ecart}).join(QLatin1Char('|'));
        };
        const QString prevu = QStringLiteral("Prévu"), realise = QStringLiteral("Réalisé");
        QCOMPARE(g.value(1),
                 rangee(QStringLiteral("Loyer"), prevu, {QStringLiteral("500"), QStringLiteral("500")},
                        QStringLiteral("1000"), QString()));
        QCOMPARE(g.value(2), rangee(QString(), realise, {QStringLiteral("500"), QStringLiteral("540")},
                                    QStringLiteral("1040"), QStringLiteral("40")));
        QCOMPARE(g.value(3), rangee(QStringLiteral("Salaire"), prevu, {QStringLiteral("1500")},
                                    QStringLiteral("1500"), QString()));
        QCOMPARE(g.value(4), rangee(QString(), realise, {QStringLiteral("1400")}, QStringLiteral("1400"),
                                    QStringLiteral("-100")));
        QStringList zeros(10, QStringLiteral("0"));
        QCOMPARE(g.value(5), rangee(QStringLiteral("Total des dépenses"), prevu,
                                    QStringList{QStringLiteral("500"), QStringLiteral("500")} + zeros,
                                    QStringLiteral("1000"), QString()));
        QVERIFY(messages.recus.isEmpty());
        // Another year: the rent of 1997 alone.
        f.findChild<QSpinBox*>(QStringLiteral("annee"))->setValue(1997);
        QCOMPARE(Grille(f.findChild<QTableView*>(QStringLiteral("grilleRapport"))).value(2),
                 rangee(QString(), realise, {QStringLiteral("900")}, QStringLiteral("900"),
                        QStringLiteral("900")));
    }

    void pdfEtGraphique()
    {
        TEtatAnnuel f(messages, horloge, store, postes, previsions);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QString pdf = dossier.filePath(QStringLiteral("annee.pdf"));
        RemplaceChoixFichier([&](QWidget*, const QString&, const QString&) { return pdf; });
        f.findChild<QAction*>(QStringLiteral("actionPdf"))->trigger();
        RemplaceChoixFichier({});
        QCOMPARE(NomPropose(), QStringLiteral("Previsions-1998.pdf"));
        QVERIFY(messages.recus.isEmpty());
        QProcess texte;
        texte.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(texte.waitForFinished(30000));
        const QString lu = QString::fromUtf8(texte.readAllStandardOutput()).simplified();
        QVERIFY2(lu.contains(QStringLiteral("Prévisions de l'année")), qPrintable(lu));
        QVERIFY2(lu.contains(QStringLiteral("Réalisé 500 540 1040 40")), qPrintable(lu));
        QVERIFY2(lu.contains(QStringLiteral("Total des recettes Prévu 1500 0 0 0 0 0 0 0 0 0 0 0 1500")),
                 qPrintable(lu));

        QStringList libelles;
        QTimer::singleShot(0, &f, [&] {
            auto* g = qobject_cast<TGraphique*>(QApplication::activeModalWidget());
            if (!g)
                return;
            for (QAbstractAxis* axe : g->Graphe()->axes(Qt::Horizontal))
                if (auto* x = qobject_cast<QBarCategoryAxis*>(axe))
                    libelles = x->categories();
            g->reject();
        });
        f.findChild<QPushButton*>(QStringLiteral("boutonGraphique"))->click();
        QCOMPARE(libelles,
                 (QStringList{QStringLiteral("Loyer (dépassé)"), QStringLiteral("Salaire (en deçà)")}));
    }
};

QTEST_MAIN(TestEtatAnnuel)
#include "forecast_year_window_test.moc"
