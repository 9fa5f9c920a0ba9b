/*
 * Turns text between the one-byte Windows-1252 strings of the data and Qt's UTF-16 strings, one
 * character for one byte, and keeps a line edit to characters that have such a byte. The two ways
 * back differ on a character without one: Essaie1252 gives nothing at all, Vers1252 writes '?' and
 * goes on. The list forms call the single ones, so they follow the same rule.
 */
#include "ui/text.h"

#include "common/cp1252.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <memory>

QString VersQ(const std::string& texte)
{
    QString r;
    r.reserve(static_cast<qsizetype>(texte.size()));
    // The cast keeps a byte from 0x80 up positive where char is signed: 0xE9 is looked up as 233,
    // not -23.
    for (char c : texte)
        r.append(QChar(static_cast<char16_t>(UnicodeDe1252(static_cast<unsigned char>(c)))));
    return r;
}

std::optional<std::string> Essaie1252(const QString& texte)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(texte.size()));
    for (QChar c : texte) {
        const auto octet = OctetDe1252(c.unicode());
        if (!octet)
            return std::nullopt;
        r += *octet;
    }
    return r;
}

std::string Vers1252(const QString& texte)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(texte.size()));
    for (QChar c : texte)
        r += OctetDe1252(c.unicode()).value_or('?');
    return r;
}

QStringList VersQ(const std::vector<std::string>& textes)
{
    QStringList r;
    r.reserve(static_cast<qsizetype>(textes.size()));
    for (const auto& t : textes)
        r.append(VersQ(t));
    return r;
}

std::vector<std::string> Vers1252(const QStringList& textes)
{
    std::vector<std::string> r;
    r.reserve(static_cast<std::size_t>(textes.size()));
    for (const auto& t : textes)
        r.push_back(Vers1252(t));
    return r;
}

void Refuse1252(QLineEdit* champ, Messages& messages)
{
    // The last accepted text, shared with the lambda so that it outlives this call.
    auto precedent = std::make_shared<QString>(champ->text());
    QPointer<QLineEdit> garde(champ);
    QObject::connect(champ, &QLineEdit::textChanged, champ, [garde, precedent, &messages](const QString& t) {
        if (Essaie1252(t)) {
            *precedent = t;
            return;
        }
        QString refuses;
        for (QChar c : t)
            if (!OctetDe1252(c.unicode()) && !refuses.contains(c))
                refuses.append(c);
        // setText emits textChanged again: the nested call accepts the old text and returns before
        // the message shows.
        garde->setText(*precedent);
        messages.Informe(QStringLiteral("Ce caractère ne peut pas être enregistré : %1").arg(refuses));
    });
}

QFont PoliceFixe()
{
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    // QFont takes an absent family without complaint; QFontInfo tells which one was really
    // matched.
    if (QFontInfo(courier).family() == QStringLiteral("Courier New"))
        return courier;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}
