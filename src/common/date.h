#pragma once

#include <string>
#include <string_view>

struct Date
{
    int annee = 0;
    int mois = 0; // 1 to 12
    int jour = 0;
};

struct Heure
{
    int heures = 0;
    int minutes = 0;
    int secondes = 0;
};

// The host's clock: today's date and the time of day. Nothing else reads the clock, so that
// tests can set it.
// The date and the time of one reading of the clock.
struct Instant
{
    Date date;
    Heure heure;
};

class Horloge
{
public:
    virtual ~Horloge() = default;
    virtual Date Aujourdhui() const = 0;
    virtual Heure HeureDuJour() const = 0;
    // Both from one reading, so that midnight cannot fall between the time and the date.
    virtual Instant Maintenant() const { return {Aujourdhui(), HeureDuJour()}; }
};

// "dd/mm/yyyy".
std::string TexteDate(const Date& date);
// "hh:mm:ss".
std::string TexteHeure(const Heure& heure);
// The sort key yyyymmdd of a date text (characters 7-10, 4-5 and 1-2); shorter texts give
// what they hold.
std::string CleDate(std::string_view texte);
// Whether a date text is a real calendar date dd/mm/yyyy.
bool DateValide(std::string_view texte);
bool EstBissextile(int annee);
int JoursDuMois(int annee, int mois);
// The month after and the month before: from 12 to 1 of the next year, from 1 to 12 of the
// year before.
void MoisSuivant(int& annee, int& mois);
void MoisPrecedent(int& annee, int& mois);
// The same day a month later or earlier, brought to that month's last day when it is shorter
// (31/01/2000 gives 29/02/2000).
Date MoisSuivant(const Date& date);
Date MoisPrecedent(const Date& date);

// "Janvier" ... "Décembre" for 1 to 12, and the three-letter captions of the month buttons.
const std::string& NomMois(int mois);
const std::string& AbregeMois(int mois);
