#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "charts/chart_window.h"
#include "charts/series.h"
#include "desk/calculator_window.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "import/import_dialog.h"
#include "import/memory.h"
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

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/data_lock.h"

#include <optional>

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
    evolution_ = new TGraphique(messages_, cadre);
    evolution_->setObjectName(QStringLiteral("EvolutionSoldes"));
    evolution_->setWindowTitle(QStringLiteral("Evolution des soldes"));
    repartition_->AjouteCommandes(messages_);
    soldes_->AjouteCommandes(messages_);
    bilan_->AjouteCommandes(messages_);
    memoireImport_ = std::make_unique<MemoireImport>();
    import_ =
        new TImport(messages_, budget_->Core(), postes_->Table(), comptes_->Table(), *memoireImport_, cadre);

    // The data files, in the load and save order.
    donnees_.Ajoute(comptes_->Table());
    donnees_.Ajoute(postes_->Table());
    donnees_.Ajoute(virement_->Table());
    donnees_.Ajoute(debitDiffere_->Table());
    donnees_.Ajoute(budget_->Core());
    donnees_.Ajoute(tableauP_->Table());
    donnees_.Ajoute(bnotes_->Bloc());
    donnees_.Ajoute(*memoireImport_);
    budget_->Core().ApresChargement([this](Ecritures& ecritures) { PosteEcheances(ecritures); });

    // The accounts window judges use by fact, on the store as last written back.
    comptes_->SetEmploi([this](const std::string& nom) {
        // A table that could not be read cannot say the account is free.
        if (!donnees_.Charge(budget_->Core()) || !donnees_.Charge(virement_->Table()) ||
            !donnees_.Charge(debitDiffere_->Table()))
            return true;
        return CompteEmploye(nom, budget_->Core().Store(), virement_->Table().Fiches(),
                             debitDiffere_->Table().Fiches());
    });
    QObject::connect(comptes_, &TComptes::comptesModifies, principale_.get(),
                     [this] { principale_->SuitComptes(); });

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
    principale_->Branche("Rechercher1", [this] {
        std::vector<std::string> comptes;
        comptes_->Cpt(comptes);
        for (auto& c : comptes)
            c = c.substr(0, c.find(EspaceInsecable));
        rechercher_->SetComptes(std::move(comptes));
        std::optional<TRechercher::Choix> choisi;
        rechercher_->SurChoix([&](const TRechercher::Choix& c) { choisi = c; });
        Ouvre(*rechercher_);
        rechercher_->SurChoix({});
        // The entry's month in the ledger once the search has closed, its row selected.
        if (choisi && principale_->ChoisitCompte(choisi->compte)) {
            budget_->Core().AllerA(choisi->annee, choisi->mois);
            budget_->AllerAuMois(choisi->mois);
            budget_->SelectionneEcriture(choisi->date, choisi->poste, choisi->description);
        }
    });
    principale_->Branche("EvolutionSoldes1", [this] {
        // The month on screen first, as for the balances.
        budget_->Core().EcritMois();
        std::vector<std::string> comptes;
        comptes_->Cpt(comptes);
        const Date jour = horloge_.Aujourdhui();
        const Periode debut = DebutParDefaut(Periode(jour.annee, jour.mois));
        evolution_->ChoixPeriode(
            debut.Annee(), debut.NumeroMois(), 24, [this, comptes](int annee, int mois, int nombre) {
                SoldesMensuels soldes;
                Garde(messages_, [&] {
                    soldes = SoldesParMois(budget_->Core().Store(), comptes, Periode(annee, mois), nombre);
                });
                evolution_->CourbesSoldes(QStringLiteral("Soldes en fin de mois"), soldes);
            });
        Ouvre(*evolution_);
    });
    principale_->Branche("Importer1", [this] {
        if (!donnees_.Charge(budget_->Core()) || !donnees_.Charge(*memoireImport_)) {
            messages_.Erreur(QStringLiteral("Les données n'ont pas pu être lues au démarrage : "
                                            "rien ne peut être importé."));
            return;
        }
        budget_->Desactive();
        import_->Lance(principale_->CompteCourant());
        budget_->Active();
    });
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
    const std::string nom = NomFichier(donnees_.FichierBase(), ".lck");
    verrou_ = std::make_unique<VerrouDonnees>();
    const auto etat = verrou_->Prend(nom);
    if (etat != VerrouDonnees::Etat::Pris) {
        const QFileInfo fichier(QString::fromLocal8Bit(nom));
        const QString dossier = QDir::toNativeSeparators(fichier.absolutePath());
        const QString lck = fichier.fileName();
        QString texte;
        switch (etat) {
        case VerrouDonnees::Etat::AutreExemplaire:
            texte = QStringLiteral(
                "Les données de ce dossier sont déjà ouvertes par un autre exemplaire du programme.");
            break;
        case VerrouDonnees::Etat::AutreProgramme:
            texte = QStringLiteral(
                        "Les données du dossier %1 sont ouvertes par un autre utilisateur ou sur un autre "
                        "ordinateur (verrou %2).")
                        .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::LectureSeule:
            texte = QStringLiteral(
                        "Le dossier %1 est en lecture seule : le programme ne peut ni y poser son verrou "
                        "%2 ni y enregistrer les données.")
                        .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::Plein:
            texte = QStringLiteral(
                        "Le disque du dossier %1 est plein : le programme ne peut ni y poser son verrou "
                        "%2 ni y enregistrer les données. Libérez de la place puis relancez-le.")
                        .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::Interdit:
            texte =
                QStringLiteral("Le programme n'a pas le droit d'écrire dans le dossier %1 : il ne peut ni y "
                               "poser son verrou %2 ni y enregistrer les données.")
                    .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::PasUnFichier:
            texte = QStringLiteral(
                        "Dans le dossier %1, %2 n'est pas un fichier ordinaire : retirez-le pour ouvrir "
                        "les données.")
                        .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::AutreErreur:
        case VerrouDonnees::Etat::Pris:
            texte =
                QStringLiteral("Le verrou %2 ne peut pas être posé dans le dossier %1 (erreur système %3).")
                    .arg(dossier, lck)
                    .arg(verrou_->Erreur());
            break;
        }
        verrou_.reset();
        messages_.Erreur(texte);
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
    const auto bilan = donnees_.Recupere();
    const std::string recuperation = MessageRecuperation(bilan);
    if (!recuperation.empty()) {
        if (bilan.etat == Recuperation::Terminee || bilan.etat == Recuperation::Annulee)
            messages_.Informe(VersQ(recuperation));
        else
            messages_.Erreur(VersQ(recuperation));
    }
    // The read errors first, in the load order, then what the postings did.
    annonces_.clear();
    for (const auto& echec : donnees_.ChargeTout())
        messages_.Erreur(VersQ(echec.message));
    for (const auto& annonce : annonces_)
        messages_.Informe(annonce);
    annonces_.clear();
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
        annonces_.push_back(VersQ(virements.message));
    if (virements.poste)
        virement_->Table().SetVir(fiches);
    debitDiffere_->Table().GetVir(fiches);
    const Passage debits = Differe(store, fiches, jour, comptes);
    if (!debits.message.empty())
        annonces_.push_back(VersQ(debits.message));
    if (debits.poste)
        debitDiffere_->Table().SetVir(fiches);
}

void Appli::Ouvre(QDialog& fenetre)
{
    budget_->Desactive();
    fenetre.exec();
    budget_->Active();
}
