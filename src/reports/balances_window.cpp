#include "reports/balances_window.h"

#include "ui_balances_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "reports/account_balances.h"
#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QToolButton>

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
    modele_->PresenteRangees(rangees_);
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
    modele_->Recharge();
}

void TSoldes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ui_->boutonFermer->setFocus();
}
