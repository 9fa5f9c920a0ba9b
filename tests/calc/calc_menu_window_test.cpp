#include "app/program.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// The Outils commands open the calculators modally over the frame, and each keeps what it
// showed from one opening to the next.
class TestMenuCalculs : public QObject
{
    Q_OBJECT

    // Runs `pendant` inside the modal window the command opens, then closes it.
    static QWidget* Ouvre(Programme& p, const char* commande, const std::function<void(QWidget*)>& pendant)
    {
        QWidget* ouverte = nullptr;
        QTimer::singleShot(0, [&] {
            ouverte = QApplication::activeModalWidget();
            if (ouverte) {
                pendant(ouverte);
                ouverte->close();
            }
        });
        QAction* action = p.Action(commande);
        if (!action->isEnabled())
            return nullptr;
        action->trigger();
        return ouverte;
    }

private slots:
    void ouvreLesCalculatrices_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("premierChamp");
        QTest::addRow("Emprunts") << QStringLiteral("Emprunts1") << QStringLiteral("Emprunts")
                                  << QStringLiteral("montant");
        QTest::addRow("Placements") << QStringLiteral("Placements1") << QStringLiteral("Placements")
                                    << QStringLiteral("apport");
    }
    void ouvreLesCalculatrices()
    {
        QFETCH(QString, commande);
        QFETCH(QString, titre);
        QFETCH(QString, premierChamp);
        Programme p;
        p.Demarre();
        const QByteArray nom = commande.toLatin1();
        QWidget* premiere = Ouvre(p, nom.constData(), [&](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(premierChamp), QStringLiteral("1000"));
        });
        QVERIFY(premiere);
        QCOMPARE(premiere->windowTitle(), titre);
        QWidget* attendue = commande == QStringLiteral("Emprunts1")
                                ? static_cast<QWidget*>(&p.appli->FenetreEmprunts())
                                : &p.appli->FenetrePlacements();
        QCOMPARE(premiere, attendue);
        QString champ;
        QWidget* seconde = Ouvre(p, nom.constData(),
                                 [&](QWidget* w) { champ = w->findChild<QLineEdit*>(premierChamp)->text(); });
        QCOMPARE(seconde, premiere);
        QCOMPARE(champ, QStringLiteral("1000"));
    }
};

QTEST_MAIN(TestMenuCalculs)
#include "calc_menu_window_test.moc"
