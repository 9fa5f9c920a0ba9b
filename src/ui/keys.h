#pragma once

#include <QEvent>
#include <QKeyEvent>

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
