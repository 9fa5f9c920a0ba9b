#include "support/scripted.h"
#include "ui/combo.h"
#include "ui/mask_edit.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class TestUi : public QObject
{
    Q_OBJECT
private slots:
    void masqueDeDate_data();
    void masqueDeDate();
    void unClicDansLaDateVideMetLeCurseurAuJour();
    void texteEn1252();
    void caracteresHors1252Refuses();
    void leRefusNommeLePremierCaractereEntier_data();
    void leRefusNommeLePremierCaractereEntier();
    void selecteurSansSaisie();
    void selecteurChoisiEnTapant();
};

void TestUi::masqueDeDate_data()
{
    QTest::addColumn<QString>("frappe");
    QTest::addColumn<QString>("texte");
    QTest::addRow("vide") << QString() << QStringLiteral("  /  /    ");
    QTest::addRow("complete") << QStringLiteral("05031998") << QStringLiteral("05/03/1998");
    QTest::addRow("jour seul") << QStringLiteral("5") << QStringLiteral("5 /  /    ");
    // A refused letter takes up no position, so the eight digits land as in the row "complete".
    QTest::addRow("lettres refusees") << QStringLiteral("ab0503x1998") << QStringLiteral("05/03/1998");
}

void TestUi::masqueDeDate()
{
    QFETCH(QString, frappe);
    QFETCH(QString, texte);
    MaskEdit champ;
    champ.show();
    champ.setFocus();
    // Typing starts at the cursor, so it is put on the first blank before any key is sent.
    champ.setCursorPosition(0);
    QTest::keyClicks(&champ, frappe);
    QCOMPARE(champ.Texte(), texte);
    QCOMPARE(champ.Texte().size(), 10);
}

// Wherever the click lands in an empty date, the digits typed then fill it from the day; in a
// filled date the click places the cursor where it lands, to correct one digit.
void TestUi::unClicDansLaDateVideMetLeCurseurAuJour()
{
    MaskEdit champ;
    champ.resize(200, champ.sizeHint().height());
    champ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&champ));
    for (int x : {champ.width() - 5, champ.width() / 2, 3}) {
        champ.SetTexte(QStringLiteral("  /  /    "));
        QTest::mouseClick(&champ, Qt::LeftButton, {}, QPoint(x, champ.height() / 2));
        QCOMPARE(champ.cursorPosition(), 0);
        QTest::keyClicks(&champ, QStringLiteral("05031998"));
        QCOMPARE(champ.Texte(), QStringLiteral("05/03/1998"));
    }
    QTest::mouseClick(&champ, Qt::LeftButton, {}, QPoint(champ.width() - 5, champ.height() / 2));
    QVERIFY(champ.cursorPosition() > 0);
}

void TestUi::texteEn1252()
{
    MaskEdit champ;
    // Underscores count as blanks: a mask holding only them and its slashes is empty, while the
    // leading space below is kept.
    champ.SetTexte(QStringLiteral("__/__/____"));
    QVERIFY(champ.EstVide());
    champ.SetTexte(QStringLiteral(" 5/03/1998"));
    QCOMPARE(champ.Texte(), QStringLiteral(" 5/03/1998"));

    // All 256 byte values make the round trip, including the zero byte and those to which
    // Windows-1252 gives no character.
    std::string tous;
    for (int i = 0; i < 256; ++i)
        tous += static_cast<char>(i);
    QCOMPARE(Vers1252(VersQ(tous)), tous);
    QCOMPARE(VersQ("\x80\xE9\xD7"), QStringLiteral("€é×"));
    QVERIFY(!Essaie1252(QStringLiteral("中")));
}

void TestUi::caracteresHors1252Refuses()
{
    MessagesScriptes messages;
    QLineEdit champ;
    Refuse1252(&champ, messages);
    champ.show();
    QTest::keyClicks(&champ, QStringLiteral("Ete"));
    champ.insert(QStringLiteral("é"));
    champ.insert(QStringLiteral("中"));
    // Only the Chinese character was refused: é exists in 1252, so it went in without a message.
    QCOMPARE(champ.text(), QStringLiteral("Eteé"));
    QCOMPARE(messages.recus.size(), 1);
    QVERIFY(messages.recus[0].texte.contains(QStringLiteral("中")));

    // A line break or a TAB, pasted or set, would split or shift the stored line.
    for (const QString& coupe :
         {QStringLiteral("loyer\nappartement"), QStringLiteral("a\rb"), QStringLiteral("a\tb")}) {
        champ.insert(coupe);
        QCOMPARE(champ.text(), QStringLiteral("Eteé"));
    }
    // One refusal from before plus one for each of the three strings; the last, at index 3, is the
    // TAB's.
    QCOMPARE(messages.recus.size(), 4);
    QVERIFY(messages.recus[3].texte.contains(QStringLiteral("tabulations")));

    // What the program itself puts in the field is never refused, and is what a refused edit
    // goes back to.
    champ.setText(QStringLiteral("Loyer\tjuin"));
    QCOMPARE(champ.text(), QStringLiteral("Loyer\tjuin"));
    QCOMPARE(messages.recus.size(), 4);
    champ.setText(QStringLiteral("mars"));
    champ.insert(QStringLiteral("a\nb"));
    QCOMPARE(champ.text(), QStringLiteral("mars"));
    QCOMPARE(messages.recus.size(), 5);
}

