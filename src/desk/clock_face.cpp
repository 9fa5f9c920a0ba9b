/*
 * Keeps the time and date as texts and lets one figure in them be stepped in place. Rafraichit
 * fills both texts from the clock, and Pas passes the one holding the chosen figure to PasFigure.
 * Regle switches refreshing off and on; switching it on reloads both texts, so stepped values are
 * lost.
 */
#include "desk/clock_face.h"

#include "common/amount.h"
#include "common/errors.h"

#include <algorithm>

namespace {

// Where a figure starts in its text, and the limits, both included, that a step cannot pass.
struct Place
{
    std::size_t debut;
    long long min;
    long long max;
};

Place PlaceDe(Figure figure)
{
    switch (figure) {
    case Figure::Heure:
        return {0, 0, 24};
    case Figure::Minute:
        return {3, 0, 59};
    case Figure::Jour:
        return {0, 0, 31};
    case Figure::Mois:
        return {3, 0, 12};
    case Figure::Annee:
        break;
    }
    return {6, 1900, 2099};
}

// The characters at `debut`, as many as the text holds of `longueur`.
std::string_view Extrait(std::string_view texte, std::size_t debut, std::size_t longueur)
{
    return debut < texte.size() ? texte.substr(debut, longueur) : std::string_view();
}

} // namespace

std::string PasFigure(std::string_view texte, Figure figure, int pas)
{
    const Place place = PlaceDe(figure);
    const bool annee = figure == Figure::Annee;
    const std::string_view chiffres = Extrait(texte, place.debut, annee ? 4 : 2);
    // Only figures that are there: a short text must not lend a following character.
    if (chiffres.size() < (annee ? 1u : 2u))
        throw ErreurConversion::Entier(std::string(chiffres));
    long long valeur = LitEntier(chiffres);
    // A year below 100 counts from 1900: "98" stepped by 1 becomes 1999.
    if (annee && valeur < 100)
        valeur += 1900;
    // Steps stop at the limits and do not wrap: minute 59 plus 1 stays 59, and the hour is
    // untouched.
    valeur = std::clamp(valeur + pas, place.min, place.max);
    std::string resultat(texte);
    if (annee) {
        // Replaces all to the end, so a two-digit year can grow to four.
        resultat.replace(place.debut, std::string::npos, std::to_string(valeur));
    } else {
        const char figures[] = {static_cast<char>('0' + valeur / 10), static_cast<char>('0' + valeur % 10)};
        resultat.replace(place.debut, 2, figures, 2);
    }
    return resultat;
}

void Cadran::Rafraichit()
{
    const Instant maintenant = horloge_.Maintenant();
    heure_ = ::TexteHeure(maintenant.heure);
    date_ = ::TexteDate(maintenant.date);
}

void Cadran::Pas(int pas)
{
    if (!choix_)
        return;
    const bool temps = *choix_ == Figure::Heure || *choix_ == Figure::Minute;
    std::string& texte = temps ? heure_ : date_;
    // PasFigure builds a separate string, so if it throws the old text stays.
    texte = PasFigure(texte, *choix_, pas);
}

void Cadran::Regle()
{
    rafraichissement_ = !rafraichissement_;
    if (rafraichissement_)
        Rafraichit();
}
