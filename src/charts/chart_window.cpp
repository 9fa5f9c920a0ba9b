/*
 * Draws figures as bars, curves or a ring in a dialog, tells the amount under the mouse and sends
 * the chart to an image, a PDF or a printer. The functions that take ledger data turn it into
 * labels and series, then hand them to Barres or Courbes; Secteurs draws its ring itself. These
 * keep the labels and series in libelles_ and series_, which the hover text, the bar axis and the
 * amount labels read later. Each drawing ends with Habille, since setting a chart theme overwrites
 * colours given before it, and Habille ends by placing the texts. The text for an empty bar chart,
 * siVide_, has to be set before Barres runs.
 */
#include "charts/chart_window.h"

#include "common/amount.h"
#include "common/errors.h"
#include "ui/dialog.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QString Montant(double v)
{
    return VersQ(FormatMontant(v));
}

// A scale that holds every figure and zero, with round ends.
void Echelle(QValueAxis* axe, const std::vector<SerieGraphique>& series)
{
    // Both ends start at zero, so zero stays on the scale: 80 and 120 give 0 to 120, -30 and 50
    // give -30 to 50, before the rounding of the ends.
    double bas = 0, haut = 0;
    for (const auto& s : series)
        for (const double v : s.valeurs) {
            bas = std::min(bas, v);
            haut = std::max(haut, v);
        }
    // Figures that are all zero would give a scale without height; it becomes 0 to 1.
    if (bas == haut)
        haut = bas + 1;
    axe->setRange(bas, haut);
    axe->applyNiceNumbers();
    axe->setLabelFormat(QStringLiteral("%.0f"));
}

} // namespace

// Builds the widgets that stay for the dialog's life; the chart has no series until one of the
// drawing functions is called.
TGraphique::TGraphique(Messages& messages, QWidget* parent) : QDialog(parent), messages_(messages)
{
    setObjectName(QStringLiteral("TGraphique"));
    setWindowTitle(QStringLiteral("Graphique"));
    TailleAuPlus(this, QSize(900, 560));
    auto* colonne = new QVBoxLayout(this);
    graphe_ = new QChart;
    graphe_->setLocalizeNumbers(true);
    // The program's amounts have a decimal comma and no thousands separator.
    QLocale francais(QLocale::French, QLocale::France);
    francais.setNumberOptions(QLocale::OmitGroupSeparator);
    graphe_->setLocale(francais);
    // The amount labels and the empty-chart text are free items laid over the chart, which does
    // not move them itself, so they are placed again whenever the plot area changes.
    connect(graphe_, &QChart::plotAreaChanged, this, [this] { PlaceMontants(); });
    vue_ = new QChartView(graphe_, this);
    vue_->setObjectName(QStringLiteral("vueGraphique"));
    vue_->setRenderHint(QPainter::Antialiasing);
    colonne->addWidget(vue_, 1);
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("detail"));
    colonne->addWidget(detail_);

    auto* boutons = new QHBoxLayout;
    auto* enregistrer = new QPushButton(QStringLiteral("&Enregistrer l'image... (Ctrl+S)"), this);
    enregistrer->setObjectName(QStringLiteral("boutonEnregistrer"));
    enregistrer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    auto* imprimer = new QPushButton(QStringLiteral("&Imprimer... (Ctrl+P)"), this);
    imprimer->setObjectName(QStringLiteral("boutonImprimer"));
    imprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("boutonFermer"));
    secteurs_ = new QPushButton(QStringLiteral("&Secteurs (Ctrl+R)"), this);
    secteurs_->setObjectName(QStringLiteral("boutonSecteurs"));
    secteurs_->setCheckable(true);
    secteurs_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Hidden until BarresPostes offers it. The rest of the class tests isHidden() rather than
    // isVisible(), because a button of a dialog not yet shown is not visible even when it is
    // offered.
    secteurs_->setVisible(false);
    logarithmique_ = new QPushButton(QStringLiteral("Échelle &logarithmique (Ctrl+L)"), this);
    logarithmique_->setObjectName(QStringLiteral("boutonLogarithmique"));
    logarithmique_->setCheckable(true);
    logarithmique_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    logarithmique_->setToolTip(QStringLiteral(
        "Les plus grandes barres écrasent les autres : une échelle logarithmique les montre toutes."));
    logarithmique_->setVisible(false);
    boutons->addWidget(secteurs_);
    boutons->addWidget(logarithmique_);
    boutons->addStretch(1);
    boutons->addWidget(enregistrer);
    boutons->addWidget(imprimer);
    boutons->addWidget(fermer);
    colonne->addLayout(boutons);
    connect(enregistrer, &QPushButton::clicked, this, &TGraphique::Enregistre);
    connect(imprimer, &QPushButton::clicked, this, &TGraphique::Imprime);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    // Reacts to setChecked as well as to a click. Going back to bars passes BarresPostes the
    // members it stores into, so its assignments there are self-assignments, which leave the
    // values as they are.
    connect(secteurs_, &QPushButton::toggled, this, [this](bool enSecteurs) {
        if (enSecteurs)
            Secteurs(titrePostes_, PartsDepenses(barresPostes_));
        else
            BarresPostes(titrePostes_, barresPostes_, surPostes_);
    });
    // The series stay and just the scale is rebuilt, then coloured by Habille as it is new. With
    // curves or a ring barres_ is null and there is nothing to redo.
    connect(logarithmique_, &QPushButton::toggled, this, [this] {
        if (barres_) {
            AxeBarres();
            Habille();
        }
    });
}

