/*
 * Shows one month as a grid and lets the user change the day by cell, button or key. date_ is the
 * only state that counts: the user's changes go through ChangeDate, which stores the date, then
 * rebuilds the grid and title from it. Rebuilding moves the current cell and so sends the same
 * signal as a click; remplit_ tells the two apart. The event filter handles paging, Escape and
 * Enter before the focused widget sees them.
 */
#include "desk/calendar_window.h"

#include "desk/calendar.h"
#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/qt_text.h"

#include "ui_calendar_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

TCalendrier::TCalendrier(const Horloge& horloge, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TCalendrier>()), date_(horloge.Aujourdhui())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    ui_->boutonMoisPrecedent->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui_->boutonMoisSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ui_->grilleJours->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui_->grilleJours->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The title covers the panel's frame, as drawn on the form.
    ui_->panneauTitre->setAttribute(Qt::WA_LayoutOnEntireRect);
    // Its form's height, or what a larger font needs; only the days' grid may have more.
    for (QWidget* w : ui_->panneauTitre->findChildren<QWidget*>())
        w->ensurePolished();
    ui_->panneauTitre->setFixedHeight(
        std::max(ui_->panneauTitre->minimumHeight(), ui_->panneauTitre->layout()->minimumSize().height()));
    DimensionneGrille();

    // Key presses go to the widget that has the focus, not to the dialog, so each of these needs
    // the filter for the paging keys to work from it.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->grilleJours, ui_->boutonMoisPrecedent,
                                                      ui_->boutonMoisSuivant, ui_->boutonFermer})
        w->installEventFilter(this);

    connect(ui_->boutonMoisPrecedent, &QPushButton::clicked, this, &TCalendrier::moisPrecedentClicked);
    connect(ui_->boutonMoisSuivant, &QPushButton::clicked, this, &TCalendrier::moisSuivantClicked);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &TCalendrier::fermerClicked);
    connect(ui_->grilleJours, &QTableWidget::currentCellChanged, this,
            [this](int ligne, int colonne) { CaseChoisie(ligne, colonne); });
    // The calendar's day stays shown selected, even after a Ctrl+click on it.
    connect(ui_->grilleJours, &QTableWidget::itemSelectionChanged, this, [this] {
        auto* jour = ui_->grilleJours->currentItem();
        // Selecting the item sends this signal again, but the item is then selected and the second
        // call does nothing.
        if (!remplit_ && jour && !jour->isSelected())
            jour->setSelected(true);
    });

    // Called directly because ChangeDate would return at once: date_ already holds today's date.
    RemplitGrille();
    EcritTitre();
}

// Defined here, where Ui::TCalendrier is complete. The header only declares it, and unique_ptr
// cannot delete an incomplete type.
TCalendrier::~TCalendrier() = default;

void TCalendrier::moisPrecedentClicked()
{
    ChangeDate(MoisPrecedent(date_));
}

void TCalendrier::moisSuivantClicked()
{
    ChangeDate(MoisSuivant(date_));
}

void TCalendrier::fermerClicked()
{
    accept();
}

void TCalendrier::ChangeDate(const Date& date)
{
    const bool autreMois = date.annee != date_.annee || date.mois != date_.mois;
    // The same date again changes nothing, so the grid is not rebuilt and the title is not
    // rewritten.
    if (!autreMois && date.jour == date_.jour)
        return;
    // Stored before the redraw, since RemplitGrille and EcritTitre read date_ and take no
    // argument.
    date_ = date;
    RemplitGrille();
    dateChanged();
}

void TCalendrier::dateChanged()
{
    EcritTitre();
}

void TCalendrier::EcritTitre()
{
    // Centred across the panel by its layout, whatever the window's width.
    ui_->titre->setText(VersQ(TitreCalendrier(date_)));
}

void TCalendrier::RemplitGrille()
{
    // Filling the table and setting its current cell can send currentCellChanged. Without this
    // flag CaseChoisie would take that for a choice by the user and change date_ halfway through.
    remplit_ = true;
    auto* grille = ui_->grilleJours;
    const GrilleMois jours = Grille(date_.annee, date_.mois);
    int ligneDuJour = 0;
    int colonneDuJour = 0;
    // The table's own counts index the array, so the form must not have more than six rows or
    // seven columns.
    for (int ligne = 0; ligne < grille->rowCount(); ++ligne)
        for (int colonne = 0; colonne < grille->columnCount(); ++colonne) {
            const int jour = jours[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
            auto* item = new QTableWidgetItem(jour ? QString::number(jour) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            // Cells outside the month can be neither clicked nor reached with the arrows.
            item->setFlags(jour ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
            // The table takes ownership of the item and deletes the one that was in the cell.
            grille->setItem(ligne, colonne, item);
            // Empty cells hold 0 and cannot match, since days start at 1.
            if (jour == date_.jour) {
                ligneDuJour = ligne;
                colonneDuJour = colonne;
            }
        }
    grille->setCurrentCell(ligneDuJour, colonneDuJour);
    remplit_ = false;
}

void TCalendrier::CaseChoisie(int ligne, int colonne)
{
    // Qt passes -1 for row and column when the table has no current cell.
    if (remplit_ || ligne < 0 || colonne < 0)
        return;
    // The day is computed again from date_ rather than read from the cell's text. A 0 marks a cell
    // outside the month and is ignored.
    const int jour =
        Grille(date_.annee, date_.mois)[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
    if (jour)
        ChangeDate({date_.annee, date_.mois, jour});
}

bool TCalendrier::eventFilter(QObject* objet, QEvent* evenement)
{
    // The first action goes to the next month, the second to the previous one. Returning true ends
    // the event here, so the grid does not also act on the key.
    if (TouchePage(
            evenement, [this] { moisSuivantClicked(); }, [this] { moisPrecedentClicked(); }))
        return true;
    if (evenement->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evenement)->key()) {
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On the grid, Enter would press a button of the dialog.
            if (objet == ui_->grilleJours)
                return true;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void TCalendrier::showEvent(QShowEvent* evenement)
{
    // Each opening writes the title.
    EcritTitre();
    QDialog::showEvent(evenement);
}

// Takes the larger of the form's minimum and the measured need, separately for width and height.
// With a widest heading of 30 pixels, an average character of 7, seven columns and a frame of 1,
// the need is (30 + 14) * 7 + 2 = 310 wide.
void TCalendrier::DimensionneGrille()
{
    // The form's size, or what a larger font needs: a day's row and its widest heading.
    auto* grille = ui_->grilleJours;
    grille->ensurePolished();
    const QFontMetrics fm(grille->font());
    int entete = 0;
    for (int c = 0; c < grille->columnCount(); ++c)
        entete = std::max(entete, fm.horizontalAdvance(grille->horizontalHeaderItem(c)->text()));
    const QSize besoin((entete + fm.averageCharWidth() * 2) * grille->columnCount() +
                           2 * grille->frameWidth(),
                       grille->horizontalHeader()->sizeHint().height() +
                           (fm.height() + 4) * grille->rowCount() + 2 * grille->frameWidth());
    grille->setFixedSize(grille->minimumSize().expandedTo(besoin));
}
