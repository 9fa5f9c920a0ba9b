#pragma once

#include "common/date.h"

#include <optional>
#include <string>
#include <string_view>

// The figures of the clock that the arrows step.
enum class Figure { Heure, Minute, Jour, Mois, Annee };

// The text with one figure stepped by `pas` (+1 or -1), held within its bounds: hour 0 to 24 and
// minute 0 to 59 in the time text (characters 1-2 and 4-5), day 0 to 31 and month 0 to 12 in the
// date text (1-2 and 4-5), year 1900 to 2099 from character 7 on (a two-digit year counts from
// 1900 and is written back on four). Characters that are not a whole number, or missing from a
// short text, throw the conversion error.
std::string PasFigure(std::string_view texte, Figure figure, int pas);

// The clock window's figures and its once-a-second refresh; only the screen changes, never the
// host's clock.
class Cadran
{
public:
    explicit Cadran(const Horloge& horloge) : horloge_(horloge) {}

    // Both texts from the clock service: "hh:mm:ss" and "dd/mm/yyyy".
    void Rafraichit();
    void Choisit(Figure figure) { choix_ = figure; }
    std::optional<Figure> Choix() const { return choix_; }
    // The chosen figure one up or down; nothing when none is chosen. A failed step throws and
    // leaves the text as it was.
    void Monte() { Pas(1); }
    void Descend() { Pas(-1); }
    // "Set": the refresh off, to step the figures; or on again, refreshing at once.
    void Regle();
    bool Rafraichissement() const { return rafraichissement_; }

    const std::string& TexteHeure() const { return heure_; }
    const std::string& TexteDate() const { return date_; }

private:
    void Pas(int pas);

    const Horloge& horloge_;
    std::string heure_;
    std::string date_;
    std::optional<Figure> choix_;
    bool rafraichissement_ = true;
};
