#pragma once

#include "charts/series.h"

#include <QDialog>
#include <QSize>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

class Messages;
class QChart;
class QChartView;
class QBarSeries;
class QGraphicsSimpleTextItem;
class QImage;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;

// One named row of figures of a chart: a bar set, or a line.
struct SerieGraphique
{
    QString nom;
    std::vector<double> valeurs;
};

// "Graphique": a report's figures drawn as bars or lines, in the palette's colours, the
// figures of the bar or point under the mouse shown beside it and in the line below. The
// chart can be saved as PNG or SVG and printed.
class TGraphique : public QDialog
{
    Q_OBJECT
public:
    explicit TGraphique(Messages& messages, QWidget* parent = nullptr);

    // Bars side by side per label; label k is written followed by marques[k] when there is one,
    // and the legend tells what each mark means, one line of `notes` each.
    void Barres(const QString& titre, const QStringList& libelles, const std::vector<SerieGraphique>& series,
                const QStringList& marques = {}, const QStringList& notes = {});
    // Spending and income per category, the labels as the core holds them; "Secteurs" shows
    // the spending's shares as a ring instead, and back. `sur` names the period when it holds
    // nothing: "ce mois-ci", "cette année".
    void BarresPostes(const QString& titre, const std::vector<Barre>& barres,
                      const QString& sur = QStringLiteral("ce mois-ci"));
    // The spending's shares as a ring, each slice labelled with its amount and percentage.
    void Secteurs(const QString& titre, const std::vector<Part>& parts);
    // Planned and actual per category, both without sign as the report shows them; spending
    // over its forecast marked " (dépassé)", income under it " (en deçà)".
    void BarresEtat(const QString& titre, const std::vector<::BarreEtat>& barres);
    // The twelve months' spending, income and net.
    void BarresMois(const QString& titre, const std::array<MoisBilan, 12>& mois);
    // One line per account, one point per month.
    void CourbesSoldes(const QString& titre, const SoldesMensuels& soldes);
    // One line per series over the labels.
    void Courbes(const QString& titre, const QStringList& abscisses,
                 const std::vector<SerieGraphique>& series);

    // A period chosen above the chart (the first month, the number of months), drawn again
    // by `trace` at each change; the given period is the one shown at the first call, later
    // calls keep the user's.
    using Trace = std::function<void(int annee, int mois, int nombreMois)>;
    void ChoixPeriode(int annee, int mois, int nombreMois, Trace trace);

    // The user's choices of drawing, as a report keeps them: "SECTEURS" (the ring instead of
    // the bars, where offered), "LOG" (the logarithmic scale, where offered). Applique takes
    // them back once the figures are drawn; words it does not know are left aside.
    std::vector<std::string> Choix() const;
    void Applique(const std::vector<std::string>& choix);

    // The figures of bar or point `index` of series `serie`, as the hover shows them.
    QString Detail(int serie, int index) const;
    // PNG, SVG or PDF by the name's ending (PNG when it has none of them), the PDF on white in
    // the light colours as printed; false, with the message, when the file could not be
    // written.
    bool EnregistreImage(const QString& chemin);
    QChart* Graphe() const { return graphe_; }
    // The chart as it prints: on white, in the light colours, whatever the palette.
    QImage ImagePapier(const QSize& taille);

private:
    void Survole(int serie, int index, bool dedans);
    void Imprime();
    void Enregistre();
    // In the palette's theme, or for paper.
    void Habille(bool papier = false);
    // The amounts written above their bars, in the program's own amount format.
    void PlaceMontants();
    // The value axis of the bars, linear or logarithmic as chosen and offered.
    void AxeBarres();
    // No series, axes, amounts nor notes left: a drawing of another kind follows.
    void Efface();

public:
    // Bars the largest of which is over this many times the median of the others (of those not
    // zero) flatten the rest: the logarithmic scale is offered.
    static constexpr double RapportEcrase = 20;
    // True when the figures are all at or above zero and their largest is over RapportEcrase
    // times their median.
    static bool Ecrase(const std::vector<SerieGraphique>& series);

private:
    Messages& messages_;
    QChartView* vue_;
    QChart* graphe_;
    QLabel* detail_;
    QSpinBox* annee_ = nullptr;
    QSpinBox* mois_ = nullptr;
    QSpinBox* nombre_ = nullptr;
    Trace trace_;
    QStringList libelles_;
    std::vector<SerieGraphique> series_;
    QBarSeries* barres_ = nullptr;
    QPushButton* secteurs_ = nullptr;
    // Shown while the bars qualify; the choice holds from one drawing to the next.
    QPushButton* logarithmique_ = nullptr;
    QString titrePostes_, surPostes_ = QStringLiteral("ce mois-ci");
    std::vector<Barre> barresPostes_;
    // One per bar, null for a bar of zero.
    std::vector<QGraphicsSimpleTextItem*> montants_;
    // What an empty chart says, and its line.
    QString siVide_ = QStringLiteral("Aucune écriture");
    QGraphicsSimpleTextItem* vide_ = nullptr;
    // The legend's notes: series without points or colour.
    std::vector<QLineSeries*> notes_;
};
