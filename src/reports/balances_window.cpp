#include "reports/balances_window.h"

#include "ui_balances_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "reports/account_balances.h"
#include "tables/accounts.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int LargeurJour = 160;

// The balances' columns and the day's, whose header names the day chosen.
class ModeleSoldes : public ModeleGrille
{
public:
    explicit ModeleSoldes(QObject* parent)
        : ModeleGrille({QStringLiteral("Compte"), QStringLiteral("    Débit"), QStringLiteral("    Crédit"),
                        QString()},
                       parent)
    {}
    void SetJour(const QString& jour)
    {
        jour_ = jour;
        emit headerDataChanged(Qt::Horizontal, 3, 3);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section == 3 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Au %1").arg(jour_);
        return ModeleGrille::headerData(section, orientation, role);
    }

private:
    QString jour_;
};

} // namespace

TSoldes::TSoldes(const Horloge& horloge, QWidget* parent)
    : QDialog(parent), horloge_(horloge), ui_(std::make_unique<Ui::TSoldes>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    modele_ = new ModeleGrille(
        {QStringLiteral("Compte"), QStringLiteral("    Débit"), QStringLiteral("    Crédit")}, this);
    // The amounts are right-aligned by their leading spaces; their cells keep them flush right
    // whatever the font.
    for (int c : {1, 2})
        modele_->Aligne(c, Qt::AlignRight | Qt::AlignVCenter);
    modele_->PresenteRangees(cellules_);
    PresenteGrille(ui_->grilleRapport, modele_);
    PrepareGrille(ui_->grilleRapport, true);
    int colonne = 0;
    for (int largeur : {223, 130, 130})
        ui_->grilleRapport->setColumnWidth(colonne++, largeur);
    // The names take what the window gives beyond its design width; the figures keep theirs.
    EtireColonne(ui_->grilleRapport, 0);
    // Escape closes the window as "Fermer" does; Enter never does.
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TSoldes::~TSoldes() = default;

void TSoldes::AjouteCommandes(Messages& messages)
{
    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = TableauDeGrille(ui_->grilleRapport, windowTitle(), ui_->titre->text());
            // The net total goes under the sums of the two columns, not among the accounts.
            std::vector<std::string> patrimoine;
            if (!t.rangees.empty()) {
                patrimoine = t.rangees.back();
                t.rangees.pop_back();
            }
            const auto sommes = Totaux(t);
            std::vector<std::string> total(t.entetes.size());
            total[0] = "Total";
            for (std::size_t c = 1; c < sommes.size(); ++c)
                if (sommes[c])
                    total[c] = FormatMontant(*sommes[c]);
            t.totaux = {total};
            if (!patrimoine.empty())
                t.totaux.push_back(patrimoine);
            return t;
        },
        horloge_, messages);
    ui_->rangeeTitre->addWidget(commandes->Bouton());
}

void TSoldes::Init(const std::vector<std::string>& soldes)
{
    ui_->titre->setText(VersQ(TitreSoldes(horloge_.Aujourdhui())));
    rangees_ = RangeesSoldes(soldes);
    if (!soldes.empty())
        rangees_.push_back(LignePatrimoine(soldes));
    if (jour_) {
        // Each opening starts on today, as the title does.
        const Date d = horloge_.Aujourdhui();
        const QSignalBlocker bloque(jour_);
        jour_->setDate(QDate(d.annee, d.mois, d.jour));
    }
    Presente();
}

void TSoldes::AuJour(const Ecritures& store, const Comptes& comptes)
{
    store_ = &store;
    comptes_ = &comptes;
    if (!jour_) {
        auto* rangee = new QHBoxLayout;
        auto* legende = new QLabel(QStringLiteral("Soldes au &jour :"), this);
        jour_ = new QDateEdit(this);
        jour_->setObjectName(QStringLiteral("jourSoldes"));
        jour_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        jour_->setCalendarPopup(true);
        jour_->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
        jour_->setToolTip(QStringLiteral("Les écritures datées après ce jour n'y comptent pas."));
        legende->setBuddy(jour_);
        rangee->addWidget(legende);
        rangee->addWidget(jour_);
        rangee->addStretch(1);
        ui_->colonne->addLayout(rangee);
        const Date d = horloge_.Aujourdhui();
        jour_->setDate(QDate(d.annee, d.mois, d.jour));
        connect(jour_, &QDateEdit::dateChanged, this, [this] { Presente(); });

        // A fourth column, whose header names the day.
        auto* ancien = modele_;
        modele_ = new ModeleSoldes(this);
        for (int c = 1; c < 4; ++c)
            modele_->Aligne(c, Qt::AlignRight | Qt::AlignVCenter);
        modele_->PresenteRangees(cellules_);
        PresenteGrille(ui_->grilleRapport, modele_);
        auto* grille = ui_->grilleRapport;
        grille->setColumnWidth(3, LargeurJour);
        grille->setMinimumWidth(grille->minimumWidth() + LargeurJour);
        delete ancien;
        // Room for it at the window's first size.
        resize(width() + LargeurJour, height());
    }
    Presente();
}

void TSoldes::Presente()
{
    cellules_.clear();
    for (const auto& r : rangees_)
        cellules_.push_back({r.begin(), r.end()});
    if (jour_ && store_ && comptes_) {
        const QDate q = jour_->date();
        static_cast<ModeleSoldes*>(modele_)->SetJour(q.toString(QStringLiteral("dd/MM/yyyy")));
        std::vector<std::string> colonne;
        try {
            colonne = ColonneSoldesAuJour(
                SoldesAuJour(comptes_->Lignes(), *store_, {q.year(), q.month(), q.day()}));
        } catch (const std::exception&) {
            // An opening balance that does not read: the balances' list already said so.
        }
        for (std::size_t k = 0; k < cellules_.size(); ++k)
            cellules_[k].push_back(k < colonne.size() ? colonne[k] : std::string());
    }
    modele_->Recharge();
}

void TSoldes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ui_->boutonFermer->setFocus();
}
