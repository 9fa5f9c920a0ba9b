/*
 * Runs the dialog that shows the spending table for the months and accounts chosen, and recomputes
 * it when either changes. Calcule reads the fields, keeps the result and the table made from it,
 * and refills the grid; the chart, the export and the request for details then start from what it
 * kept. Retient, when used, has to come before SetComptes, because it only sets the kept accounts
 * aside for the next filling of the list. NoteChoix writes the choices back when the dialog hides
 * and after the chart closes.
 */
#include "reports/category_months_window.h"

#include "charts/chart_window.h"
#include "common/date.h"
#include "ledger/store.h"
#include "tables/categories.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

// Nothing is computed here: the fields get their first values before the signals are connected, so
// the grid stays empty until SetComptes or Calcule is called. The store, the categories and the
// messages are held by reference and must outlive the dialog.
TDepensesParPoste::TDepensesParPoste(const Ecritures& store, const Postes& postes, Messages& messages,
                                     const Horloge& horloge, QWidget* parent)
    : QDialog(parent), store_(store), postes_(postes), messages_(messages)
{
    setObjectName(QStringLiteral("TDepensesParPoste"));
    setWindowTitle(QStringLiteral("Dépenses par poste"));
    TailleAuPlus(this, QSize(900, 520));
    auto* colonne = new QVBoxLayout(this);
    auto* choix = new QHBoxLayout;
    // By default the calendar year to date's twelve months: January to December of this year.
    const Date jour = horloge.Aujourdhui();
    mois_ = ChampNombre(this, choix, QStringLiteral("Depuis le &mois"), "moisDebut", 1, 12);
    annee_ = ChampNombre(this, choix, QStringLiteral("de l'&année"), "anneeDebut", 1000, 9999);
    nombre_ = ChampNombre(this, choix, QStringLiteral("sur &nombre de mois"), "nombreMois", 1, 120);
    mois_->setValue(1);
    annee_->setValue(jour.annee);
    nombre_->setValue(12);
    choix->addStretch(1);
    colonne->addLayout(choix);

    auto* milieu = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    auto* legendeComptes = new QLabel(QStringLiteral("&Comptes :"), this);
    comptes_ = new QListWidget(this);
    comptes_->setObjectName(QStringLiteral("comptes"));
    comptes_->setMaximumWidth(200);
    legendeComptes->setBuddy(comptes_);
    gauche->addWidget(legendeComptes);
    gauche->addWidget(comptes_, 1);
    milieu->addLayout(gauche);
    auto* droite = new QVBoxLayout;
    titre_ = new QLabel(this);
    titre_->setObjectName(QStringLiteral("titre"));
    droite->addWidget(titre_);
    grille_ = new QTableView(this);
    grille_->setObjectName(QStringLiteral("grilleRapport"));
    PrepareGrille(grille_);
    droite->addWidget(grille_, 1);
    milieu->addLayout(droite, 1);
    colonne->addLayout(milieu, 1);

    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = tableau_;
            t.titre = "D\xE9penses par poste";
            t.periode = Vers1252(TextePeriode());
            const ::Periode debut(annee_->value(), mois_->value());
            const std::vector<std::string> mois = EntetesMois(debut, nombre_->value());
            // "03/1998" becomes "1998-03", which puts no slash in the file name.
            auto tiret = [](const std::string& m) { return m.substr(3) + "-" + m.substr(0, 2); };
            t.nomFichier =
                NomFichierRapport({"D\xE9penses par poste", tiret(mois.front()), tiret(mois.back())});
            return t;
        },
        horloge, messages);
    colonne->addLayout(BoutonsRapport(this, commandes, [this] { Graphique(); }));

    for (QSpinBox* champ : {mois_, annee_, nombre_})
        connect(champ, &QSpinBox::valueChanged, this, [this] { Calcule(); });
    connect(comptes_, &QListWidget::itemChanged, this, [this] { Calcule(); });
    SurActivation(grille_, [this](const QModelIndex& i) { DemandeDetail(i); });
}

// The ticks come from the kept choice if there is one, else from the list as it stands, read
// before it is cleared. They are matched by name: with two accounts of three ticked, a fourth one
// arrives unticked.
void TDepensesParPoste::SetComptes(const std::vector<std::string>& noms)
{
    std::vector<std::string> coches = aCocher_ ? *aCocher_ : ComptesChoisis();
    // Every account ticked stays every account, one added since included.
    const bool tous =
        !aCocher_ &&
        (premiere_ || (comptes_->count() > 0 && static_cast<int>(coches.size()) == comptes_->count()));
    aCocher_.reset();
    premiere_ = false;
    {
        // Each item filled in would emit itemChanged and run Calcule on a half-built list; the
        // single call at the end replaces them.
        const QSignalBlocker bloque(comptes_);
        comptes_->clear();
        for (const auto& n : noms) {
            auto* item = new QListWidgetItem(VersQ(n), comptes_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            const bool coche = tous || std::find(coches.begin(), coches.end(), n) != coches.end();
            item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
        }
    }
    Calcule();
}

// The address of `choix` is kept for NoteChoix, so it must live as long as the dialog can still
// hide. Signals are blocked and nothing is recomputed here; SetComptes does that.
void TDepensesParPoste::Retient(ChoixRapports& choix)
{
    retenus_ = &choix;
    const ChoixRapport& c = choix.De(NomChoix);
    // A year of zero means nothing was kept, and the defaults stay.
    if (c.annee != 0) {
        const QSignalBlocker a(annee_), m(mois_), n(nombre_);
        annee_->setValue(c.annee);
        mois_->setValue(c.mois);
        if (c.nombreMois != 0)
            nombre_->setValue(c.nombreMois);
    }
    if (c.portee == ChoixRapport::Portee::Choisis)
        aCocher_ = c.comptes;
    choixGraphique_ = c.graphique;
}

void TDepensesParPoste::NoteChoix()
{
    if (!retenus_)
        return;
    ChoixRapport c;
    c.comptes = ComptesChoisis();
    // All ticked is kept as a scope without names, so an account created later is ticked too. An
    // empty list of accounts also counts as all, 0 being equal to 0.
    c.portee = static_cast<int>(c.comptes.size()) == comptes_->count() ? ChoixRapport::Portee::Tous
                                                                       : ChoixRapport::Portee::Choisis;
    if (c.portee == ChoixRapport::Portee::Tous)
        c.comptes.clear();
    c.annee = annee_->value();
    c.mois = mois_->value();
    c.nombreMois = nombre_->value();
    c.graphique = choixGraphique_;
    retenus_->Note(NomChoix, c);
}

void TDepensesParPoste::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    NoteChoix();
}

