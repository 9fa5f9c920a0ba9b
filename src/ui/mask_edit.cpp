#include "ui/mask_edit.h"

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("00/00/9999;_"));
    setMaxLength(10);
}

QString MaskEdit::Texte() const
{
    QString t = displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

void MaskEdit::SetTexte(const QString& texte)
{
    QString t = texte.left(10);
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    setText(t);
}
