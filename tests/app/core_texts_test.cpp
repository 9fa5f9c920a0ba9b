#include "ui/qt_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

// Every text of the core reaches the screen through the windows' conversion from Windows-1252.
// A literal written with raw UTF-8 bytes (instead of the escapes the core uses) comes out as
// "Ã©" on screen: each string literal of every core source is read, decoded and shown here.
class TestTextesDuCoeur : public QObject
{
    Q_OBJECT
private slots:
    void chaqueTexteEnFrancaisCorrect();
};

namespace {

bool FichierDuCoeur(const QString& chemin)
{
    return !chemin.contains(QStringLiteral("/src/ui/")) && !chemin.contains(QStringLiteral("_window.")) &&
           !chemin.contains(QStringLiteral("_dialog.")) &&
           !chemin.endsWith(QStringLiteral("app/application.cpp")) &&
           !chemin.endsWith(QStringLiteral("app/application.h")) &&
           !chemin.endsWith(QStringLiteral("app/main.cpp"));
}

struct Litteral
{
    int ligne;
    QByteArray source;  // as written between the quotes
    std::string octets; // once its escapes are read
};

// The string literals of a C++ source, comments and character literals left out.
QList<Litteral> Litteraux(const QByteArray& s)
{
    QList<Litteral> r;
    int ligne = 1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n')
            ++ligne;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            ++ligne;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            for (i += 2; i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/'); ++i)
                ligne += s[i] == '\n';
            ++i;
            continue;
        }
        if (c == '\'') {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                i += s[i] == '\\';
            continue;
        }
        if (c != '"')
            continue;
        Litteral l{ligne, {}, {}};
        for (++i; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] != '\\') {
                l.source += s[i];
                l.octets += s[i];
                continue;
            }
            l.source += s[i];
            const char e = s[++i];
            l.source += e;
            if (e == 'x') {
                int valeur = 0, n = 0;
                while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) && n < 2) {
                    l.source += s[++i];
                    valeur = valeur * 16 + QByteArray(1, s[i]).toInt(nullptr, 16);
                    ++n;
                }
                l.octets += static_cast<char>(valeur);
            } else {
                static const std::string De = "ntr0\\\"'", Vers = std::string("\n\t\r") + '\0' + "\\\"'";
                const auto k = De.find(e);
                l.octets += k == std::string::npos ? e : Vers[k];
            }
        }
        r.append(l);
    }
    return r;
}

} // namespace

void TestTextesDuCoeur::chaqueTexteEnFrancaisCorrect()
{
    const QString racine = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../src");
    int textes = 0;
    QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (!FichierDuCoeur(chemin))
            continue;
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        for (const auto& l : Litteraux(f.readAll())) {
            const QString ou =
                QStringLiteral("%1:%2: \"%3\"").arg(chemin).arg(l.ligne).arg(QString::fromUtf8(l.source));
            // The core's accents are escapes; a raw byte above 127 is a UTF-8 text in disguise.
            for (const char c : l.source)
                QVERIFY2(static_cast<unsigned char>(c) < 0x80, qPrintable(ou));
            const QString vu = VersQ(l.octets);
            // What the window shows has no UTF-8 pair read as two Windows-1252 characters.
            for (qsizetype i = 0; i + 1 < vu.size(); ++i) {
                const bool tete = vu[i] == QChar(0xC3) || vu[i] == QChar(0xC2) || vu[i] == QChar(0xC5) ||
                                  vu[i] == QChar(0xE2);
                QVERIFY2(!(tete && Vers1252(vu.mid(i + 1, 1)).size() == 1 &&
                           (static_cast<unsigned char>(Vers1252(vu.mid(i + 1, 1))[0]) & 0xC0) == 0x80),
                         qPrintable(ou + QStringLiteral(" -> ") + vu));
            }
            // And it goes back to the same bytes: no character the code page lacks.
            QVERIFY2(Vers1252(vu) == l.octets, qPrintable(ou));
            ++textes;
        }
    }
    QVERIFY(textes > 100); // the walk found the core's sources
}

QTEST_MAIN(TestTextesDuCoeur)
#include "core_texts_test.moc"
