#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "desk/calculator_window.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "ledger/budget_window.h"
#include "ledger/posting.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/search_window.h"
#include "tables/account_dialog.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/guard.h"
#include "ui/text.h"

#include "common/text.h"

#include <QApplication>
#include <QLockFile>

Appli::Appli(Messages& messages, const Horloge& horloge) : messages_(messages), horloge_(horloge)
{
    auto splash = std::make_unique<TSplash>();
    splash->Montre();
    QApplication::setApplicationName(QStringLiteral("Varnel Budget"));

    // The windows, in the start-up order.
    principale_ = std::make_unique<TMainForm>(*this);
    QWidget* cadre = principale_.get();
    aPropos_ = new TAboutBox(cadre);
    calendrier_ = new TCalendrier(horloge_, cadre);
    horloge1_ = new THorloge(horloge_, messages_, cadre);
    pocket_ = new TPocket(messages_, cadre);
    eurof_ = new TEurof(cadre);
    form3_ = new TForm3(messages_, cadre);
    comptes_ = new TComptes(messages_, *form3_, cadre);
    postes_ = new TPostes(messages_, cadre);
    budget_ = new TBudget(messages_, horloge_, *postes_);
    principale_->AccueilleBudget(*budget_);
    const Ecritures& store = budget_->Core().Store();
    soldes_ = new TSoldes(horloge_, cadre);
    repartition_ = new TRepartition(store, *postes_, horloge_, cadre);
    bilan_ = new TBilan(store, *postes_, horloge_, cadre);
    tableauP_ = new TTableauP(horloge_, *postes_, cadre);
    etatP_ = new TEtatP(messages_, horloge_, store, *postes_, *tableauP_, cadre);
    emprunt_ = new TEmprunt(messages_, horloge_, cadre);
    placement_ = new TPlacement(messages_, horloge_, cadre);
    bnotes_ = new TBnotes(messages_, cadre);
    virement_ = new TVirement(messages_, *comptes_, *postes_, cadre);
    debitDiffere_ = new TDebitDiffere(messages_, *comptes_, cadre);
    rechercher_ = new TRechercher(store, *postes_, messages_, horloge_, cadre);

    // The data files, in the load and save order.
    donnees_.Ajoute(comptes_->Table());
    donnees_.Ajoute(postes_->Table());
    donnees_.Ajoute(virement_->Table());
    donnees_.Ajoute(debitDiffere_->Table());
    donnees_.Ajoute(budget_->Core());
    donnees_.Ajoute(tableauP_->Table());
    donnees_.Ajoute(bnotes_->Bloc());
    budget_->Core().ApresChargement([this](Ecritures& ecritures) { PosteEcheances(ecritures); });

    // The menu commands of the windows.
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
    principale_->Branche("Virements1", [this] { Ouvre(*virement_); });
    principale_->Branche("Debits1", [this] { Ouvre(*debitDiffere_); });
    principale_->Branche("Tableau1", [this] { Ouvre(*tableauP_); });
    principale_->Branche("Etat1", [this] { Ouvre(*etatP_); });
    principale_->Branche("Emprunts1", [this] { Ouvre(*emprunt_); });
    principale_->Branche("Placements1", [this] { Ouvre(*placement_); });
    principale_->Branche("BlocNotes1", [this] { Ouvre(*bnotes_); });
    principale_->Branche("Calendrier1", [this] { Ouvre(*calendrier_); });
    // These tools start afresh at each opening from the frame.
    principale_->Branche("Calculatrice1", [this] {
        pocket_->FormActivate();
        Ouvre(*pocket_);
    });
    principale_->Branche("Horloge1", [this] {
        horloge1_->FormActivate();
        Ouvre(*horloge1_);
    });
    principale_->Branche("Euro1", [this] {
        eurof_->FormActivate();
        Ouvre(*eurof_);
    });
}

Appli::~Appli() = default;

bool Appli::Demarre()
{
    // One program per data folder: a second one would overwrite the first one's save.
    verrou_ = std::make_unique<QLockFile>(QString::fromLocal8Bit(NomFichier(donnees_.FichierBase(), ".lck")));
    verrou_->setStaleLockTime(0); // a running program's lock never goes stale by age
    if (!verrou_->tryLock()) {
        verrou_.reset();
        messages_.Erreur(QStringLiteral(
            "Les données de ce dossier sont déjà ouvertes par un autre exemplaire du programme."));
        return false;
    }
    principale_->showMaximized();
    return true;
}

void Appli::Libere()
{
    verrou_.reset();
}

void Appli::Charge()
{
    const std::string recuperation = MessageRecuperation(donnees_.Recupere());
    if (!recuperation.empty())
        messages_.Informe(VersQ(recuperation));
    for (const auto& echec : donnees_.ChargeTout())
        messages_.Erreur(VersQ(echec.message));
    // A table whose file did not load is shown but not changed: it is not saved either.
    comptes_->SetLectureSeule(!donnees_.Charge(comptes_->Table()));
    postes_->SetLectureSeule(!donnees_.Charge(postes_->Table()));
    virement_->SetLectureSeule(!donnees_.Charge(virement_->Table()));
    debitDiffere_->SetLectureSeule(!donnees_.Charge(debitDiffere_->Table()));
    budget_->SetLectureSeule(!donnees_.Charge(budget_->Core()));
    tableauP_->SetLectureSeule(!donnees_.Charge(tableauP_->Table()));
    principale_->ChoisitPremierCompte();
    budget_->Active();
}

bool Appli::Quitte()
{
    const auto nonLus = donnees_.NonCharges();
    if (!nonLus.empty()) {
        QString noms;
        for (const auto& n : nonLus)
            noms += (noms.isEmpty() ? QString() : QStringLiteral(", ")) + VersQ(n);
        const QString question =
            nonLus.size() == 1
                ? QStringLiteral("Le fichier %1 n'a pas pu être lu au démarrage : il ne sera pas enregistré. "
                                 "Quitter quand même ?")
                : QStringLiteral("Les fichiers %1 n'ont pas pu être lus au démarrage : ils ne seront pas "
                                 "enregistrés. Quitter quand même ?");
        if (!messages_.Confirme(question.arg(noms)))
            return false;
    }
    // A category first used in this run reaches the categories file with its mark.
    budget_->RendPostes();
    return Garde(messages_, [this] { donnees_.SauveTout(); });
}

void Appli::PosteEcheances(Ecritures& store)
{
    // Transfers first: a deferred debit's total counts what they posted on its account.
    const Date jour = horloge_.Aujourdhui();
    const std::vector<std::string> comptes = comptes_->Table().Noms();
    std::vector<std::string> fiches;
    virement_->Table().GetVir(fiches);
    const Passage virements = VirAuto(store, fiches, jour, comptes);
    if (!virements.message.empty())
        messages_.Informe(VersQ(virements.message));
    if (virements.poste)
        virement_->Table().SetVir(fiches);
    debitDiffere_->Table().GetVir(fiches);
    const Passage debits = Differe(store, fiches, jour, comptes);
    if (!debits.message.empty())
        messages_.Informe(VersQ(debits.message));
    if (debits.poste)
        debitDiffere_->Table().SetVir(fiches);
}

void Appli::Ouvre(QDialog& fenetre)
{
    budget_->Desactive();
    fenetre.exec();
    budget_->Active();
}
