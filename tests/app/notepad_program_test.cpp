#include "program.h"

#include "app/data_folder.h"
#include "desk/notepad_window.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

namespace {

// Once the running modal window has shown, acts in it.
void DansLaFenetre(QWidget& fenetre, std::function<void()> faire)
{
    QTimer::singleShot(0, &fenetre, [&fenetre, faire] {
        QTRY_VERIFY(fenetre.isVisible());
        faire();
    });
}

// Typed one character a key, as a keyboard gives those that QTest::keyClicks cannot.
void Tape(QWidget* w, const QString& texte)
{
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QPlainTextEdit* Memo(Programme& p)
{
    return p.appli->FenetreBlocNotes().findChild<QPlainTextEdit*>(QStringLiteral("texteNotes"));
}

// Opens the notepad from the menu, acts in it and closes it with "Fermer".
void DansLesNotes(Programme& p, std::function<void(QPlainTextEdit*)> faire)
{
    auto& bnotes = p.appli->FenetreBlocNotes();
    DansLaFenetre(bnotes, [&p, &bnotes, faire] {
        faire(Memo(p));
        bnotes.findChild<QPushButton*>(QStringLiteral("boutonFermer"))->click();
    });
    p.Action("BlocNotes1")->trigger();
    QVERIFY(!bnotes.isVisible());
}

QDateTime Ancienne()
{
    return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
}

} // namespace

class TestProgrammeNotes : public QObject
{
    Q_OBJECT
private slots:
    void notesTapeesJusquAuFichier();
    void chargeesPuisSauveesInchangees();
    void fichierIlisibleNotesEnLectureSeule();
};

void TestProgrammeNotes::notesTapeesJusquAuFichier()
{
    Programme p;
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));
    QVERIFY(p.Action("BlocNotes1")->isEnabled());
    DansLesNotes(p, [](QPlainTextEdit* memo) {
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClicks(memo, QStringLiteral("Loyer"));
        Tape(memo, QStringLiteral("\u00A0€ à payer"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("eau"));
    });

    // A changed notepad is not closed away without a question.
    p.messages.reponses = {false};
    QVERIFY(!p.appli->Cadre().close());
    QCOMPARE(p.messages.Textes(),
             QStringList{QStringLiteral("Enregistrer les modifications avant de quitter ?")});
    QVERIFY(!p.Fichiers().contains(QStringLiteral("Budget.bnt")));

    p.messages.recus.clear();
    p.Quitte();
    QVERIFY(p.messages.recus.isEmpty());
    QCOMPARE(p.Lit(QStringLiteral("Budget.bnt")), QByteArray("Loyer\xA0\x80 \xE0 payer\r\n\r\neau\r\n"));

    // The next run shows them again.
    p.Redemarre();
    QCOMPARE(Memo(p)->document()->blockCount(), 3);
    QCOMPARE(Memo(p)->document()->firstBlock().text(), QStringLiteral("Loyer\u00A0€ à payer"));
}

void TestProgrammeNotes::chargeesPuisSauveesInchangees()
{
    Programme p;
    const QByteArray fichier("Notes\r\n\r\n100\xA0\x80\nfin");
    p.Ecrit(QStringLiteral("Budget.bnt"), fichier);
    const auto vieillit = [&p] {
        QFile f(p.dossier.filePath(QStringLiteral("Budget.bnt")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(Ancienne(), QFileDevice::FileModificationTime));
    };
    vieillit();

    // Opened, typed in and undone: nothing changed, no question, the file left alone.
    p.Demarre();
    DansLesNotes(p, [](QPlainTextEdit* memo) {
        QCOMPARE(memo->document()->blockCount(), 4);
        QTest::keyClicks(memo, QStringLiteral("abc"));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->document()->firstBlock().text(), QStringLiteral("Notes"));
    });
    QVERIFY(!p.appli->Donnees().Modifie());
    p.Quitte();
    QVERIFY(p.messages.recus.isEmpty());
    QCOMPARE(p.Lit(QStringLiteral("Budget.bnt")), fichier);
    QCOMPARE(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.bnt"))).lastModified(), Ancienne());

    // Changed: every line comes back, the blank one too, each ended by CR LF.
    p.Redemarre();
    DansLesNotes(p, [](QPlainTextEdit* memo) {
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("!"));
    });
    p.Quitte();
    QCOMPARE(p.Lit(QStringLiteral("Budget.bnt")), QByteArray("Notes\r\n\r\n100\xA0\x80\r\nfin!\r\n"));
}

void TestProgrammeNotes::fichierIlisibleNotesEnLectureSeule()
{
    Programme p;
    QVERIFY(QDir(p.dossier.path()).mkdir(QStringLiteral("Budget.bnt")));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"loyer"}));
    p.Demarre();
    QTRY_COMPARE(p.messages.Textes(), QStringList{QStringLiteral("Ne peut ouvrir le fichier Budget.bnt")});
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Erreur_);
    DansLesNotes(p, [](QPlainTextEdit* memo) {
        QVERIFY(memo->isReadOnly());
        QTest::keyClicks(memo, QStringLiteral("perdu"));
        QCOMPARE(memo->toPlainText(), QString());
    });
    // The files read before it were loaded and are saved as usual, once the user agreed to
    // quit with a file left unread.
    p.messages.recus.clear();
    p.Quitte();
    QCOMPARE(p.messages.recus.size(), 1);
    QCOMPARE(p.messages.recus[0].sorte, MessagesScriptes::Confirmation);
    QVERIFY(p.messages.recus[0].texte.contains(QStringLiteral("Budget.bnt")));
    QVERIFY(QFileInfo(p.dossier.filePath(QStringLiteral("Budget.bnt"))).isDir());
    QVERIFY(p.Fichiers().contains(QStringLiteral("Budget.bgt")));
}

QTEST_MAIN(TestProgrammeNotes)
#include "notepad_program_test.moc"
