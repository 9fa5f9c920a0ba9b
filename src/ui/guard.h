#pragma once

#include "ui/messages.h"
#include "ui/qt_text.h"

#include <exception>

// Runs an operation from an event handler; its error is shown in the error box instead of
// crossing Qt's event loop. Returns whether it completed.
template <class F> bool Garde(Messages& messages, F&& operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception& e) {
        messages.Erreur(VersQ(e.what()));
        return false;
    }
}