// Tells whether the largest figure is more than RapportEcrase times the median, which is when the
// logarithmic scale is offered. A single negative figure rules it out, as a logarithm has no place
// for it.
bool TGraphique::Ecrase(const std::vector<SerieGraphique>& series)
{
    std::vector<double> v;
    for (const auto& s : series)
        for (const double x : s.valeurs) {
            if (x < 0)
                return false;
            // Figures that round to zero cents draw no bar, so they are kept from pulling the
            // median down.
            if (std::round(x * 100) != 0)
                v.push_back(x);
        }
    if (v.size() < 2)
        return false;
    const auto milieu = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    // Puts the upper middle figure in its place with none larger before it, so for an even count
    // the lower middle is the maximum of the first half. With 10, 20, 30 and 4000, milieu holds
    // 30, the lower middle is 20 and the median is 25.
    std::nth_element(v.begin(), milieu, v.end());
    double mediane = *milieu;
    if (v.size() % 2 == 0)
        mediane = (mediane + *std::max_element(v.begin(), milieu)) / 2;
    return *std::max_element(v.begin(), v.end()) > RapportEcrase * mediane;
}

// Replaces the vertical axis and sets the bar heights again from series_. The bars must already be
// in the chart, and barres_ and series_ must describe the same figures.
void TGraphique::AxeBarres()
{
    // removeAxis gives the axis back to the caller, hence the delete. The loop runs over a
    // returned list, so removing axes does not disturb it.
    for (QAbstractAxis* axe : graphe_->axes(Qt::Vertical)) {
        graphe_->removeAxis(axe);
        delete axe;
    }
    // The button can stay checked while hidden, from an earlier chart or from Applique. The check
    // then has no effect on this chart but is kept for the next one that offers the scale.
    const bool log = !logarithmique_->isHidden() && logarithmique_->isChecked();
    QAbstractAxis* y = nullptr;
    double plancher = 0;
    if (log) {
        // Whole powers of ten around the figures, from 1 up: no amount label reads "0,1".
        double bas = 0, haut = 1;
        // Looks for the smallest and largest figures of at least half a cent; zeros and negatives
        // have no logarithm and are passed over.
        for (const auto& s : series_)
            for (const double v : s.valeurs)
                if (v >= 0.005) {
                    bas = bas == 0 ? v : std::min(bas, v);
                    haut = std::max(haut, v);
                }
        // For figures from 35 to 4200 the floor is 10, the power of ten under 35, and the top is
        // 10000, the one above 4200 * 1.05 = 4410.
        plancher = std::max(1.0, std::pow(10.0, std::floor(std::log10(std::max(bas, 1.0)))));
        auto* axe = new QLogValueAxis;
        axe->setBase(10);
        // The 5 % margin also keeps the top above the floor: if the one figure is 1000, the floor
        // is 1000 and 1050 takes the top to 10000. Without it both ends would be 1000.
        axe->setRange(plancher, std::pow(10.0, std::ceil(std::log10(haut * 1.05))));
        axe->setLabelFormat(QStringLiteral("%.0f"));
        // -1 lets the axis work out the number of minor ticks from its base.
        axe->setMinorTickCount(-1);
        y = axe;
    } else {
        auto* axe = new QValueAxis;
        Echelle(axe, series_);
        y = axe;
    }
    // A logarithmic scale has no zero: a bar of zero (or under the floor) stands on the floor,
    // drawn as nothing.
    const QList<QBarSet*> ensembles = barres_->barSets();
    // The heights are written again in both modes, because the logarithmic one alters them: with a
    // floor of 10, a bar of 4 is raised to 10, and going back to the plain scale must return it to
    // 4.
    for (qsizetype s = 0; s < ensembles.size() && static_cast<std::size_t>(s) < series_.size(); ++s) {
        const auto& valeurs = series_[static_cast<std::size_t>(s)].valeurs;
        for (qsizetype i = 0; i < ensembles[s]->count() && static_cast<std::size_t>(i) < valeurs.size();
             ++i) {
            const double v = std::round(valeurs[static_cast<std::size_t>(i)] * 100) / 100;
            ensembles[s]->replace(i, log ? std::max(v, plancher) : v);
        }
    }
    // When each figure rounds to zero cents, the scale's numbers are hidden, as the chart then
    // carries the siVide_ text instead.
    bool figures = false;
    for (const auto& serie : series_)
        for (const double v : serie.valeurs)
            figures = figures || std::round(v * 100) != 0;
    y->setLabelsVisible(figures);
    // The axis has to belong to the chart before a series can be attached to it.
    graphe_->addAxis(y, Qt::AlignLeft);
    barres_->attachAxis(y);
    for (QLineSeries* s : notes_)
        s->attachAxis(y);
}

