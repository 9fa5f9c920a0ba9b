#pragma once

#include "common/date.h"

#include <QDialog>
#include <memory>

class Horloge;

namespace Ui {
class TCalendrier;
}

// "Calendrier": one month as a grid of days under its name and year, paged by month. The
// date is set to today's when the window is created and then kept between openings.
class TCalendrier : public QDialog
{
    Q_OBJECT
public:
    explicit TCalendrier(const Horloge& horloge, QWidget* parent = nullptr);
    ~TCalendrier() override;

    const Date& DateCourante() const { return date_; }

    void moisPrecedentClicked();
    void moisSuivantClicked();
    void fermerClicked();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    // The calendar's date becomes `date`: the grid shows its month with its day selected.
    void ChangeDate(const Date& date);
    void dateChanged();
    void EcritTitre();
    void RemplitGrille();
    void CaseChoisie(int ligne, int colonne);
    void DimensionneGrille();

    std::unique_ptr<Ui::TCalendrier> ui_;
    Date date_;
    bool remplit_ = false;
};
