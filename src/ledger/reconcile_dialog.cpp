#include "ledger/reconcile_dialog.h"
#include "ui_reconcile_dialog.h"

#include "common/amount.h"
#include "common/text.h"
#include "ledger/balances.h"
#include "ledger/budget_window.h"
#include "ui/dialog.h"
#include "ui/mask_edit.h"
#include "ui/qt_text.h"

#include <QPushButton>
#include <QScreen>

TRapprochement::TRapprochement(TBudget& budget, QWidget* parent)
    : QDialog(parent), budget_(budget), ui_(std::make_unique<Ui::TRapprochement>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    setModal(false);
    ui_->date->SetTexte(QStringLiteral("__/__/____"));
    connect(ui_->date, &QLineEdit::textChanged, this, &TRapprochement::Calcule);
    connect(ui_->solde, &QLineEdit::textChanged, this, &TRapprochement::Calcule);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::hide);
    connect(&budget_, &TBudget::soldesChanges, this, [this] {
        if (isVisible())
            Calcule();
    });
    Calcule();
}

TRapprochement::~TRapprochement() = default;

void TRapprochement::Montre()
{
    Calcule();
    show();
    // The first time beside the ledger, never over its grid and balances; then where the user
    // left it. Placed once shown: a window manager places a new window its own way.
    if (!place_) {
        place_ = true;
        const QPoint coin = budget_.mapToGlobal(QPoint(budget_.width() + 12, 0));
        const QRect ecran = budget_.screen() ? budget_.screen()->availableGeometry() : QRect();
        if (ecran.isEmpty() || coin.x() + frameGeometry().width() <= ecran.right())
            move(coin);
    }
    raise();
    activateWindow();
    ui_->date->setFocus();
}

void TRapprochement::Propose(const std::string& date, double solde)
{
    ui_->date->SetTexte(VersQ(date));
    ui_->solde->setText(VersQ(FormatMontant(solde)));
    Montre();
}

void TRapprochement::Calcule()
{
    ui_->compte->setText(VersQ(budget_.Noyau().MoisAffiche().NomCompte()));
    auto vide = [this](const QString& consigne) {
        AfficheEntier(ui_->pointe, QString());
        AfficheEntier(ui_->ecart, QString());
        ui_->resultat->setText(consigne);
    };
    const std::string date = Vers1252(ui_->date->Texte());
    const int jour = CleJour(date);
    if (jour == 0) {
        vide(QStringLiteral("Tapez la date du relevé (jj/mm/aaaa)."));
        return;
    }
    std::string texte = Vers1252(ui_->solde->text().trimmed());
    if (const auto point = texte.find('.'); point != std::string::npos)
        texte[point] = ',';
    double releve;
    if (texte.empty() || !EssaieLitMontant(texte, releve)) {
        vide(texte.empty() ? QStringLiteral("Tapez le solde du relevé.")
                           : QStringLiteral("Le solde du relevé se tape comme un montant : 1234,56."));
        return;
    }
    const auto soldes = budget_.SoldesAffiches(jour);
    if (!soldes) {
        vide(QStringLiteral("Le solde d'ouverture du compte ne se lit pas comme un montant : corrigez-le "
                            "dans Fichier > Comptes."));
        return;
    }
    AfficheEntier(ui_->pointe, VersQ(FormatMontant(soldes->pointe)));
    AfficheEntier(ui_->ecart, VersQ(FormatMontant(EcartReleve(releve, soldes->pointe))));
    ui_->resultat->setText(ReleveRapproche(releve, soldes->pointe)
                               ? QStringLiteral("Le relevé est rapproché")
                               : QStringLiteral("Pointez dans le livre (Pointage, colonne de droite) les "
                                                "écritures du relevé jusqu'à un écart nul."));
}