// Applies the theme first, then the brushes and colours that it would overwrite. Callers that pass
// true for paper call it again without argument after rendering, to bring the screen's look back.
void TGraphique::Habille(bool papier)
{
    // Dark palettes get the dark theme; the background and the texts follow the palette. Paper
    // is always white, in the light theme.
    const QPalette& pal = palette();
    // Lightness runs from 0 to 255; a window colour in the lower half counts as dark.
    const bool sombre = !papier && pal.color(QPalette::Window).lightness() < 128;
    const QBrush fond = papier ? QBrush(Qt::white) : pal.brush(QPalette::Base);
    const QBrush texte = papier ? QBrush(Qt::black) : pal.brush(QPalette::Text);
    graphe_->setTheme(sombre ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    graphe_->setBackgroundBrush(fond);
    graphe_->setTitleBrush(texte);
    graphe_->legend()->setLabelColor(texte.color());
    for (QAbstractAxis* axe : graphe_->axes()) {
        axe->setLabelsBrush(texte);
        axe->setTitleBrush(texte);
    }
    graphe_->legend()->setAlignment(Qt::AlignBottom);
    // Bars of zero have a null entry here instead of a label.
    for (auto* m : montants_)
        if (m)
            m->setBrush(texte);
    if (vide_)
        vide_->setBrush(texte);
    // The same series keep the same colour in every theme and on paper.
    static const QColor Couleurs[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53),
                                      QColor(0xf6, 0xa6, 0x25), QColor(0x6d, 0x5f, 0xd5),
                                      QColor(0xbf, 0x59, 0x3e), QColor(0x2e, 0x7d, 0x32),
                                      QColor(0xad, 0x14, 0x57), QColor(0x45, 0x5a, 0x64)};
    auto couleur = [](std::size_t k) { return Couleurs[k % std::size(Couleurs)]; };
    // One count runs over bar sets, slices and curves in chart order; the notes do not use up a
    // colour. Past the eighth the colours start again, so the ninth takes the first one.
    std::size_t k = 0;
    for (QAbstractSeries* s : graphe_->series()) {
        if (auto* barres = qobject_cast<QBarSeries*>(s)) {
            for (QBarSet* b : barres->barSets())
                b->setColor(couleur(k++));
        } else if (auto* anneau = qobject_cast<QPieSeries*>(s)) {
            for (QPieSlice* part : anneau->slices()) {
                part->setColor(couleur(k++));
                part->setLabelColor(texte.color());
            }
        } else if (auto* ligne = qobject_cast<QLineSeries*>(s);
                   ligne && std::find(notes_.begin(), notes_.end(), ligne) == notes_.end()) {
            ligne->setColor(couleur(k++));
        }
    }
    // The theme gives the notes a line colour and a legend symbol, so both are taken away again on
    // each call.
    for (QLineSeries* s : notes_) {
        s->setColor(Qt::transparent);
        for (QLegendMarker* m : graphe_->legend()->markers(s)) {
            m->setPen(Qt::NoPen);
            m->setBrush(Qt::NoBrush);
            m->setShape(QLegend::MarkerShapeRectangle);
        }
    }
    PlaceMontants();
}

