#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "ledger/budget_window.h"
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
    tableauP_ = new TTableauP(horloge_, *postes_, cadre);
    etatP_ = new TEtatP(messages_, horloge_, budget_->Core().Store(), *postes_, *tableauP_, cadre);

    donnees_.Ajoute(comptes_->Table());
    donnees_.Ajoute(postes_->Table());
    donnees_.Ajoute(budget_->Core());
    donnees_.Ajoute(tableauP_->Table());

    principale_->Branche("Tableau1", [this] { Ouvre(*tableauP_); });
    principale_->Branche("Etat1", [this] { Ouvre(*etatP_); });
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
