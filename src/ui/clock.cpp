/*
 * Reads the local date and time through Qt and copies their fields into the program's own date and
 * time types.
 */
#include "ui/clock.h"

#include <QDate>
#include <QDateTime>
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

// One reading gives both halves: two readings around midnight could pair the old day with
// 00:00:00.
Instant HorlogeSysteme::Maintenant() const
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QDate d = maintenant.date();
    const QTime t = maintenant.time();
    return {{d.year(), d.month(), d.day()}, {t.hour(), t.minute(), t.second()}};
}