// Renders the view in its paper look on a white image of the given size, then restores the
// screen's look. The view keeps its proportions, so a differently shaped image has white margins.
QImage TGraphique::ImagePapier(const QSize& taille)
{
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    Habille(true);
    {
        // The inner block ends the painter before the image is returned.
        QPainter p(&image);
        vue_->render(&p, QRectF(QPointF(0, 0), taille));
    }
    Habille();
    return image;
}

// Centres the empty-chart text, then puts each amount at the end of its bar. It runs on each
// change of plot area, so a label hidden in a narrow window can come back in a wider one.
void TGraphique::PlaceMontants()
{
    if (vide_ && graphe_) {
        const QRectF zone = graphe_->plotArea();
        const QRectF r = vide_->boundingRect();
        vide_->setPos(zone.center().x() - r.width() / 2, zone.center().y() - r.height() / 2);
    }
    if (montants_.empty() || !barres_ || series_.empty())
        return;
    // The largest amounts first: a label that would overlap one already placed is left out,
    // the hover still tells it.
    struct Place
    {
        QGraphicsSimpleTextItem* texte;
        QPointF haut;
        double valeur;
    };
    std::vector<Place> places;
    const std::size_t n = series_.size();
    // k follows montants_ in the order Barres filled it, series by series, and moves on for null
    // entries too; skipping them without counting would shift the later amounts to wrong bars.
    std::size_t k = 0;
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t i = 0; i < series_[s].valeurs.size() && k < montants_.size(); ++i, ++k) {
            if (!montants_[k])
                continue;
            // The sets of a category stand side by side across the bar width, centred on it.
            const double decalage = barres_->barWidth() * ((static_cast<double>(s) + 0.5) / n - 0.5);
            const double v = series_[s].valeurs[i];
            places.push_back({montants_[k],
                              graphe_->mapToPosition(QPointF(static_cast<double>(i) + decalage, v), barres_),
                              v});
        }
    // Sorted by size without the sign, so a large negative amount also goes before small ones;
    // equal amounts keep their series order.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::fabs(a.valeur) > std::fabs(b.valeur);
    });
    std::vector<QRectF> pris;
    for (const Place& p : places) {
        const QRectF r = p.texte->boundingRect();
        // A positive amount stands 2 pixels above its bar's end, a negative one 2 pixels below it.
        p.texte->setPos(p.haut.x() - r.width() / 2,
                        p.valeur >= 0 ? p.haut.y() - r.height() - 2 : p.haut.y() + 2);
        // Widened by 2 pixels on each side, so that two amounts side by side do not read as one
        // number.
        const QRectF ici = p.texte->mapRectToParent(r).adjusted(-2, 0, 2, 0);
        const bool libre =
            std::none_of(pris.begin(), pris.end(), [&](const QRectF& a) { return a.intersects(ici); });
        p.texte->setVisible(libre);
        if (libre)
            pris.push_back(ici);
    }
}

