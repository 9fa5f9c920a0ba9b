#pragma once

#include "reports/period.h"

#include <QWidget>
#include <array>
#include <memory>

class QPushButton;
namespace Ui {
class TNavigation;
}

// The paging of the month and year reports: the previous and next tool buttons
// (`boutonPrecedent` "Mois précédent", `boutonSuivant` "Mois suivant"), optionally the twelve
// month buttons (`boutonMois1` … `boutonMois12`, "Jan" … "Déc"), and the Page Up (previous) and
// Page Down (next) keys. Every change emits periodeChangee(); the window then recomputes.
//
// Use: place it in the window's title panel (in a form, as a promoted QWidget with the header
// "reports/navigation_window.h"), then in the window's constructor call SetPas, SetPeriode
// (today's month), AjouteBoutonsMois if the window has them, and last FiltreTouches(this).
class TNavigation : public QWidget
{
    Q_OBJECT
public:
    // What the buttons and the Page keys step by. With years, the hints still read
    // "Mois précédent" and "Mois suivant".
    enum class Pas { Mois, Annee };

    explicit TNavigation(QWidget* parent = nullptr);
    ~TNavigation() override;

    void SetPas(Pas pas) { pas_ = pas; }
    const Periode& Courante() const { return periode_; }
    // Without emitting periodeChangee().
    void SetPeriode(const Periode& periode) { periode_ = periode; }

    // Puts the twelve month buttons, top to bottom, into `panneau` (the window's `panneauMois`);
    // each chooses its month of the year shown. They take the focus when clicked but are not
    // tab stops, and Enter never presses them. Call it once.
    void AjouteBoutonsMois(QWidget* panneau);

    // Page Down and Page Up page wherever the focus is in `racine`: the widget itself and
    // every widget in it when this is called. The keys are consumed, so that the focused
    // control (a grid, a button) does not act on them.
    void FiltreTouches(QWidget* racine);

    // The same as the buttons.
    void Suivant();
    void Precedent();
    void ChoisitMois(int mois);

signals:
    void periodeChangee();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::unique_ptr<Ui::TNavigation> ui_;
    Pas pas_ = Pas::Mois;
    Periode periode_{2000, 1};
    std::array<QPushButton*, 12> boutonsMois_{};
};
