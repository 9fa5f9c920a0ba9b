/*
 * Writes, checks and orders dates held as day/month/year text, and steps through the calendar by
 * month. The steps on a year and month pair carry over the year end; those on a whole date use
 * them, then fit the day to the month reached. Names are returned by reference to static strings,
 * so they stay valid after the call.
 */
#include "common/date.h"

#include <array>
#include <cstdio>

std::string TexteDate(const Date& date)
{
    char tampon[16];
    // The remainders bound each field's width, so the text fits the buffer. Non-negative values
    // give exactly ten characters; a year of 12024 would show as 2024.
    std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d", date.jour % 100, date.mois % 100,
                  date.annee % 10000);
    return tampon;
}

std::string TexteHeure(const Heure& heure)
{
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%02d:%02d:%02d", heure.heures % 100, heure.minutes % 100,
                  heure.secondes % 100);
    return tampon;
}

std::string CleDate(std::string_view texte)
{
    // The start is tested first because substr throws when it lies beyond the end. A short text
    // therefore gives a shorter key: "05/03" becomes "0305".
    auto part = [&](std::size_t debut, std::size_t n) {
        return debut < texte.size() ? texte.substr(debut, n) : std::string_view{};
    };
    // Year, month, day order makes comparing keys as text the same as comparing dates:
    // "05/03/2024" gives "20240305".
    std::string cle(part(6, 4));
    cle += part(3, 2);
    cle += part(0, 2);
    return cle;
}

bool EstBissextile(int annee)
{
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
}

int JoursDuMois(int annee, int mois)
{
    static constexpr int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero for an impossible month also keeps the table index within 0 to 11.
    if (mois < 1 || mois > 12)
        return 0;
    return mois == 2 && EstBissextile(annee) ? 29 : jours[mois - 1];
}

bool DateValide(std::string_view t)
{
    // The length comes first, since the fixed positions read below rely on it.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/')
        return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    auto nombre = [&](std::size_t debut, std::size_t n) {
        int v = 0;
        for (std::size_t i = debut; i < debut + n; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    const int jour = nombre(0, 2), mois = nombre(3, 2), annee = nombre(6, 4);
    // Year 0000 is refused, and the day is held to the month's real length: 29/02/2024 passes,
    // 29/02/2023 does not.
    return annee >= 1 && mois >= 1 && mois <= 12 && jour >= 1 && jour <= JoursDuMois(annee, mois);
}

namespace {
const std::string& Choix(const std::array<std::string, 12>& noms, int mois)
{
    // Static because a reference to it is returned for a month outside 1 to 12.
    static const std::string vide;
    return mois >= 1 && mois <= 12 ? noms[static_cast<std::size_t>(mois - 1)] : vide;
}
} // namespace

const std::string& NomMois(int mois)
{
    // The names are Windows-1252 bytes. The last one is split in two literals because "c" is a
    // hexadecimal digit and would otherwise be read as part of the \xE9 escape.
    static const std::array<std::string, 12> noms = {"Janvier",
                                                     "F\xE9vrier",
                                                     "Mars",
                                                     "Avril",
                                                     "Mai",
                                                     "Juin",
                                                     "Juillet",
                                                     "Ao\xFBt",
                                                     "Septembre",
                                                     "Octobre",
                                                     "Novembre",
                                                     "D\xE9"
                                                     "cembre"};
    return Choix(noms, mois);
}

const std::string& AbregeMois(int mois)
{
    // Each abbreviation is three bytes long. June and July are not plain cuts of their names,
    // which would both give "Jui".
    static const std::array<std::string, 12> noms = {"Jan",
                                                     "F\xE9v",
                                                     "Mar",
                                                     "Avr",
                                                     "Mai",
                                                     "Jun",
                                                     "Jul",
                                                     "Ao\xFB",
                                                     "Sep",
                                                     "Oct",
                                                     "Nov",
                                                     "D\xE9"
                                                     "c"};
    return Choix(noms, mois);
}

void MoisSuivant(int& annee, int& mois)
{
    // Carries one year at most, so the month must come in within 1 to 12.
    if (++mois > 12) {
        mois = 1;
        ++annee;
    }
}

void MoisPrecedent(int& annee, int& mois)
{
    if (--mois < 1) {
        mois = 12;
        --annee;
    }
}

namespace {

Date MemeJour(int annee, int mois, int jour)
{
    // The day is lowered to the month's last one when needed: 31 January 2023 moves to 28
    // February.
    const int dernier = JoursDuMois(annee, mois);
    return {annee, mois, jour < dernier ? jour : dernier};
}

} // namespace

Date MoisSuivant(const Date& date)
{
    int annee = date.annee, mois = date.mois;
    // Steps local copies, leaving the given date unchanged. A lowered day is not remembered: 31
    // January, forward to 28 February and back, ends on 28 January.
    MoisSuivant(annee, mois);
    return MemeJour(annee, mois, date.jour);
}

Date MoisPrecedent(const Date& date)
{
    int annee = date.annee, mois = date.mois;
    // The year is settled before the day is fitted, so that February gets the right length: 31
    // March 2024 goes back to 29 February.
    MoisPrecedent(annee, mois);
    return MemeJour(annee, mois, date.jour);
}