// The common path of the bar charts. marques lengthen the labels under the axis, notes become
// legend lines; both may be shorter than libelles or empty.
void TGraphique::Barres(const QString& titre, const QStringList& libelles,
                        const std::vector<SerieGraphique>& series, const QStringList& marques,
                        const QStringList& notes)
{
    graphe_->removeAllSeries();
    for (QAbstractAxis* axe : graphe_->axes())
        graphe_->removeAxis(axe);
    libelles_ = libelles;
    series_ = series;
    graphe_->legend()->setVisible(true);
    graphe_->setTitle(titre);
    auto* barres = new QBarSeries;
    for (std::size_t s = 0; s < series.size(); ++s) {
        auto* ensemble = new QBarSet(series[s].nom);
        for (const double v : series[s].valeurs)
            *ensemble << std::round(v * 100) / 100; // the cents shown, without a binary residue
        // The series' position is captured by value: it is the index into series_ by which Detail
        // finds the hovered amount.
        const int numero = static_cast<int>(s);
        connect(ensemble, &QBarSet::hovered, this,
                [this, numero](bool dedans, int index) { Survole(numero, index, dedans); });
        barres->append(ensemble);
    }
    graphe_->addSeries(barres);
    // Each bar carries its amount while there is room for it; beyond, the hover tells. The
    // chart's own labels would write "4337,4": these are the program's "4337,40".
    for (auto* m : montants_)
        delete m;
    // The labels are items of their own, not series, so removeAllSeries does not take them and
    // they are deleted by hand.
    montants_.clear();
    barres_ = barres;
    bool figures = false;
    for (const auto& serie : series)
        for (const double v : serie.valeurs)
            figures = figures || std::round(v * 100) != 0;
    // A bar of zero has no label.
    if (static_cast<std::size_t>(libelles.size()) * series.size() <= 16)
        for (const auto& serie : series)
            for (const double v : serie.valeurs) {
                // The null pointer holds the place of a zero bar, keeping one entry per figure for
                // PlaceMontants. The limit of 16 lets 8 categories of two series have labels,
                // while 12 months of three series make 36 figures and get none.
                QGraphicsSimpleTextItem* m = nullptr;
                if (std::round(v * 100) != 0) {
                    m = new QGraphicsSimpleTextItem(Montant(v), graphe_);
                    m->setFont(graphe_->font());
                }
                montants_.push_back(m);
            }
    // Nothing to draw: a line that says so, rather than the scale of an empty chart.
    delete vide_;
    vide_ = nullptr;
    if (!figures) {
        vide_ = new QGraphicsSimpleTextItem(siVide_, graphe_);
        vide_->setFont(graphe_->font());
    }
    // The marks go on a copy for the axis; libelles_ keeps the plain names, which the hover text
    // shows.
    QStringList affiches = libelles;
    for (int k = 0; k < affiches.size() && k < marques.size(); ++k)
        affiches[k] += marques[k];
    auto* x = new QBarCategoryAxis;
    x->append(affiches);
    if (affiches.size() > 12)
        x->setLabelsAngle(-90);
    detail_->setText(QStringLiteral("Placez la souris sur une barre pour lire ses montants."));
    graphe_->addAxis(x, Qt::AlignBottom);
    barres->attachAxis(x);
    // The notes stand in the legend, which prints with the chart: series without points whose
    // symbol is left out.
    notes_.clear();
    for (const QString& note : notes) {
        auto* s = new QLineSeries;
        s->setName(note);
        graphe_->addSeries(s);
        s->attachAxis(x);
        notes_.push_back(s);
    }
    // Must come before AxeBarres, which reads whether this button is hidden to choose the scale.
    logarithmique_->setVisible(Ecrase(series));
    AxeBarres();
    Habille();
}

// Clears what is drawn, along with the pointers to the series that removeAllSeries deletes.
// libelles_ and series_ stay as they are, so the caller has to replace them.
void TGraphique::Efface()
{
    graphe_->removeAllSeries();
    for (auto* m : montants_)
        delete m;
    montants_.clear();
    barres_ = nullptr;
    delete vide_;
    vide_ = nullptr;
    notes_.clear();
    for (QAbstractAxis* axe : graphe_->axes())
        graphe_->removeAxis(axe);
    logarithmique_->setVisible(false);
}

