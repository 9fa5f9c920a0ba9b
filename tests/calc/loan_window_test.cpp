/*
 * Drives the loan window as a user would, then reads back its fields, its table and the messages
 * it raised. Each test builds its own window through the `Calculatrice` helper with a fixed date,
 * and those that compute fill the fields and start the calculation with Enter or the Calculer
 * button. The figures match those of the calculation's own tests; what matters here is the path
 * from keys, pastes and focus to the calculation and back to the screen.
 */
#include "calc/loan_window.h"
#include "window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QtTest>
#include <climits>

using Emprunt = Calculatrice<TEmprunt>;

class TestEmprunt : public QObject
{
    Q_OBJECT

    static constexpr Date Mars1998{1998, 3, 15};

private slots:
    void entreeCalculeUneFoisSansFermer_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addRow("Montant") << QStringLiteral("montant");
        QTest::addRow("Intérêts") << QStringLiteral("taux");
        QTest::addRow("Mensualités") << QStringLiteral("mensualite");
    }
    void entreeCalculeUneFoisSansFermer()
    {
        QFETCH(QString, champ);
        Emprunt e(Mars1998);
        e.Tape("montant", QStringLiteral("10000"));
        e.Tape("taux", QStringLiteral("12"));
        e.Entree(champ.toLatin1().constData());
        QVERIFY(e.fenetre->isVisible());
        // A fresh dialog has result 0, and Fermer sets `Accepted`, so a 0 shows that Enter did not
        // go on to press that button.
        QCOMPARE(e.fenetre->result(), 0);
        QVERIFY(e.messages.recus.isEmpty());
        QCOMPARE(e.Edit("mensualite")->text(), QStringLiteral("470,73"));
        QCOMPARE(e.Duree()->value(), 24);
        QCOMPARE(e.Ligne(1),
                 (QStringList{QStringLiteral("1"), QStringLiteral("15/04/1998"), QStringLiteral("370,73"),
                              QStringLiteral("100,00"), QStringLiteral("9629,27")}));
        QCOMPARE(e.Cellule(24, 4), QStringLiteral("0,00"));
        QCOMPARE(e.Ligne(25), QStringList(5, QString()));
        // Computed twice, the second pass would have used 470,73 and given 1297,65.
        QCOMPARE(e.Ligne(26), (QStringList{QString(), QStringLiteral("Totaux"), QStringLiteral("10000,00"),
                                           QStringLiteral("1297,63"), QStringLiteral("11297,63")}));
        QCOMPARE(e.Ligne(27), QStringList(5, QString()));
        // The grid has 295 lines even for a table of 24 months; one of 292 months, with its empty
        // line and its totals, takes 294.
        QCOMPARE(e.Lignes(), 295);
    }

    // Enter in the duration field neither computes nor presses a button.
    void entreeDansLaDuree()
    {
        Emprunt e(Mars1998);
        e.Tape("montant", QStringLiteral("10000"));
        e.Tape("taux", QStringLiteral("12"));
        // Return and the keypad's Enter are two different key codes in Qt, so both are tried.
        QTest::keyClick(e.Duree(), Qt::Key_Return);
        QTest::keyClick(e.Duree(), Qt::Key_Enter);
        QVERIFY(e.fenetre->isVisible());
        QCOMPARE(e.fenetre->result(), 0);
        QCOMPARE(e.Edit("mensualite")->text(), QString());
        QCOMPARE(e.Cellule(1, 0), QString());
    }

    // The rounded payment left in Mensualités is what the next "Calculer" uses.
    void secondCalculAvecLaMensualiteArrondie()
    {
        Emprunt e(Mars1998);
        e.Tape("montant", QStringLiteral("10000"));
        e.Tape("taux", QStringLiteral("12"));
        e.Clique("boutonCalculer");
        // Seven months would need a payment of about 1486; getting 24 back shows that the payment
        // field was used and not the duration.
        e.Duree(7);
        e.Clique("boutonCalculer");
        QCOMPARE(e.Duree()->value(), 24);
        // 466,20 and not the 466,07 of the first pass, as 470,73 is a little less than the exact
        // payment.
        QCOMPARE(e.Cellule(24, 2), QStringLiteral("466,20"));
        QCOMPARE(e.Cellule(26, 3), QStringLiteral("1297,65"));
    }

    // A shorter table leaves nothing of the longer one behind it.
    void unNouveauTableauEffaceLAncien()
    {
        Emprunt e(Mars1998);
        e.Tape("montant", QStringLiteral("10000"));
        e.Tape("taux", QStringLiteral("12"));
        e.Entree("taux");
        e.Tape("montant", QStringLiteral("1000"));
        e.Tape("mensualite", QStringLiteral("90"));
        e.Entree("mensualite");
        QCOMPARE(e.Duree()->value(), 12);
        QCOMPARE(e.Cellule(12, 2), QStringLiteral("74,65"));
        QCOMPARE(e.Cellule(14, 4), QStringLiteral("1065,40"));
        for (int l : {13, 15, 24, 26})
            QCOMPARE(e.Ligne(l), QStringList(5, QString()));
    }

    // Letters, minus signs and spaces are dropped key by key, but a second comma is let through:
    // "1a-2 ,5.x" leaves 1, 2, comma, 5, comma. Finding that such a text is not a number is left
    // to the calculation.
    void filtreDesTouches()
    {
        Emprunt e(Mars1998);
        for (const char* champ : {"montant", "taux", "mensualite"}) {
            // A "." is the decimal comma, as in the ledger.
            e.Tape(champ, QStringLiteral("1a-2 ,5.x"));
            QCOMPARE(e.Edit(champ)->text(), QStringLiteral("12,5,"));
            QTest::keyClick(e.Edit(champ), Qt::Key_Backspace);
            QCOMPARE(e.Edit(champ)->text(), QStringLiteral("12,5"));
        }
        // Keys that type nothing printable still work: Tab leaves the field.
        e.Edit("montant")->setFocus();
        // Focus may arrive only after some events have been handled, so QTRY_VERIFY polls for it
        // where a plain check could fail too early.
        QTRY_VERIFY(e.Edit("montant")->hasFocus());
        QTest::keyClick(e.Edit("montant"), Qt::Key_Tab);
        QTRY_VERIFY(e.Edit("taux")->hasFocus());
        QVERIFY(e.messages.recus.isEmpty());
    }

    // A rate typed with a dot is the rate with a comma, not ten times it.
    void tauxTapeAvecUnPoint()
    {
        Emprunt e(Mars1998);
        e.Tape("montant", QStringLiteral("10000"));
        e.Tape("taux", QStringLiteral("4.5"));
        QCOMPARE(e.Edit("taux")->text(), QStringLiteral("4,5"));
        e.Entree("taux");
        QVERIFY(e.messages.recus.isEmpty());
        QCOMPARE(e.Edit("mensualite")->text(), QStringLiteral("436,48"));
    }

    // A paste meets the rule of the keys: turned away whole when it holds anything else.
    void collerPasseLeFiltre_data()
    {
        // `colle` is pasted behind a 7 and `reste` is the text expected afterwards. "00.5" is
        // accepted with its dot turned into a comma and gives 700,5; "5 000" is not stripped to
        // 5000, so the 7 stays alone.
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("reste");
        QTest::addRow("négatif") << QStringLiteral("-5000") << QStringLiteral("7");
        QTest::addRow("exposant") << QStringLiteral("1e5") << QStringLiteral("7");
        QTest::addRow("espace") << QStringLiteral("5 000") << QStringLiteral("7");
        QTest::addRow("lettre") << QStringLiteral("12a") << QStringLiteral("7");
        QTest::addRow("point") << QStringLiteral("00.5") << QStringLiteral("700,5");
        QTest::addRow("chiffres") << QStringLiteral("000") << QStringLiteral("7000");
    }
    void collerPasseLeFiltre()
    {
        QFETCH(QString, colle);
        QFETCH(QString, reste);
        Emprunt e(Mars1998);
        for (const char* champ : {"montant", "taux", "mensualite"}) {
            e.Tape(champ, QStringLiteral("7"));
            QApplication::clipboard()->setText(colle);
            QTest::keyClick(e.Edit(champ), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(e.Edit(champ)->text(), reste);
            // As the context menu pastes, with no key at all.
            e.Edit(champ)->setText(QStringLiteral("7"));
            // The paste goes in at the cursor, which must stand at the end: at the start, 00.5
            // would give 00,57 and not 700,5.
            e.Edit(champ)->end(false);
            e.Edit(champ)->paste();
            QCOMPARE(e.Edit(champ)->text(), reste);
        }
        QVERIFY(e.messages.recus.isEmpty());
    }

    // Values of 0 and below must stay possible, because the calculation answers them with its own
    // messages, as the rows with -6 and 0 in `messages_data` expect. 300 also lies above 99, the
    // default maximum of a QSpinBox.
    void dureeSansBorne()
    {
        Emprunt e(Mars1998);
        QCOMPARE(e.Duree()->value(), 24);
        QCOMPARE(e.Duree()->minimum(), INT_MIN);
        QCOMPARE(e.Duree()->maximum(), INT_MAX);
        // Selected first so that the digits replace the 24 instead of being added to it.
        e.Duree()->selectAll();
        QTest::keyClicks(e.Duree(), QStringLiteral("300"));
        QCOMPARE(e.Duree()->value(), 300);
    }

    void entetesEtLargeurs()
    {
        Emprunt e(Mars1998);
        const QStringList entetes = {QStringLiteral("Mois"), QStringLiteral("Date"),
                                     QStringLiteral("Capital"), QStringLiteral("Intérêt"),
                                     QStringLiteral("Solde")};
        const int largeurs[] = {50, 95, 105, 105, 105};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(e.Grille()->model()->headerData(c, Qt::Horizontal).toString(), entetes[c]);
            QCOMPARE(e.Grille()->columnWidth(c), largeurs[c]);
        }
        QCOMPARE(e.fenetre->windowTitle(), QStringLiteral("Emprunts"));
        QCOMPARE(e.fenetre->size(), QSize(486, 359));
        QTRY_VERIFY(e.Edit("montant")->hasFocus());
    }

    // Each refusal or error leaves the fields and the table as they were.
    void messages_data()
    {
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QString>("interets");
        QTest::addColumn<int>("duree");
        QTest::addColumn<QString>("mensualites");
        QTest::addColumn<int>("sorte");
        QTest::addColumn<QString>("message");
        // Held as int because the column is declared int and QTest refuses a value of another
        // type. A `sorte` of -1 stands for no message at all.
        const int info = MessagesScriptes::Information, erreur = MessagesScriptes::Erreur_;
        QTest::addRow("empty amount")
            << QString() << QStringLiteral("12") << 24 << QString() << -1 << QString();
        QTest::addRow("empty rate") << QStringLiteral("1000") << QString() << 24 << QString() << -1
                                    << QString();
        QTest::addRow("rate below 1") << QStringLiteral("10000") << QStringLiteral("0,5") << 24 << QString()
                                      << info << QStringLiteral("Taux d'intérêt insufisant");
        QTest::addRow("payment below the minimum")
            << QStringLiteral("1000") << QStringLiteral("12") << 24 << QStringLiteral("11,09") << info
            << QStringLiteral("La mensualité doit être > 11,10");
        QTest::addRow("negative duration")
            << QStringLiteral("1000") << QStringLiteral("12") << -6 << QString() << info
            << QStringLiteral("La mensualité doit être > 11,10");
        QTest::addRow("duration of 0") << QStringLiteral("1000") << QStringLiteral("12") << 0 << QString()
                                       << erreur << QStringLiteral("Division par zéro");
        QTest::addRow("lone comma") << QStringLiteral(",") << QStringLiteral("12") << 24 << QString()
                                    << erreur
                                    << QStringLiteral("',' n'est pas une valeur flottante correcte");
        QTest::addRow("two commas") << QStringLiteral("1000") << QStringLiteral("1,2,") << 24 << QString()
                                    << erreur
                                    << QStringLiteral("'1,2,' n'est pas une valeur flottante correcte");
        QTest::addRow("overflowing paste")
            << QStringLiteral("1e307") << QStringLiteral("100") << 24 << QStringLiteral("5") << erreur
            << QStringLiteral("Calcul impossible");
    }
    void messages()
    {
        QFETCH(QString, montant);
        QFETCH(QString, interets);
        QFETCH(int, duree);
        QFETCH(QString, mensualites);
        QFETCH(int, sorte);
        QFETCH(QString, message);
        Emprunt e(Mars1998);
        // A valid table is made first, so that there is something a refusal or an error could
        // spoil.
        e.Tape("montant", QStringLiteral("10000"));
        e.Tape("taux", QStringLiteral("12"));
        e.Entree("montant");
        const QStringList avant = e.Tout();
        QCOMPARE(avant[25], QStringLiteral("|Totaux|10000,00|1297,63|11297,63"));

        // Pasted, as the key filter would not let these through.
        e.Edit("montant")->setText(montant);
        e.Edit("taux")->setText(interets);
        e.Duree(duree);
        // This also replaces the 470,73 left by the first calculation. Were it kept, the rows with
        // durations of -6 and 0 would compute from that payment and raise no message.
        e.Edit("mensualite")->setText(mensualites);
        e.Entree("taux");
        if (sorte < 0) {
            QVERIFY(e.messages.recus.isEmpty());
        } else {
            QCOMPARE(e.messages.recus.size(), 1);
            QCOMPARE(int(e.messages.recus[0].sorte), sorte);
            QCOMPARE(e.messages.recus[0].texte, message);
        }
        QCOMPARE(e.Tout(), avant);
        // The text stays as entered: an accepted payment would have been rewritten, 5 as 5,00.
        QCOMPARE(e.Edit("mensualite")->text(), mensualites);
        QCOMPARE(e.Duree()->value(), duree);
        QVERIFY(e.fenetre->isVisible());
    }

    // The window keeps its fields and table between openings.
    void fermerGardeLeTableau()
    {
        Emprunt e(Mars1998);
        e.Tape("montant", QStringLiteral("1000"));
        e.Tape("taux", QStringLiteral("12"));
        e.Tape("mensualite", QStringLiteral("90"));
        e.Entree("montant");
        const QStringList avant = e.Tout();
        e.Clique("boutonFermer");
        QVERIFY(!e.fenetre->isVisible());
        // Fermer ends the dialog as `Accepted`, but the window object lives on and is shown again
        // below.
        QCOMPARE(e.fenetre->result(), int(QDialog::Accepted));
        e.fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.fenetre.get()));
        QCOMPARE(e.Tout(), avant);
        QCOMPARE(e.Edit("montant")->text(), QStringLiteral("1000"));
        // These are the values after the calculation: 90 rewritten as 90,00, and the 24 months
        // replaced by the 12 it takes.
        QCOMPARE(e.Edit("mensualite")->text(), QStringLiteral("90,00"));
        QCOMPARE(e.Duree()->value(), 12);
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs the private slots in order, those
// with a `_data` slot once per row. The class is declared in a .cpp file, so its moc output has to
// be included after it.
QTEST_MAIN(TestEmprunt)
#include "loan_window_test.moc"
