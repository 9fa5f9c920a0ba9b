#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "desk/calculator_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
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
    horloge1_ = new THorloge(horloge_, messages_, cadre);
    pocket_ = new TPocket(messages_, cadre);
    eurof_ = new TEurof(cadre);
    form3_ = new TForm3(messages_, cadre);
    comptes_ = new TComptes(messages_, *form3_, cadre);
    postes_ = new TPostes(messages_, cadre);
    budget_ = new TBudget(messages_, horloge_, *postes_);
    principale_->AccueilleBudget(*budget_);

    donnees_.Ajoute(comptes_->Table());
    donnees_.Ajoute(postes_->Table());
    donnees_.Ajoute(budget_->Core());

    principale_->Branche("Horloge1", [this] {
        horloge1_->FormActivate();
        Ouvre(*horloge1_);
    });
    principale_->Branche("Calculatrice1", [this] {
        pocket_->FormActivate();
        Ouvre(*pocket_);
    });
    principale_->Branche("Euro1", [this] {
        eurof_->FormActivate();
        Ouvre(*eurof_);
    });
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
