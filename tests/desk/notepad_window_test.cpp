#include "desk/notepad_window.h"
#include "support/scripted.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

std::vector<std::string> Lignes(std::initializer_list<const char*> l)
{
    return {l.begin(), l.end()};
}

// Typed one character a key, as a keyboard gives those that QTest::keyClicks cannot.
void Tape(QWidget* w, const QString& texte)
{
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestBnotes : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<BlocNotes> bloc;
    std::unique_ptr<TBnotes> bnotes;

    std::string Base() const { return dossier->filePath(QStringLiteral("Budget.bgt")).toStdString(); }
    QPlainTextEdit* Memo() { return bnotes->findChild<QPlainTextEdit*>(QStringLiteral("texteNotes")); }
    std::vector<std::string> Notes() { return static_cast<MemoNotes*>(Memo())->Lignes(); }

    // The file's bytes loaded, then the window opened.
    void Ouvre(const QByteArray& fichier)
    {
        QFile f(dossier->filePath(QStringLiteral("Budget.bnt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fichier);
        f.close();
        bnotes->Bloc().Charge(Base());
        bnotes->show();
        QVERIFY(QTest::qWaitForWindowExposed(bnotes.get()));
    }
    void Colle(const QString& texte)
    {
        QApplication::clipboard()->setText(texte);
        QTest::keyClick(Memo(), Qt::Key_V, Qt::ControlModifier);
    }

private slots:
    void init()
    {
        messages.recus.clear();
        dossier = std::make_unique<QTemporaryDir>();
        bloc = std::make_unique<BlocNotes>();
        bnotes = std::make_unique<TBnotes>(messages, *bloc);
    }
    void cleanup()
    {
        bnotes.reset();
        bloc.reset();
    }

    void fenetre()
    {
        QCOMPARE(bnotes->windowTitle(), QStringLiteral("Bloc-notes"));
        QCOMPARE(bnotes->size(), QSize(533, 334));
        Ouvre("");
        QTRY_VERIFY(Memo()->hasFocus());
        auto* fermer = bnotes->findChild<QPushButton*>(QStringLiteral("boutonFermer"));
        QCOMPARE(fermer->text(), QStringLiteral("Fermer"));
        QCOMPARE(fermer->x(), bnotes->width() - 125);
        QTest::keyClicks(Memo(), QStringLiteral("reste"));
        QTest::mouseClick(fermer, Qt::LeftButton);
        QVERIFY(!bnotes->isVisible());
        // The text stays until the program quits.
        QCOMPARE(Notes(), Lignes({"reste"}));
        QVERIFY(bnotes->Bloc().Modifie());
    }

    void enLectureSeuleAvantLeChargement()
    {
        bnotes->show();
        QVERIFY(QTest::qWaitForWindowExposed(bnotes.get()));
        QTest::keyClicks(Memo(), QStringLiteral("perdu"));
        QVERIFY(Notes().empty());
        QVERIFY(!bnotes->Bloc().Modifie());
    }

    void saisieGardeEspaceInsecableEtEuro()
    {
        Ouvre("Loyer\r\n");
        QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Memo(), Qt::Key_Return);
        Tape(Memo(), QStringLiteral("100\u00A0€ à payer"));
        // Shift+Enter starts a line of the file like Enter.
        QTest::keyClick(Memo(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(Memo(), QStringLiteral("fin"));
        QCOMPARE(Notes(), Lignes({"Loyer", "100\xA0\x80 \xE0 payer", "fin"}));
        QVERIFY(messages.recus.isEmpty());
    }

    void caractereHorsCodeRefuse()
    {
        Ouvre("a\r\n");
        QTest::keyClick(Memo(), Qt::Key_End);
        Tape(Memo(), QStringLiteral("b→c"));
        QCOMPARE(Notes(), Lignes({"abc"}));
        QCOMPARE(messages.Textes(),
                 QStringList{QStringLiteral("Ce caractère ne peut pas être enregistré : →")});
    }

    void collerCoupeLesLignesOuRefuseTout()
    {
        Ouvre("");
        Colle(QStringLiteral("un\r\ndeux\u2028trois\rquatre\u00A0€"));
        QCOMPARE(Notes(), Lignes({"un", "deux", "trois", "quatre\xA0\x80"}));
        QVERIFY(messages.recus.isEmpty());
        Colle(QStringLiteral("\ncinq ☺"));
        QCOMPARE(Notes(), Lignes({"un", "deux", "trois", "quatre\xA0\x80"}));
        QCOMPARE(messages.Textes(),
                 QStringList{QStringLiteral("Ce caractère ne peut pas être enregistré : ☺")});
    }

    void annulerJusquAuTexteChargeNEstPasUnChangement()
    {
        Ouvre("a\r\n\r\nb");
        QVERIFY(!bnotes->Bloc().Modifie());
        QCOMPARE(Notes(), Lignes({"a", "", "b"}));
        QTest::keyClicks(Memo(), QStringLiteral("xy"));
        QVERIFY(bnotes->Bloc().Modifie());
        Memo()->undo();
        QCOMPARE(Notes(), Lignes({"a", "", "b"}));
        QVERIFY(!bnotes->Bloc().Modifie());
    }

    void tabTapeUneTabulationEtEntreeNeFermeJamais()
    {
        Ouvre("");
        QTRY_VERIFY(Memo()->hasFocus());
        QTest::keyClicks(Memo(), QStringLiteral("Loyer"));
        QTest::keyClick(Memo(), Qt::Key_Tab);
        QTest::keyClicks(Memo(), QStringLiteral("450"));
        QTest::keyClick(Memo(), Qt::Key_Return);
        QTest::keyClick(Memo(), Qt::Key_Enter, Qt::ControlModifier);
        QTest::keyClicks(Memo(), QStringLiteral("fin"));
        QVERIFY(bnotes->isVisible());
        QVERIFY(Memo()->hasFocus());
        QCOMPARE(Notes(), Lignes({"Loyer\t450", "", "fin"}));
        QVERIFY(messages.recus.isEmpty());
        // Ctrl+Tab and Ctrl+Shift+Tab leave the notes (for "Fermer", the only other stop).
        auto* fermer = bnotes->findChild<QPushButton*>(QStringLiteral("boutonFermer"));
        QTest::keyClick(Memo(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(fermer->hasFocus());
        QTest::keyClick(fermer, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(Memo()->hasFocus());
        QTest::keyClick(Memo(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(fermer->hasFocus());
        QCOMPARE(Notes(), Lignes({"Loyer\t450", "", "fin"}));
    }

    void entreeNeFermePasLesNotesEnLectureSeule()
    {
        // Before the load the text takes nothing, Enter included, and the window stays.
        bnotes->show();
        QVERIFY(QTest::qWaitForWindowExposed(bnotes.get()));
        QTRY_VERIFY(Memo()->hasFocus());
        QTest::keyClick(Memo(), Qt::Key_Return);
        QVERIFY(bnotes->isVisible());
    }

    void uneLigneVideResteUneLigneVide()
    {
        Ouvre("\r\n");
        QTest::keyClicks(Memo(), QStringLiteral("a"));
        QTest::keyClick(Memo(), Qt::Key_Backspace);
        QVERIFY(bnotes->Bloc().Modifie());
        bnotes->Bloc().Sauve(Base());
        QFile f(dossier->filePath(QStringLiteral("Budget.bnt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\r\n"));
    }

    // What a screen reader or another assistive tool sets is checked like a paste.
    void lInterfaceDAccessibiliteRefuseCommeUnCollage()
    {
        Ouvre("a\r\n");
        QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(Memo());
        QVERIFY(acces);
        QAccessibleEditableTextInterface* edition = acces->editableTextInterface();
        QAccessibleTextInterface* texte = acces->textInterface();
        QVERIFY(edition && texte);
        const QString refus = QStringLiteral("Ce caractère ne peut pas être enregistré : ");

        edition->insertText(1, QStringLiteral("b😀😁"));
        edition->replaceText(0, texte->characterCount(), QStringLiteral("nouveau\n中"));
        acces->setText(QAccessible::Value, QStringLiteral("tout ☺"));
        QCOMPARE(Notes(), Lignes({"a"}));
        QCOMPARE(messages.Textes(), (QStringList{refus + QStringLiteral("😀"), refus + QStringLiteral("中"),
                                                 refus + QStringLiteral("☺")}));
        QVERIFY(!bnotes->Bloc().Modifie());

        // What the file can hold goes in, line ends included, and counts as a change.
        edition->insertText(1, QStringLiteral("b\u00a0€\r\nc"));
        QCOMPARE(Notes(), Lignes({"ab\xA0\x80", "c"}));
        QCOMPARE(texte->text(0, texte->characterCount()), QStringLiteral("ab\u00a0€\nc"));
        acces->setText(QAccessible::Value, QStringLiteral("été\tx"));
        QCOMPARE(Notes(), Lignes({"\xE9t\xE9\tx"}));
        QCOMPARE(acces->text(QAccessible::Value), QStringLiteral("été\tx"));
        edition->deleteText(0, 3);
        QCOMPARE(Notes(), Lignes({"\tx"}));
        QVERIFY(bnotes->Bloc().Modifie());
        QCOMPARE(messages.recus.size(), 3);
        bnotes->Bloc().Sauve(Base());
        QFile f(dossier->filePath(QStringLiteral("Budget.bnt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\tx\r\n"));
    }

    void notesVideesSontSansLigne()
    {
        Ouvre("a\r\n");
        Memo()->selectAll();
        QTest::keyClick(Memo(), Qt::Key_Delete);
        QVERIFY(bnotes->Bloc().Modifie());
        QVERIFY(Notes().empty());
        bnotes->Bloc().Sauve(Base());
        QFile f(dossier->filePath(QStringLiteral("Budget.bnt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray());
    }
};

QTEST_MAIN(TestBnotes)
#include "notepad_window_test.moc"
