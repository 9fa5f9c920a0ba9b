#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "ledger/budget_window.h"
#include "ledger/posting.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "tables/account_dialog.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/guard.h"

#include <QApplication>

Appli::Appli(Messages& messages, const Horloge& horloge) : messages_(messages), horloge_(horloge)
{
    auto splash = std::make_unique<TSplash>();
    splash->Montre();
    QApplication::setApplicationName(QStringLiteral("Varnel Budget"));

    principale_ = std::make_unique<TMainForm>(*this);
    QWidget* cadre = principale_.get();
    aPropos_ = new TAboutBox(cadre);
    form3_ = new TForm3(messages_, cadre);
    comptes_ = new TComptes(messages_, *form3_, cadre);
    postes_ = new TPostes(messages_, cadre);
    budget_ = new TBudget(messages_, horloge_, *postes_);
    principale_->AccueilleBudget(*budget_);
    virement_ = new TVirement(messages_, *comptes_, *postes_, cadre);
    debitDiffere_ = new TDebitDiffere(messages_, *comptes_, cadre);

    donnees_.Ajoute(comptes_->Table());
    donnees_.Ajoute(postes_->Table());
    donnees_.Ajoute(virement_->Table());
    donnees_.Ajoute(debitDiffere_->Table());
    donnees_.Ajoute(budget_->Core());
    budget_->Core().ApresChargement([this](Ecritures& store) { PosteEcheances(store); });

    principale_->Branche("Virements1", [this] { Ouvre(*virement_); });
    principale_->Branche("Debits1", [this] { Ouvre(*debitDiffere_); });
}

Appli::~Appli() = default;

void Appli::Demarre()
{
    principale_->showMaximized();
}

void Appli::Charge()
{
    Garde(messages_, [this] { donnees_.ChargeTout(); });
    principale_->ChoisitPremierCompte();
    budget_->Active();
}

bool Appli::Quitte()
{
    // A category first used in this run reaches the categories file with its mark.
    budget_->RendPostes();
    return Garde(messages_, [this] { donnees_.SauveTout(); });
}

void Appli::PosteEcheances(Ecritures& store)
{
    // Transfers first: a deferred debit's total counts what they posted on its account.
    const Date jour = horloge_.Aujourdhui();
    std::vector<std::string> fiches;
    virement_->Table().GetVir(fiches);
    if (VirAuto(store, fiches, jour)) {
        messages_.Informe(QStringLiteral("Virement automatique effectué"));
        virement_->Table().SetVir(fiches);
    }
    debitDiffere_->Table().GetVir(fiches);
    if (Differe(store, fiches, jour)) {
        messages_.Informe(QStringLiteral("Débit différé effectué"));
        debitDiffere_->Table().SetVir(fiches);
    }
}

void Appli::Ouvre(QDialog& fenetre)
{
    budget_->Desactive();
    fenetre.exec();
    budget_->Active();
}
