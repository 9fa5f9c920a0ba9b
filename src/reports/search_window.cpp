#include "reports/search_window.h"

#include "ui_search_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "ledger/store.h"
#include "reports/search.h"
#include "tables/categories_window.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/table_commands.h"
#include "ui/text.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

// The results in columns, read in place from the store, in the order of the column sorted on.
class ModeleResultats : public QAbstractTableModel
{
public:
    explicit ModeleResultats(const Ecritures& store, QObject* parent)
        : QAbstractTableModel(parent), store_(store), table_(store, {})
    {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(ordre_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : TableResultats::NombreColonnes;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= ordre_.size())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(index.column() >= 4 ? Qt::AlignRight | Qt::AlignVCenter
                                                           : Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        return VersQ(
            table_.Cellule(resultats_, ordre_[static_cast<std::size_t>(index.row())], index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char16_t* const Entetes[] = {u"Compte",      u"Date",     u"Poste",
                                                  u"Description", u"Dépenses", u"Recettes"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= TableResultats::NombreColonnes)
            return QAbstractTableModel::headerData(section, orientation, role);
        return QString::fromUtf16(Entetes[section]);
    }
    void sort(int colonne, Qt::SortOrder ordre) override
    {
        beginResetModel();
        ordre_ = table_.Ordre(resultats_, colonne, ordre == Qt::AscendingOrder);
        endResetModel();
    }
    void Remplit(ResultatsRecherche resultats)
    {
        beginResetModel();
        resultats_ = std::move(resultats);
        ordre_.resize(resultats_.Taille());
        for (std::size_t i = 0; i < ordre_.size(); ++i)
            ordre_[i] = i;
        endResetModel();
    }
    void SetComptes(const std::vector<std::string>& noms) { table_ = TableResultats(store_, noms); }
    const ResultatsRecherche& Resultats() const { return resultats_; }
    std::size_t Resultat(int rangee) const { return ordre_[static_cast<std::size_t>(rangee)]; }
    TableauExport Tableau() const { return table_.Tableau(resultats_, ordre_); }
    std::string Cellule(std::size_t i, int colonne) const { return table_.Cellule(resultats_, i, colonne); }

private:
    const Ecritures& store_;
    TableResultats table_;
    ResultatsRecherche resultats_;
    std::vector<std::size_t> ordre_;
};

TRechercher::TRechercher(const Ecritures& store, const TPostes& postes, Messages& messages,
                         const Horloge& horloge, QWidget* parent)
    : QDialog(parent), store_(store), postes_(postes), messages_(messages), horloge_(horloge),
      ui_(std::make_unique<Ui::TRechercher>())
{
    ui_->setupUi(this);
    modele_ = new ModeleResultats(store_, this);
    ui_->listeResultats->setModel(modele_);
    ProtegeChiffres(ui_->listeResultats);
    ui_->listeResultats->setFont(PoliceFixe());
    ui_->listeResultats->setWordWrap(false);
    ui_->listeResultats->verticalHeader()->setDefaultSectionSize(20);
    ui_->listeResultats->horizontalHeader()->setStretchLastSection(false);
    ui_->listeResultats->horizontalHeader()->setSortIndicatorShown(true);
    ui_->listeResultats->horizontalHeader()->setSectionsClickable(true);
    ui_->listeResultats->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The amounts as stored are 15 characters wide: their columns hold that many whole, and
    // the date its ten.
    const QFontMetrics mesure(ui_->listeResultats->font());
    const int marge = 2 * ui_->listeResultats->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int largeurs[] = {14, 10, 18, 22, 16, 16};
    for (int c = 0; c < TableResultats::NombreColonnes; ++c)
        ui_->listeResultats->setColumnWidth(
            c, mesure.horizontalAdvance(QString(largeurs[c], QLatin1Char('0'))) + marge);
    // The description takes what the window gives beyond its design width; a narrower window
    // scrolls the list sideways, as it always did.
    EtireColonne(ui_->listeResultats, 3, false);
    connect(ui_->listeResultats->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int colonne, Qt::SortOrder ordre) {
                if (colonne >= 0)
                    modele_->sort(colonne, ordre);
            });
    connect(ui_->listeResultats, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { OuvreResultat(i.row()); });
    ui_->listeResultats->installEventFilter(this);
    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = modele_->Tableau();
            t.titre = "Rechercher";
            t.periode = Vers1252(QStringLiteral("Du %1 au %2").arg(ui_->du->Texte(), ui_->au->Texte()));
            return t;
        },
        horloge_, messages_);
    ui_->rangeeBoutons->addWidget(commandes->Bouton());
    connect(ui_->boutonRechercher, &QPushButton::clicked, this, &TRechercher::rechercherClicked);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a criterion runs the search once; no button is pressed by it.
    for (QWidget* champ : {static_cast<QWidget*>(ui_->du), static_cast<QWidget*>(ui_->au),
                           static_cast<QWidget*>(ui_->poste), static_cast<QWidget*>(ui_->description),
                           static_cast<QWidget*>(ui_->montantMin), static_cast<QWidget*>(ui_->montantMax)})
        champ->installEventFilter(this);
}

