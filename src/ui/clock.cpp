#include "ui/clock.h"

#include <QDate>
#include <QTime>

Date HorlogeSysteme::Aujourdhui() const
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

Heure HorlogeSysteme::HeureDuJour() const
{
    const QTime t = QTime::currentTime();
    return {t.hour(), t.minute(), t.second()};
}
