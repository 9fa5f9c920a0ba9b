#include "desk/clock_face.h"

#include "common/errors.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class HorlogeReglee : public Horloge
{
public:
    Date Aujourdhui() const override { return date; }
    Heure HeureDuJour() const override { return heure; }
    Date date{1998, 10, 20};
    Heure heure{18, 23, 5};
};

} // namespace

TEST(Cadran, PasDesFigures)
{
    const struct
    {
        const char* texte;
        Figure figure;
        int pas;
        const char* resultat;
    } cas[] = {
        {"23:59:00", Figure::Heure, 1, "24:59:00"},     {"24:59:00", Figure::Heure, 1, "24:59:00"},
        {"09:05:00", Figure::Heure, 1, "10:05:00"},     {"10:05:00", Figure::Heure, -1, "09:05:00"},
        {"00:00:00", Figure::Minute, -1, "00:00:00"},   {"10:59:00", Figure::Minute, 1, "10:59:00"},
        {"10:09:00", Figure::Minute, 1, "10:10:00"},    {"01/05/1998", Figure::Jour, -1, "00/05/1998"},
        {"00/05/1998", Figure::Jour, -1, "00/05/1998"}, {"31/05/1998", Figure::Jour, 1, "31/05/1998"},
        {"30/02/1998", Figure::Jour, 1, "31/02/1998"},  {"15/12/1998", Figure::Mois, 1, "15/12/1998"},
        {"15/00/1998", Figure::Mois, -1, "15/00/1998"}, {"15/09/1998", Figure::Mois, 1, "15/10/1998"},
        {"01/01/2099", Figure::Annee, 1, "01/01/2099"}, {"01/01/1900", Figure::Annee, -1, "01/01/1900"},
        {"31/12/1999", Figure::Annee, 1, "31/12/2000"}, {"20/10/98", Figure::Annee, -1, "20/10/1997"},
        {"20/10/98", Figure::Annee, 1, "20/10/1999"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.texte) + " " + std::to_string(static_cast<int>(c.figure)));
        EXPECT_EQ(PasFigure(c.texte, c.figure, c.pas), c.resultat);
    }
}

TEST(Cadran, FigureQuiNEstPasUnNombre)
{
    const struct
    {
        const char* texte;
        Figure figure;
        const char* message;
    } cas[] = {
        {"5:23:05", Figure::Heure, "'5:' n'est pas une valeur enti\xE8re correcte"},
        {"12:3", Figure::Minute, "'3' n'est pas une valeur enti\xE8re correcte"},
        {"12", Figure::Minute, "'' n'est pas une valeur enti\xE8re correcte"},
        {"", Figure::Heure, "'' n'est pas une valeur enti\xE8re correcte"},
        {"ab/01/1998", Figure::Jour, "'ab' n'est pas une valeur enti\xE8re correcte"},
        {"01/01/", Figure::Annee, "'' n'est pas une valeur enti\xE8re correcte"},
        {"01/01/19x8", Figure::Annee, "'19x8' n'est pas une valeur enti\xE8re correcte"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        try {
            PasFigure(c.texte, c.figure, 1);
            ADD_FAILURE() << "no error";
        } catch (const ErreurConversion& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Cadran, ReglageEtRafraichissement)
{
    HorlogeReglee horloge;
    Cadran cadran(horloge);
    EXPECT_TRUE(cadran.Rafraichissement());
    cadran.Rafraichit();
    EXPECT_EQ(cadran.TexteHeure(), "18:23:05");
    EXPECT_EQ(cadran.TexteDate(), "20/10/1998");

    // No figure chosen: the arrows do nothing.
    cadran.Monte();
    EXPECT_EQ(cadran.TexteHeure(), "18:23:05");

    // "Set" stops the refresh to step the figures, then starts it again with the real time.
    cadran.Regle();
    EXPECT_FALSE(cadran.Rafraichissement());
    cadran.Choisit(Figure::Heure);
    cadran.Monte();
    cadran.Choisit(Figure::Mois);
    cadran.Descend();
    EXPECT_EQ(cadran.TexteHeure(), "19:23:05");
    EXPECT_EQ(cadran.TexteDate(), "20/09/1998");
    horloge.heure = {18, 24, 0};
    cadran.Regle();
    EXPECT_TRUE(cadran.Rafraichissement());
    EXPECT_EQ(cadran.TexteHeure(), "18:24:00");
    EXPECT_EQ(cadran.TexteDate(), "20/10/1998");
}

namespace {
// A clock on which midnight passes between any two readings: only one reading gives a time
// and a date of the same instant.
class HorlogeAMinuit : public Horloge
{
public:
    Date Aujourdhui() const override { return ++lectures_ == 1 ? Date{1998, 12, 31} : Date{1999, 1, 1}; }
    Heure HeureDuJour() const override { return ++lectures_ == 1 ? Heure{23, 59, 59} : Heure{0, 0, 0}; }
    Instant Maintenant() const override
    {
        ++lectures_;
        return {{1998, 12, 31}, {23, 59, 59}};
    }
    mutable int lectures_ = 0;
};
} // namespace

TEST(Cadran, UneLectureDeLHorloge)
{
    HorlogeAMinuit horloge;
    Cadran cadran(horloge);
    cadran.Rafraichit();
    EXPECT_EQ(cadran.TexteHeure() + " " + cadran.TexteDate(), "23:59:59 31/12/1998");
    EXPECT_EQ(horloge.lectures_, 1);
}
