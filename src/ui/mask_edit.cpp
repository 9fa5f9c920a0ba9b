#include "ui/mask_edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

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
    if (EstVide())
        setCursorPosition(0);
}

void MaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::MouseFocusReason)
        return;
    if (EstVide())
        setCursorPosition(0);
    else
        selectAll();
}

void MaskEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (EstVide())
        setCursorPosition(0);
}

void MaskEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (EstVide())
        setCursorPosition(0);
}
