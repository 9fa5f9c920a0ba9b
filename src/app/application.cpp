#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "ledger/budget_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/search_window.h"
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
    const Ecritures& store = budget_->Core().Store();
    soldes_ = new TSoldes(horloge_, cadre);
    repartition_ = new TRepartition(store, *postes_, horloge_, cadre);
    bilan_ = new TBilan(store, *postes_, horloge_, cadre);
    rechercher_ = new TRechercher(store, *postes_, messages_, horloge_, cadre);
    principale_->Branche("Soldes1", [this] {
        // The month on screen first, so that an entry just typed is in its balance.
        budget_->Core().EcritMois();
        std::vector<std::string> soldes;
        comptes_->Cpt(soldes);
        if (Garde(messages_, [&] { budget_->Soldes(soldes); })) {
            soldes_->Init(soldes);
            Ouvre(*soldes_);
        }
    });
    principale_->Branche("Repartition1", [this] {
        repartition_->SetCompte(principale_->CompteCourant());
        Ouvre(*repartition_);
    });
    principale_->Branche("Bilan1", [this] { Ouvre(*bilan_); });
    principale_->Branche("Rechercher1", [this] { Ouvre(*rechercher_); });

    donnees_.Ajoute(comptes_->Table());
    donnees_.Ajoute(postes_->Table());
    donnees_.Ajoute(budget_->Core());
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

void Appli::Ouvre(QDialog& fenetre)
{
    budget_->Desactive();
    fenetre.exec();
    budget_->Active();
}
