#include "app/program.h"
#include "desk/euro_window.h"
#include "support/scripted.h"
#include "ui/spin_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

class TestEurof : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    std::unique_ptr<TEurof> eurof;

    template <class T> T* Controle(const char* nom)
    {
        auto* c = eurof->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    QString Montant() { return Controle<QLabel>("montant")->text(); }
    QString Resultat() { return Controle<QLabel>("resultat")->text(); }
    QString Taux() { return Controle<QLineEdit>("taux")->text(); }
    void Clique(QAbstractButton* bouton) { QTest::mouseClick(bouton, Qt::LeftButton); }
    void Clique(const char* bouton) { Clique(Controle<QAbstractButton>(bouton)); }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // The focus of a window opened modally by the frame, once it is active.
    static QWidget* FocusDe(QWidget& fenetre)
    {
        if (!QTest::qWaitForWindowActive(&fenetre))
            qFatal("the window did not become active");
        return QApplication::focusWidget();
    }

    void Ouvre()
    {
        eurof->FormActivate();
        eurof->show();
        QVERIFY(QTest::qWaitForWindowActive(eurof.get()));
        QCOMPARE(Focus(), Controle<QPushButton>("boutonConvertir"));
    }

private slots:
    void init()
    {
        messages.recus.clear();
        eurof = std::make_unique<TEurof>(messages);
    }
    void cleanup() { eurof.reset(); }

    void touches()
    {
        Ouvre();
        QCOMPARE(Taux(), QStringLiteral("6,5"));
        QVERIFY(Controle<QRadioButton>("francsEnEuros")->isChecked());
        QTest::keyClicks(Focus(), QStringLiteral("1a0z0.5"));
        QCOMPARE(Montant(), QStringLiteral("100,5"));
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Resultat(), QStringLiteral("15,46"));
        // Enter again converts the same amount; the next digit starts a new one.
        QTest::keyClick(Focus(), Qt::Key_Enter);
        QCOMPARE(Montant(), QStringLiteral("100,5"));
        QCOMPARE(Resultat(), QStringLiteral("15,46"));
        QTest::keyClicks(Focus(), QStringLiteral("7"));
        QCOMPARE(Montant(), QStringLiteral("7"));
        QCOMPARE(Resultat(), QString());
        QTest::keyClick(Focus(), Qt::Key_Return);
        QVERIFY(messages.recus.isEmpty());
        // What cannot be read is refused with its reason, and stays in sight until the next
        // digit starts a new amount.
        const struct
        {
            QString frappe, montant, message;
        } refus[] = {
            {QStringLiteral("1.234,5"), QStringLiteral("1,234,5"),
             QStringLiteral("'1,234,5' n'est pas une valeur flottante correcte")},
            {QStringLiteral(","), QStringLiteral(","),
             QStringLiteral("',' n'est pas une valeur flottante correcte")},
            {QStringLiteral("999999999"), QStringLiteral("999999999"),
             QStringLiteral("Le montant 999999999 est trop grand pour être converti.")},
        };
        for (const auto& r : refus) {
            messages.recus.clear();
            QTest::keyClicks(Focus(), r.frappe);
            QTest::keyClick(Focus(), Qt::Key_Return);
            QCOMPARE(Montant(), r.montant);
            QCOMPARE(Resultat(), QString());
            QCOMPARE(messages.Textes(), QStringList{r.message});
        }
        QTest::keyClicks(Focus(), QStringLiteral("2"));
        QCOMPARE(Montant(), QStringLiteral("2"));
        // Enter with nothing typed says nothing.
        eurof = std::make_unique<TEurof>(messages);
        Ouvre();
        messages.recus.clear();
        QTest::keyClick(Focus(), Qt::Key_Return);
        QVERIFY(messages.recus.isEmpty());
        QTest::keyClick(Focus(), Qt::Key_Escape);
        QVERIFY(!eurof->isVisible());
    }

    void boutonsEtFlechesSansFocus()
    {
        Ouvre();
        Clique("chiffre1");
        Clique("chiffre0");
        QCOMPARE(Focus(), Controle<QPushButton>("boutonConvertir"));
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Resultat(), QStringLiteral("1,54"));

        auto* fleches = Controle<SpinButton>("flechesTaux");
        Clique(fleches->Haut());
        QCOMPARE(Taux(), QStringLiteral("6,51"));
        QCOMPARE(Resultat(), QString());
        QCOMPARE(Focus(), Controle<QPushButton>("boutonConvertir"));
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Resultat(), QStringLiteral("1,54"));
        for (int i = 0; i < 660; ++i)
            Clique(fleches->Bas());
        QCOMPARE(Taux(), QStringLiteral("0,01"));

        Clique("boutonFermer");
        QVERIFY(!eurof->isVisible());
    }

    // Switching the direction empties the result; Enter, even on the radio button, converts the
    // same amount the other way.
    void changementDeSens()
    {
        Ouvre();
        QTest::keyClicks(Focus(), QStringLiteral("0,7"));
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Resultat(), QStringLiteral("0,11"));
        Clique("eurosEnFrancs");
        QCOMPARE(Resultat(), QString());
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Montant(), QStringLiteral("0,7"));
        QCOMPARE(Resultat(), QStringLiteral("4,6"));
    }

    // The displays, direction and rate stay between openings from the frame; the first digit
    // after an opening goes on with the amount, and the old result goes.
    void ouverturesDuCadre()
    {
        Programme p;
        p.Demarre();
        auto& fenetre = p.appli->FenetreEuro();
        QVERIFY(p.Action("Euro1")->isEnabled());
        QVERIFY(fenetre.windowFlags() & Qt::WindowStaysOnTopHint);
        QStringList vus;
        auto tape = [&](const QString& touches) {
            QTimer::singleShot(0, &fenetre, [&, touches] {
                auto texte = [&](const char* nom) {
                    return fenetre.findChild<QLabel*>(QString::fromLatin1(nom))->text();
                };
                vus << fenetre.windowTitle() + QLatin1Char('|') + texte("montant") + QLatin1Char('|') +
                           texte("resultat");
                QTest::keyClicks(FocusDe(fenetre), touches);
                QTest::keyClick(Focus(), Qt::Key_Return);
                vus << texte("montant") + QLatin1Char('|') + texte("resultat");
                QTest::keyClick(Focus(), Qt::Key_Escape);
            });
            p.Action("Euro1")->trigger();
        };
        tape(QStringLiteral("10"));
        QTimer::singleShot(0, &fenetre, [&] {
            auto texte = fenetre.findChild<QLabel*>(QStringLiteral("resultat"))->text();
            vus << texte;
            QTest::keyClicks(FocusDe(fenetre), QStringLiteral("0"));
            vus << fenetre.findChild<QLabel*>(QStringLiteral("montant"))->text() + QLatin1Char('|') +
                       fenetre.findChild<QLabel*>(QStringLiteral("resultat"))->text();
            fenetre.reject();
        });
        p.Action("Euro1")->trigger();
        QCOMPARE(vus, (QStringList{QStringLiteral("Euro convertisseur||"), QStringLiteral("10|1,54"),
                                   QStringLiteral("1,54"), QStringLiteral("100|")}));
    }
};

QTEST_MAIN(TestEurof)
#include "euro_window_test.moc"