// Draws one line per series on a plain scale; the logarithmic button stays hidden, as Efface
// leaves it.
void TGraphique::Courbes(const QString& titre, const QStringList& abscisses,
                         const std::vector<SerieGraphique>& series)
{
    Efface();
    libelles_ = abscisses;
    series_ = series;
    graphe_->legend()->setVisible(true);
    graphe_->setTitle(titre);
    auto* x = new QBarCategoryAxis;
    x->append(abscisses);
    // Upright month labels once they no longer fit side by side.
    if (abscisses.size() > 12)
        x->setLabelsAngle(-90);
    detail_->setText(QStringLiteral("Placez la souris sur un point pour lire son montant."));
    auto* y = new QValueAxis;
    Echelle(y, series);
    graphe_->addAxis(x, Qt::AlignBottom);
    graphe_->addAxis(y, Qt::AlignLeft);
    for (std::size_t s = 0; s < series.size(); ++s) {
        auto* ligne = new QLineSeries;
        ligne->setName(series[s].nom);
        ligne->setPointsVisible(true);
        // Point k stands at x = k, the centre of category k on a bar category axis, so each point
        // falls above its own label.
        for (std::size_t k = 0; k < series[s].valeurs.size(); ++k)
            ligne->append(static_cast<double>(k), series[s].valeurs[k]);
        graphe_->addSeries(ligne);
        ligne->attachAxis(x);
        ligne->attachAxis(y);
        const int numero = static_cast<int>(s);
        connect(ligne, &QLineSeries::hovered, this, [this, numero](const QPointF& point, bool dedans) {
            // The mouse is seldom exactly on a point, so the position is rounded to the nearest:
            // 2.7 gives index 3, the fourth label.
            Survole(numero, static_cast<int>(std::lround(point.x())), dedans);
        });
    }
    Habille();
}

// Puts the period fields above the chart on the first call, keeps the drawing function and runs it
// at once, then again at each change of a field.
void TGraphique::ChoixPeriode(int annee, int mois, int nombreMois, Trace trace)
{
    if (!annee_) {
        auto* rangee = new QHBoxLayout;
        mois_ = ChampNombre(this, rangee, QStringLiteral("Depuis le &mois"), "moisDebut", 1, 12);
        annee_ = ChampNombre(this, rangee, QStringLiteral("de l'&année"), "anneeDebut", 1000, 9999);
        nombre_ = ChampNombre(this, rangee, QStringLiteral("sur &nombre de mois"), "nombreMois", 1, 600);
        rangee->addStretch(1);
        static_cast<QVBoxLayout*>(layout())->insertLayout(0, rangee);
        for (QSpinBox* champ : {annee_, mois_, nombre_})
            connect(champ, &QSpinBox::valueChanged, this, [this] {
                // trace_ is still empty while the first call fills the three fields, so those
                // changes do not draw three charts of half-set periods.
                if (trace_)
                    trace_(annee_->value(), mois_->value(), nombre_->value());
            });
    }
    if (!trace_) {
        // The first time only: later openings keep the period the user chose.
        annee_->setValue(annee);
        mois_->setValue(mois);
        nombre_->setValue(nombreMois);
    }
    trace_ = std::move(trace);
    trace_(annee_->value(), mois_->value(), nombre_->value());
}

// Gives the checked buttons as words, which Applique turns back into the buttons' state.
std::vector<std::string> TGraphique::Choix() const
{
    std::vector<std::string> r;
    if (secteurs_->isChecked())
        r.emplace_back("SECTEURS");
    if (logarithmique_->isChecked())
        r.emplace_back("LOG");
    return r;
}

void TGraphique::Applique(const std::vector<std::string>& choix)
{
    auto a = [&](const char* mot) { return std::find(choix.begin(), choix.end(), mot) != choix.end(); };
    // Set even when the button is hidden, so the choice waits for a chart that offers it.
    logarithmique_->setChecked(a("LOG"));
    // Checking it draws the ring through the toggled signal, from the bars BarresPostes stored.
    // BarresPostes also unchecks it, so Applique has to come after.
    if (!secteurs_->isHidden())
        secteurs_->setChecked(a("SECTEURS"));
}

// Gives for instance "Mars - Recettes : 4337,40", or an empty text when either index is out of
// range.
QString TGraphique::Detail(int serie, int index) const
{
    if (serie < 0 || static_cast<std::size_t>(serie) >= series_.size() || index < 0 ||
        static_cast<std::size_t>(index) >= series_[static_cast<std::size_t>(serie)].valeurs.size())
        return {};
    const auto& s = series_[static_cast<std::size_t>(serie)];
    const QString libelle = index < libelles_.size() ? libelles_[index] : QString();
    // The three values go in by one arg call, so a label that itself contains "%2" is not filled
    // in a second time.
    return QStringLiteral("%1 - %2 : %3")
        .arg(libelle, s.nom, Montant(s.valeurs[static_cast<std::size_t>(index)]));
}

