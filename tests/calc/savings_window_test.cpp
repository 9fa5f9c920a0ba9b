/*
 * Drives the savings window as a user would, through typing, the Return key, button clicks and
 * pasting, and reads back its grid, fields and messages. Every test builds its own Placement with
 * the clock at 15 October 2026, so the dates are fixed and no window is reused. Remplit only fills
 * in the form; the calculation starts with Entree or Clique. The tests then look at what the
 * window shows, clears or keeps after each outcome.
 */
#include "calc/savings_window.h"
#include "window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using Placement = Calculatrice<TPlacement>;

class TestPlacement : public QObject
{
    Q_OBJECT

    static constexpr Date Octobre2026{2026, 10, 15};

    // The three amounts are typed key by key and so pass the key filter, while the duration is set
    // straight on the spin box.
    static void Remplit(Placement& p, const QString& apport, const QString& interets, int duree,
                        const QString& mensualites)
    {
        p.Tape("apport", apport);
        p.Tape("taux", interets);
        p.Duree(duree);
        p.Tape("mensualite", mensualites);
    }

private slots:
    void entreeCalculeSansFermer_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addRow("Apport") << QStringLiteral("apport");
        QTest::addRow("Intérêts") << QStringLiteral("taux");
        QTest::addRow("Mensualités") << QStringLiteral("mensualite");
    }
    void entreeCalculeSansFermer()
    {
        QFETCH(QString, champ);
        Placement p(Octobre2026);
        Remplit(p, QStringLiteral("1000"), QStringLiteral("6"), 12, QStringLiteral("100"));
        p.Entree(champ.toLatin1().constData());
        // A dialog may take Return as acceptance, which would hide it and set its result to 1. The
        // result is 0 from the start, so visibility is what rules out a rejection.
        QVERIFY(p.fenetre->isVisible());
        QCOMPARE(p.fenetre->result(), 0);
        QVERIFY(p.messages.recus.isEmpty());
        QCOMPARE(p.Edit("mensualite")->text(), QStringLiteral("100,00"));
        QCOMPARE(p.Duree()->value(), 12);
        QCOMPARE(p.Ligne(1),
                 (QStringList{QStringLiteral("1"), QStringLiteral("15/11/2026"), QStringLiteral("1105,00"),
                              QStringLiteral("5,00"), QStringLiteral("100,00")}));
        QCOMPARE(p.Cellule(3, 1), QStringLiteral("15/01/2027"));
        QCOMPARE(p.Ligne(12),
                 (QStringList{QStringLiteral("12"), QStringLiteral("15/10/2027"), QStringLiteral("2295,23"),
                              QStringLiteral("10,92"), QStringLiteral("100,00")}));
        QCOMPARE(p.Ligne(13), QStringList(5, QString()));
        QCOMPARE(p.Ligne(14), (QStringList{QString(), QStringLiteral("Totaux"), QStringLiteral("2295,23"),
                                           QStringLiteral("95,23"), QStringLiteral("1200,00")}));
        QCOMPARE(p.Grille()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Mensualité"));
        QCOMPARE(p.fenetre->windowTitle(), QStringLiteral("Placements"));
    }

    // Up to 1200 months the grid grows to hold them; a shorter plan brings it back.
    void laGrilleGranditPuisRevient()
    {
        Placement p(Octobre2026);
        Remplit(p, QStringLiteral("1000"), QStringLiteral("6"), 1200, QStringLiteral("100"));
        p.Clique("boutonCalculer");
        QCOMPARE(p.Lignes(), 1202);
        QCOMPARE(p.Cellule(1200, 0), QStringLiteral("1200"));
        QCOMPARE(p.Cellule(1200, 1), QStringLiteral("15/10/2126"));
        QCOMPARE(p.Cellule(1202, 1), QStringLiteral("Totaux"));
        QCOMPARE(p.Cellule(1202, 4), QStringLiteral("120000,00"));

        // The spin box takes 1201, so the refusal comes from the calculation. It is shown as
        // information, and both the grid and the entered duration stay as they were.
        p.Duree(1201);
        p.Clique("boutonCalculer");
        QCOMPARE(p.messages.Textes(), QStringList{QStringLiteral("La durée ne peut dépasser 1200 mois")});
        QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Information);
        QCOMPARE(p.Cellule(1202, 1), QStringLiteral("Totaux"));
        QCOMPARE(p.Duree()->value(), 1201);

        p.Duree(2);
        p.Clique("boutonCalculer");
        // Two months fill only four rows, yet the grid goes back to 295, not to 4. Row 5 must read
        // empty, since the long plan had written its fifth month there.
        QCOMPARE(p.Lignes(), 295);
        QCOMPARE(p.Cellule(4, 1), QStringLiteral("Totaux"));
        QCOMPARE(p.Cellule(5, 1), QString());
    }

    void sansMensualiteLeTableauSEfface()
    {
        Placement p(Octobre2026);
        Remplit(p, QStringLiteral("1000"), QStringLiteral("6"), 12, QStringLiteral("100"));
        p.Clique("boutonCalculer");
        p.Edit("mensualite")->clear();
        p.Clique("boutonCalculer");
        QVERIFY(p.messages.recus.isEmpty());
        QCOMPARE(p.Edit("mensualite")->text(), QStringLiteral("0,00"));
        // These rows held the first month, the last month and the totals of the first calculation,
        // so all three have to be wiped.
        for (int l : {1, 12, 14})
            QCOMPARE(p.Ligne(l), QStringList(5, QString()));
        QCOMPARE(p.Duree()->value(), 12);
    }

    void dureeNegativeTotauxSeuls()
    {
        Placement p(Octobre2026);
        Remplit(p, QStringLiteral("1000"), QStringLiteral("6"), -3, QStringLiteral("100"));
        p.Entree("mensualite");
        QCOMPARE(p.Ligne(1), QStringList(5, QString()));
        QCOMPARE(p.Ligne(2), (QStringList{QString(), QStringLiteral("Totaux"), QStringLiteral("0,00"),
                                          QStringLiteral("0,00"), QStringLiteral("0,00")}));
        // QSpinBox clamps a value outside its range, so finding -3 at the end also shows that the
        // range goes below zero.
        QCOMPARE(p.Duree()->value(), -3);
    }

    // Nothing happens, or a message, and the previous table stays.
    void laissentLeTableau_data()
    {
        QTest::addColumn<QString>("interets");
        QTest::addColumn<int>("duree");
        QTest::addColumn<QString>("mensualites");
        QTest::addColumn<QString>("erreur");
        QTest::addRow("empty rate") << QString() << 12 << QStringLiteral("50") << QString();
        QTest::addRow("duration of 0") << QStringLiteral("6") << 0 << QStringLiteral("50") << QString();
        QTest::addRow("lone comma") << QStringLiteral("6") << 12 << QStringLiteral(",")
                                    << QStringLiteral("',' n'est pas une valeur flottante correcte");
        QTest::addRow("overflowing") << QStringLiteral("1000") << 1200 << QStringLiteral("100")
                                     << QStringLiteral("Calcul impossible");
    }
    void laissentLeTableau()
    {
        QFETCH(QString, interets);
        QFETCH(int, duree);
        QFETCH(QString, mensualites);
        QFETCH(QString, erreur);
        Placement p(Octobre2026);
        Remplit(p, QStringLiteral("1000"), QStringLiteral("6"), 12, QStringLiteral("100"));
        p.Entree("apport");
        // The valid plan just computed gives a filled grid to compare with. Without it the
        // comparison below would also hold for a grid that had been wiped.
        const QStringList avant = p.Tout();
        p.Edit("taux")->setText(interets);
        p.Duree(duree);
        p.Edit("mensualite")->setText(mensualites);
        p.Entree("taux");
        if (erreur.isEmpty()) {
            QVERIFY(p.messages.recus.isEmpty());
        } else {
            QCOMPARE(p.messages.Textes(), QStringList{erreur});
            QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
        }
        QCOMPARE(p.Tout(), avant);
        // The deposit keeps the text as entered: 50 stays 50 and does not turn into 50,00 as it
        // would after a successful calculation.
        QCOMPARE(p.Edit("mensualite")->text(), mensualites);
    }

    void filtreDesTouches()
    {
        Placement p(Octobre2026);
        for (const char* champ : {"apport", "taux", "mensualite"}) {
            // Typing drops each refused key and keeps the rest, so -7b,2e1 leaves 7,21, and a dot
            // becomes a comma.
            p.Tape(champ, QStringLiteral("-7b,2e1"));
            QCOMPARE(p.Edit(champ)->text(), QStringLiteral("7,21"));
            p.Tape(champ, QStringLiteral("0.5"));
            QCOMPARE(p.Edit(champ)->text(), QStringLiteral("0,5"));
            // A paste is taken or refused as a whole: -5000 adds nothing, not even its digits,
            // while 1.5 goes in at the cursor, after the 0,5 already there. The resulting 0,51,5
            // shows that the filter judges characters and not whether the text is a number.
            QApplication::clipboard()->setText(QStringLiteral("-5000"));
            QTest::keyClick(p.Edit(champ), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(p.Edit(champ)->text(), QStringLiteral("0,5"));
            QApplication::clipboard()->setText(QStringLiteral("1.5"));
            QTest::keyClick(p.Edit(champ), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(p.Edit(champ)->text(), QStringLiteral("0,51,5"));
        }
        QVERIFY(p.messages.recus.isEmpty());
    }
};

QTEST_MAIN(TestPlacement)
#include "savings_window_test.moc"
