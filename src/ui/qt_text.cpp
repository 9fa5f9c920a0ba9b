#include "ui/qt_text.h"

#include "common/cp1252.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <memory>

QString VersQ(std::string_view texte)
{
    QString r;
    r.reserve(static_cast<qsizetype>(texte.size()));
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

namespace {
// A line end or a TAB would split or shift a stored line.
bool Separateur(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t';
}
} // namespace

std::optional<QString> TexteRefuse(const QString& texte)
{
    bool separateur = false;
    qsizetype refuse = -1;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (Separateur(texte[i]))
            separateur = true;
        else if (refuse < 0 && !OctetDe1252(texte[i].unicode()))
            refuse = i;
    }
    if (separateur)
        return QStringLiteral("Les retours à la ligne et les tabulations ne peuvent pas être enregistrés");
    if (refuse < 0)
        return std::nullopt;
    // The first refused character whole, as the user sees it: an emoji (two UTF-16 units), a
    // letter with its combining accent, a flag.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
    graphemes.setPosition(refuse);
    qsizetype debut = graphemes.isAtBoundary() ? refuse : graphemes.toPreviousBoundary();
    if (debut < 0)
        debut = refuse;
    graphemes.setPosition(refuse);
    qsizetype fin = graphemes.toNextBoundary();
    if (fin <= refuse)
        fin = refuse + 1;
    return QStringLiteral("Ce caractère ne peut pas être enregistré : %1").arg(texte.mid(debut, fin - debut));
}

void Refuse1252(QLineEdit* champ, Messages& messages)
{
    auto precedent = std::make_shared<QString>(champ->text());
    QPointer<QLineEdit> garde(champ);
    // The program's own filling of the field is never refused: only the user's edits are.
    QObject::connect(champ, &QLineEdit::textChanged, champ, [garde, precedent](const QString& t) {
        // A refused edit, undone inside its own signal, still reaches here afterwards.
        if (garde && t == garde->text())
            *precedent = t;
    });
    QObject::connect(champ, &QLineEdit::textEdited, champ, [garde, precedent, &messages](const QString& t) {
        const auto refus = TexteRefuse(t);
        if (!refus || !garde)
            return;
        garde->setText(*precedent);
        messages.Informe(*refus);
    });
}

QFont PoliceFixe()
{
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    if (QFontInfo(courier).family() == QStringLiteral("Courier New"))
        return courier;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

namespace {

// The widget's own font, kept the first time, narrowed as far as `texte` needs to fit `largeur`
// pixels (no less than 4 points or pixels).
QFont PoliceQuiTient(QWidget* w, const QString& texte, int largeur)
{
    const char* const cle = "policeAffichage";
    if (!w->property(cle).isValid())
        w->setProperty(cle, w->font());
    QFont police = w->property(cle).value<QFont>();
    for (int essai = 0; essai < 40 && largeur > 0 && QFontMetrics(police).horizontalAdvance(texte) > largeur;
         ++essai) {
        if (police.pixelSize() > 0) {
            if (police.pixelSize() <= 4)
                break;
            police.setPixelSize(police.pixelSize() - 1);
        } else {
            if (police.pointSizeF() <= 4)
                break;
            police.setPointSizeF(police.pointSizeF() - 0.5);
        }
    }
    return police;
}

} // namespace

void AfficheEntier(QLabel* etiquette, const QString& texte)
{
    etiquette->setFont(
        PoliceQuiTient(etiquette, texte, etiquette->contentsRect().width() - 2 * etiquette->margin() - 2));
    etiquette->setText(texte);
}

int LargeurTexte(const QLineEdit* champ)
{
    QStyleOptionFrame option;
    option.initFrom(champ);
    option.lineWidth =
        champ->hasFrame() ? champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, champ) : 0;
    const QRect contenu = champ->style()->subElementRect(QStyle::SE_LineEditContents, &option, champ);
    const QMargins marges = champ->textMargins();
    // QLineEdit keeps two pixels on each side of its text.
    return contenu.width() - marges.left() - marges.right() - 4;
}

void AfficheEntier(QLineEdit* champ, const QString& texte)
{
    champ->setFont(PoliceQuiTient(champ, texte, LargeurTexte(champ)));
    champ->setText(texte);
    champ->setCursorPosition(0);
}