void TGraphique::Survole(int serie, int index, bool dedans)
{
    // Leaving a bar hides the tooltip but keeps the last amount in the line under the chart.
    if (!dedans) {
        QToolTip::hideText();
        return;
    }
    const QString texte = Detail(serie, index);
    detail_->setText(texte);
    QToolTip::showText(QCursor::pos(), texte, vue_);
}

// The name's ending chooses the format: .pdf in paper colours on a landscape A4 page, .svg as on
// screen at the view's size, and PNG for the rest. A failure is shown to the user and returned as
// false.
bool TGraphique::EnregistreImage(const QString& chemin)
{
    bool ecrit = false;
    if (chemin.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        // On paper: white, in the light colours, as printed.
        const QString provisoire = chemin + QStringLiteral(".tmp");
        {
            // The inner block destroys the painter and the writer, so the file is closed before it
            // is renamed.
            QPdfWriter pdf(provisoire);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageOrientation(QPageLayout::Landscape);
            pdf.setTitle(graphe_->title());
            QPainter p;
            if (p.begin(&pdf)) {
                Habille(true);
                vue_->render(&p);
                Habille();
                ecrit = p.end();
            }
        }
        QFile::remove(chemin);
        ecrit = ecrit && QFile::rename(provisoire, chemin);
        if (!ecrit)
            QFile::remove(provisoire);
    } else if (chemin.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(chemin);
        svg.setSize(vue_->size());
        svg.setViewBox(QRect(QPoint(0, 0), vue_->size()));
        svg.setTitle(graphe_->title());
        QPainter p;
        if (p.begin(&svg)) {
            vue_->render(&p);
            ecrit = p.end();
        }
        // Besides the painter's answer, the file itself must exist and hold something to count as
        // written.
        ecrit = ecrit && QFileInfo::exists(chemin) && QFileInfo(chemin).size() > 0;
    } else {
        ecrit = vue_->grab().save(chemin, "PNG");
    }
    if (!ecrit)
        messages_.Erreur(VersQ(ErreurFichier::Creation(Vers1252(chemin)).what()));
    return ecrit;
}

void TGraphique::Enregistre()
{
    QString chemin =
        ChoisitFichier(this, QStringLiteral("Enregistrer l'image"),
                       QStringLiteral("Image PNG (*.png);;Image SVG (*.svg);;Document PDF (*.pdf)"));
    if (chemin.isEmpty())
        return;
    // Without one of the three endings, ".png" is added: "bilan" becomes "bilan.png" and
    // "bilan.jpg" becomes "bilan.jpg.png".
    if (!chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !chemin.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) &&
        !chemin.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".png");
    EnregistreImage(chemin);
}

