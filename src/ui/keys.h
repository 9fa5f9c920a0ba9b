#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <optional>

// Page Down runs `suivant` and Page Up `precedent`; either key is then consumed (true), so that
// the focused control never acts on a key that changed the page.
template <class Suivant, class Precedent>
bool TouchePage(const QEvent* e, Suivant&& suivant, Precedent&& precedent)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int touche = static_cast<const QKeyEvent*>(e)->key();
    if (touche == Qt::Key_PageDown)
        suivant();
    else if (touche == Qt::Key_PageUp)
        precedent();
    else
        return false;
    return true;
}

// The printable ASCII character a key press types, with no Ctrl, Alt or Meta held; nothing for
// any other key (space, Enter, Esc, a shortcut), which the dialog keeps.
inline std::optional<char> FrappeAscii(const QKeyEvent* e)
{
    const QString texte = e->text();
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || texte.size() != 1 ||
        texte[0].unicode() <= 32 || texte[0].unicode() >= 127)
        return std::nullopt;
    return static_cast<char>(texte[0].unicode());
}