TRechercher::~TRechercher() = default;

void TRechercher::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    postes_.LitPostes(ui_->poste);
    ui_->poste->insertItem(0, VersQ(std::string(TousLesPostes)));
    ui_->poste->setCurrentIndex(0);
    ui_->au->SetTexte(VersQ(TexteDate(horloge_.Aujourdhui())));
    ui_->du->setFocus();
}

bool TRechercher::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        const bool listeOuverte = objet == ui_->poste && ui_->poste->view()->isVisible();
        if (objet == ui_->listeResultats) {
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
                ui_->listeResultats->currentIndex().isValid()) {
                OuvreResultat(ui_->listeResultats->currentIndex().row());
                return true;
            }
            return QDialog::eventFilter(objet, e);
        }
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && !listeOuverte) {
            rechercherClicked();
            return true;
        }
    }
    return QDialog::eventFilter(objet, e);
}

void TRechercher::rechercherClicked()
{
    const TextesRecherche lus{Vers1252(ui_->du->Texte()), Vers1252(ui_->au->Texte()),
                              Vers1252(ui_->montantMin->text()), Vers1252(ui_->montantMax->text()),
                              Vers1252(ui_->description->text())};
    const TextesRecherche textes = CompleteTextes(lus, horloge_.Aujourdhui());
    // The defaults are written into their fields, so that the user sees them.
    if (textes.du != lus.du)
        ui_->du->SetTexte(VersQ(textes.du));
    if (textes.au != lus.au)
        ui_->au->SetTexte(VersQ(textes.au));
    if (textes.bas != lus.bas)
        ui_->montantMin->setText(VersQ(textes.bas));
    if (textes.haut != lus.haut)
        ui_->montantMax->setText(VersQ(textes.haut));

    const auto poste = Essaie1252(ui_->poste->currentText());
    modele_->Remplit({});
    ui_->listeResultats->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    MontreTotaux();
    CriteresRecherche criteres;
    const bool bornes =
        Garde(messages_, [&] { criteres = LitCriteres(textes, poste.value_or(std::string())); });
    // A category text the ledger cannot hold matches no entry.
    if (!bornes || !poste)
        return;
    ResultatsRecherche resultats = Recherche(store_, criteres);
    const auto fautif = resultats.TexteFautif();
    modele_->Remplit(std::move(resultats));
    MontreTotaux();
    if (fautif)
        messages_.Erreur(VersQ(ErreurConversion::Flottant(*fautif).what()));
}

void TRechercher::MontreTotaux()
{
    const ResultatsRecherche& r = modele_->Resultats();
    const QString nombre =
        r.Taille() == 1 ? QStringLiteral("1 écriture") : QStringLiteral("%1 écritures").arg(r.Taille());
    ui_->totaux->setText(
        QStringLiteral("%1    Dépenses : %2    Recettes : %3")
            .arg(nombre, VersQ(FormatMontant(r.TotalDepenses())), VersQ(FormatMontant(r.TotalRecettes()))));
}

void TRechercher::SetComptes(std::vector<std::string> noms)
{
    modele_->SetComptes(noms);
}

void TRechercher::OuvreResultat(int rangee)
{
    if (rangee < 0 || rangee >= modele_->rowCount())
        return;
    const std::size_t i = modele_->Resultat(rangee);
    const std::string_view ligne = store_.Ligne(modele_->Resultats().Position(i));
    Choix choix;
    choix.compte = modele_->Cellule(i, 0);
    double annee = 0, mois = 0;
    if (ligne.size() < 13 || !EssaieLitMontant(ligne.substr(3, 4), annee) ||
        !EssaieLitMontant(ligne.substr(7, 2), mois))
        return;
    choix.annee = static_cast<int>(annee);
    choix.mois = static_cast<int>(mois);
    choix.date = modele_->Cellule(i, 1);
    choix.poste = modele_->Cellule(i, 2);
    choix.description = modele_->Cellule(i, 3);
    accept();
    if (surChoix_)
        surChoix_(choix);
}