void TGraphique::Imprime()
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setWindowTitle(QStringLiteral("Imprimer"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    QPainter p(&imprimante);
    // The painter is not active when printing could not start; leaving here keeps the chart's
    // screen look untouched.
    if (!p.isActive())
        return;
    Habille(true);
    vue_->render(&p);
    Habille();
}

// Keeps its arguments so that the ring button can switch to the ring and back without asking the
// caller for the data again.
void TGraphique::BarresPostes(const QString& titre, const std::vector<Barre>& barres, const QString& sur)
{
    siVide_ = QStringLiteral("Aucune écriture ") + sur;
    titrePostes_ = titre;
    surPostes_ = sur;
    barresPostes_ = barres;
    secteurs_->setVisible(true);
    {
        // Without the blocker, unchecking a checked button would emit toggled, whose handler calls
        // this function again.
        const QSignalBlocker bloque(secteurs_);
        secteurs_->setChecked(false);
    }
    QStringList libelles;
    SerieGraphique depenses{QStringLiteral("Dépenses"), {}}, recettes{QStringLiteral("Recettes"), {}};
    for (const auto& b : barres) {
        libelles << VersQ(b.libelle);
        depenses.valeurs.push_back(b.depenses);
        recettes.valeurs.push_back(b.recettes);
    }
    Barres(titre, libelles, {depenses, recettes});
}

// The ring has no axes and no bars. Each slice carries its own text, such as "Loyer 600,00 (40,0
// %)", with the percentage as given in the part and not computed here.
void TGraphique::Secteurs(const QString& titre, const std::vector<Part>& parts)
{
    Efface();
    graphe_->setTitle(titre);
    libelles_.clear();
    SerieGraphique serie{QStringLiteral("Dépenses"), {}};
    auto* anneau = new QPieSeries;
    anneau->setHoleSize(0.35);
    for (const auto& p : parts) {
        const QString libelle = VersQ(p.libelle);
        libelles_ << libelle;
        serie.valeurs.push_back(p.montant);
        QPieSlice* part = anneau->append(
            QStringLiteral("%1 %2 (%3 %)")
                .arg(libelle, Montant(p.montant), QLocale(QLocale::French).toString(p.pourcentage, 'f', 1)),
            p.montant);
        part->setLabelVisible(true);
    }
    series_ = {serie};
    graphe_->addSeries(anneau);
    // The slices name themselves; the legend would say it twice.
    graphe_->legend()->setVisible(false);
    // siVide_ serves the bar charts; an empty ring says so in the line under the chart instead.
    detail_->setText(parts.empty() ? QStringLiteral("Aucune dépense %1.").arg(surPostes_) : QString());
    Habille();
}

void TGraphique::BarresEtat(const QString& titre, const std::vector<::BarreEtat>& barres)
{
    siVide_ = QStringLiteral("Aucune écriture ce mois-ci");
    QStringList libelles, marques;
    SerieGraphique prevu{QStringLiteral("Prévu"), {}}, realise{QStringLiteral("Réalisé"), {}};
    for (const auto& b : barres) {
        libelles << VersQ(b.poste);
        prevu.valeurs.push_back(b.prevu);
        realise.valeurs.push_back(b.realise);
        const auto ecart = b.Marque();
        // The mark goes behind the category's name on the axis, one entry per bar, empty when
        // there is no gap to tell; the two notes passed below explain the marks in the legend.
        marques << (ecart == ::BarreEtat::Ecart::Depasse  ? QStringLiteral(" (dépassé)")
                    : ecart == ::BarreEtat::Ecart::EnDeca ? QStringLiteral(" (en deçà)")
                                                          : QString());
    }
    Barres(titre, libelles, {prevu, realise}, marques,
           {QStringLiteral("(dépassé) : dépenses au-delà du prévu"),
            QStringLiteral("(en deçà) : recettes en deçà du prévu")});
}

// Three series over twelve months make 36 figures, too many for labels on the bars, so the amounts
// are read by hovering. A month with a negative balance also rules out the logarithmic scale.
void TGraphique::BarresMois(const QString& titre, const std::array<MoisBilan, 12>& mois)
{
    static const char16_t* const Noms[] = {u"Janv.", u"Févr.", u"Mars",  u"Avr.", u"Mai",  u"Juin",
                                           u"Juil.", u"Août",  u"Sept.", u"Oct.", u"Nov.", u"Déc."};
    siVide_ = QStringLiteral("Aucune écriture cette année");
    QStringList libelles;
    SerieGraphique depenses{QStringLiteral("Dépenses"), {}}, recettes{QStringLiteral("Recettes"), {}},
        net{QStringLiteral("Solde du mois"), {}};
    for (std::size_t m = 0; m < 12; ++m) {
        libelles << QString::fromUtf16(Noms[m]);
        depenses.valeurs.push_back(mois[m].depenses);
        recettes.valeurs.push_back(mois[m].recettes);
        net.valeurs.push_back(mois[m].Net());
    }
    Barres(titre, libelles, {depenses, recettes, net});
}

void TGraphique::CourbesSoldes(const QString& titre, const SoldesMensuels& soldes)
{
    QStringList mois;
    int annee = soldes.anneeDebut, m = soldes.moisDebut;
    // Writes one label per month and carries into the next year: four months from November 2023
    // give 11/2023, 12/2023, 01/2024 and 02/2024.
    for (int k = 0; k < soldes.nombreMois; ++k) {
        mois << QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(annee);
        if (++m > 12) {
            m = 1;
            ++annee;
        }
    }
    std::vector<SerieGraphique> series;
    // Balances are matched to months by position alone: the first one of an account stands over
    // the first label.
    for (const auto& c : soldes.courbes)
        series.push_back({VersQ(c.compte), c.soldes});
    Courbes(titre, mois, series);
}
