#pragma once

#include "export/table_export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class Horloge;
class Messages;
class QAbstractItemView;
class QFontMetricsF;
class QBoxLayout;
class QDialog;
class QPagedPaintDevice;
class QPrinter;
class QToolButton;
class QWidget;

// Where a file is to be saved, as the user chose it; empty when cancelled. Tests replace it.
using ChoixFichier = std::function<QString(QWidget* parent, const QString& legende, const QString& filtre)>;
void RemplaceChoixFichier(ChoixFichier choix);
// `nomPropose`: the name the chooser offers first.
QString ChoisitFichier(QWidget* parent, const QString& legende, const QString& filtre,
                       const QString& nomPropose = {});
// The name the last chooser offered.
QString NomPropose();

// The table a grid shows, its texts as shown: the header row (the model's, or `entetes` for a
// grid whose titles stand in a header of their own), then every row that has a text.
TableauExport TableauDeGrille(const QAbstractItemView* grille, const QString& titre, const QString& periode,
                              const QStringList& entetes = {});

// How a table stands on a page `largeur` wide: each column's width, measured over every row in
// one pass, a figure or a short text always whole. When the page is too narrow, the widest
// text column (`souple`, else the column count) gives way: a cell of it that no longer holds on
// one line takes two (`lignes`, one count per row, empty when every row takes one), cut after
// the second.
struct MiseEnPageTableau
{
    std::vector<double> largeurs;
    std::size_t souple = 0;
    std::vector<std::uint8_t> lignes;
};
MiseEnPageTableau MiseEnPage(const TableauExport& tableau,
                             const std::vector<std::vector<std::string>>& totaux, const QFontMetricsF& police,
                             const QFontMetricsF& gras, double largeur, double marge);

// Draws the table on pages: on each one the title, the period, the date of printing and
// "Page n / N"; after the last row, the table's total rows, or else the sums of its figure
// columns. Returns the page count.
// `suite`, when given, is told each page drawn (its number and the page count) and answers
// whether to go on; a table stopped there returns 0.
using SuiteDessin = std::function<bool(int page, int pages)>;
int DessineTableau(QPagedPaintDevice& pages, const TableauExport& tableau, const QString& datePrinted,
                   const SuiteDessin& suite = {});

// The commands that take a table away: print (with its dialog), print preview, save as PDF,
// export as CSV, copy as tab-separated text. Each is an action of the window, with its key,
// and an item of the menu of one "Imprimer" button. A print or a PDF that takes more than a
// second shows its progress, with "Annuler", which stops it and leaves no file.
class CommandesTableau : public QObject
{
    Q_OBJECT
public:
    using Source = std::function<TableauExport()>;
    CommandesTableau(QWidget* fenetre, Source source, const Horloge& horloge, Messages& messages);

    QToolButton* Bouton() const { return bouton_; }
    void Imprime();
    void Apercu();
    // Through the file chooser; false when cancelled or when the file could not be written
    // (the message shown).
    bool EnregistrePdf();
    bool EnregistreCsv();
    void Copie();
    // Direct forms, for the chooser's answer.
    bool EcritPdf(const QString& chemin);
    bool EcritCsv(const QString& chemin);
    // The progress of the drawing, in place of the progress box (tests); false stops it.
    void SuitDessin(SuiteDessin suite) { suite_ = std::move(suite); }

private:
    QString DateDuJour() const;
    bool EcritPdf(const QString& chemin, const TableauExport& tableau);
    bool EcritCsv(const QString& chemin, const TableauExport& tableau);
    // The table's file name, or else its title's, with the extension.
    QString NomDe(const TableauExport& tableau, const QString& extension) const;
    // The progress box's answer, or the one given.
    bool Dessine(QPagedPaintDevice& pages, const TableauExport& tableau);

    QWidget* fenetre_;
    Source source_;
    const Horloge& horloge_;
    Messages& messages_;
    QToolButton* bouton_;
    SuiteDessin suite_;
    // The last drawing was stopped by the user.
    bool annule_ = false;
};

// A report's row of buttons under its grid: "&Graphique", which runs `graphique`, the commands'
// "Imprimer" and "Fermer", which rejects `fenetre`.
QBoxLayout* BoutonsRapport(QDialog* fenetre, CommandesTableau* commandes,
                           const std::function<void()>& graphique);

// The commands added to a window in one line: the table read from `grille`, titled with the
// window's caption and `periode`'s text, its files named after both; the button put at the end
// of `barre`.
CommandesTableau* AjouteCommandesTableau(QWidget* fenetre, QAbstractItemView* grille, QBoxLayout* barre,
                                         const Horloge& horloge, Messages& messages,
                                         std::function<QString()> periode = {}, QStringList entetes = {});