void TestUi::leRefusNommeLePremierCaractereEntier_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("nomme");
    QTest::addRow("un seul") << QStringLiteral("a→b") << QStringLiteral("→");
    QTest::addRow("le premier seulement") << QStringLiteral("中→") << QStringLiteral("中");
    // Two emoji share their first UTF-16 unit: the second must not show as a lone half.
    QTest::addRow("emoji") << QStringLiteral("ok 😀😁") << QStringLiteral("😀");
    // A base emoji and its skin tone are two code points but one visible character, so both must
    // be named.
    QTest::addRow("emoji teinte") << QStringLiteral("👍🏽") << QStringLiteral("👍🏽");
    // The separate combining accent is what 1252 lacks; the composed é later in the text would
    // pass.
    QTest::addRow("accent combine") << QStringLiteral("e\u0301t\u00e9") << QStringLiteral("e\u0301");
    QTest::addRow("drapeau") << QStringLiteral("x🇫🇷") << QStringLiteral("🇫🇷");
}

void TestUi::leRefusNommeLePremierCaractereEntier()
{
    QFETCH(QString, texte);
    QFETCH(QString, nomme);
    const auto refus = TexteRefuse(texte);
    QVERIFY(refus);
    QCOMPARE(*refus, QStringLiteral("Ce caractère ne peut pas être enregistré : ") + nomme);
    // The no-break space and the euro sign both exist in 1252, so nothing is returned.
    QVERIFY(!TexteRefuse(QStringLiteral("Eté 100\u00a0€")));
}

void TestUi::selecteurSansSaisie()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Banque"), QStringLiteral("Caisse")});
    ChoixDansLaListe(&combo);
    combo.show();
    combo.setFocus();
    QTest::keyClicks(&combo, QStringLiteral("xyz"));
    QTest::keyClick(&combo, Qt::Key_Backspace);
    QCOMPARE(combo.currentText(), QStringLiteral("Banque"));
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentText(), QStringLiteral("Caisse"));
}

// Letters typed choose the first name that starts with them, case and accents ignored, the rest
// of the name shown selected; the window hears of it as of a choice with the arrows.
void TestUi::selecteurChoisiEnTapant()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Banque"), QStringLiteral("épargne"), QStringLiteral("Électricité"),
                    QStringLiteral("Alimentation"), QStringLiteral("alcool"), QStringLiteral("Œuvres")});
    ChoixDansLaListe(&combo);
    combo.setCurrentIndex(-1);
    combo.show();
    combo.setFocus();
    QStringList choisis;
    connect(&combo, &QComboBox::textActivated, &combo, [&](const QString& t) { choisis << t; });
    const struct
    {
        const char* frappe;
        const char* choisi;
        const char* reste; // selected after what was typed
    } cas[] = {
        {"a", "Alimentation", "limentation"}, {"ALC", "alcool", "ool"},   {"el", "Électricité", "ectricité"},
        {"ep", "épargne", "argne"},           {"é", "épargne", "pargne"}, {"b", "Banque", "anque"},
    };
    // Letters as a keyboard sends them, accented ones included.
    const auto tape = [&](const QString& t) {
        for (const QChar c : t)
            QTest::sendKeyEvent(QTest::Click, &combo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    for (const auto& c : cas) {
        QTest::qWait(1100); // each a search of its own
        tape(QString::fromUtf8(c.frappe));
        QCOMPARE(combo.currentText(), QString::fromUtf8(c.choisi));
        QCOMPARE(combo.lineEdit()->selectedText(), QString::fromUtf8(c.reste));
    }
    // A letter nothing starts with is not taken; Backspace takes the last letter back.
    QTest::qWait(1100);
    tape(QStringLiteral("alx"));
    QCOMPARE(combo.currentText(), QStringLiteral("Alimentation"));
    tape(QStringLiteral("c"));
    QCOMPARE(combo.currentText(), QStringLiteral("alcool"));
    QTest::keyClick(&combo, Qt::Key_Backspace);
    QTest::keyClick(&combo, Qt::Key_Backspace);
    tape(QStringLiteral("i"));
    QCOMPARE(combo.currentText(), QStringLiteral("Alimentation"));
    QCOMPARE(choisis.first(), QStringLiteral("Alimentation"));
    QVERIFY(choisis.contains(QStringLiteral("alcool")));
    // The list's own names only: no letter typed makes a name of its own.
    QCOMPARE(combo.count(), 6);
    QCOMPARE(CleRecherche(QStringLiteral("Œuvres Éte")), QStringLiteral("œuvres ete"));
}

QTEST_MAIN(TestUi)
#include "ui_test.moc"