std::vector<std::string> TDepensesParPoste::ComptesChoisis() const
{
    std::vector<std::string> r;
    for (int k = 0; k < comptes_->count(); ++k)
        if (comptes_->item(k)->checkState() == Qt::Checked)
            r.push_back(Vers1252(comptes_->item(k)->text()));
    return r;
}

// An empty result also comes out when nothing is ticked, which is why DemandeDetail turns that
// case away before asking.
std::vector<std::string> TDepensesParPoste::ComptesDetail() const
{
    std::vector<std::string> choisis = ComptesChoisis();
    if (static_cast<int>(choisis.size()) == comptes_->count())
        return {};
    return choisis;
}

QString TDepensesParPoste::TextePeriode() const
{
    const std::vector<std::string> mois =
        EntetesMois(Periode(annee_->value(), mois_->value()), nombre_->value());
    const std::vector<std::string> choisis = ComptesChoisis();
    QString comptes;
    if (static_cast<int>(choisis.size()) == comptes_->count())
        comptes = QStringLiteral("tous les comptes");
    else if (choisis.empty())
        comptes = QStringLiteral("aucun compte");
    else
        comptes = VersQ(choisis).join(QStringLiteral(", "));
    // The three texts are put in by one call, so a %1 inside an account name is not replaced in
    // turn.
    return QStringLiteral("De %1 à %2 - %3").arg(VersQ(mois.front()), VersQ(mois.back()), comptes);
}

void TDepensesParPoste::Calcule()
{
    // Nothing ticked: nothing counts, rather than every account.
    const std::vector<std::string> choisis = ComptesChoisis();
    const Periode debut(annee_->value(), mois_->value());
    // An empty account list means every account to the calculation, so with nothing ticked it is
    // the categories that are left out; the months remain for the headers.
    depenses_ = choisis.empty() && comptes_->count() > 0
                    ? CalculeDepensesParPoste(store_, {}, {}, debut, nombre_->value())
                    : CalculeDepensesParPoste(store_, postes_.Noms(), choisis, debut, nombre_->value());
    tableau_ = TableauDepensesParPoste(depenses_);
    titre_->setText(TextePeriode());
    // The grid shows the rows, then the totals' row.
    cellules_ = tableau_.rangees;
    cellules_.insert(cellules_.end(), tableau_.totaux.begin(), tableau_.totaux.end());
    // The former model goes only once the grid has the new one; left alone it would stay with the
    // dialog, its parent, and one more would pile up at each change.
    auto* ancien = modele_;
    modele_ = new ModeleGrille(VersQ(tableau_.entetes), this);
    for (int c = 1; c < modele_->columnCount(); ++c)
        modele_->Aligne(c, Qt::AlignRight | Qt::AlignVCenter);
    modele_->PresenteRangees(cellules_);
    PresenteGrille(grille_, modele_);
    grille_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    delete ancien;
}

void TDepensesParPoste::Graphique()
{
    QStringList mois = VersQ(EntetesMois(depenses_.debut, depenses_.nombreMois));
    std::vector<SerieGraphique> series;
    for (std::size_t p = 0; p < depenses_.postes.size(); ++p)
        series.push_back({VersQ(depenses_.postes[p]), depenses_.montants[p]});
    TGraphique graphique(messages_, this);
    graphique.Courbes(QStringLiteral("Dépenses par poste - %1").arg(TextePeriode()), mois, series);
    graphique.Applique(choixGraphique_);
    graphique.exec();
    choixGraphique_ = graphique.Choix();
    NoteChoix();
}

// Deleting the grid by hand also takes it out of the dialog's children, so it is not freed twice.
TDepensesParPoste::~TDepensesParPoste()
{
    // The grid goes before the cells it reads, which the members' end would free first.
    delete grille_;
}

void TDepensesParPoste::DemandeDetail(const QModelIndex& cellule)
{
    // Nothing ticked, nothing counted: no entries behind the table.
    if (!surDetail_ || !cellule.isValid() || (comptes_->count() > 0 && ComptesChoisis().empty()))
        return;
    // Row and column need no conversion: the grid's rows are the categories, then the totals' row,
    // as this function numbers them.
    if (const auto detail =
            DetailDepensesParPoste(depenses_, static_cast<std::size_t>(cellule.row()),
                                   static_cast<std::size_t>(cellule.column()), ComptesDetail()))
        surDetail_(*detail);
}
