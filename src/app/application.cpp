#include "app/application.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore_dialog.h"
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

#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "app/data_lock.h"

#include <optional>
#include <unistd.h>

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
    // Every save keeps the set it replaces first.
    donnees_.GardeAvantRemplacement(horloge_);
    principale_->Branche("Enregistrer1", [this] { Enregistre(); });
    restauration_ = new TRestauration(principale_.get());
    principale_->Branche("Restaurer1", [this] { Restaure(); });
    // The program starts again on the same data folder, the current directory by now.
    relance_ = [] {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), {QDir::currentPath()});
    };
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
    // The program ends by the user's choice: saved, or left without saving.
    if (suivi_)
        suivi_->Retire();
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
    if (bilan.etat != Recuperation::Impossible && bilan.etat != Recuperation::Refusee) {
        donnees_.TermineRestauration();
        OffreReprise();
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
    // The ledger's categories are those of the categories window only while no window is open
    // over it: only then may their marks be handed back.
    suivi_ = std::make_unique<SuiviReprise>(donnees_, budget_->Core(), [this] {
        if (!QApplication::activeModalWidget())
            budget_->RendPostes();
    });
    principale_->ChoisitPremierCompte();
    budget_->Active();
}

bool Appli::Quitte()
{
    return SauveTout(QStringLiteral("Quitter quand même ?"));
}

bool Appli::Enregistre()
{
    return SauveTout(QStringLiteral("Enregistrer quand même ?"));
}

bool Appli::SauveTout(const QString& suite)
{
    const auto nonLus = donnees_.NonCharges();
    if (!nonLus.empty()) {
        QString noms;
        for (const auto& n : nonLus)
            noms += (noms.isEmpty() ? QString() : QStringLiteral(", ")) + VersQ(n);
        const QString question =
            nonLus.size() == 1
                ? QStringLiteral(
                      "Le fichier %1 n'a pas pu être lu au démarrage : il ne sera pas enregistré. ")
                : QStringLiteral("Les fichiers %1 n'ont pas pu être lus au démarrage : ils ne seront pas "
                                 "enregistrés. ");
        if (!messages_.Confirme(question.arg(noms) + suite))
            return false;
    }
    // A category first used in this run reaches the categories file with its mark.
    budget_->RendPostes();
    if (!Garde(messages_, [this] { donnees_.SauveTout(); }))
        return false;
    if (suivi_)
        suivi_->Retire(); // saved: nothing is left to recover
    return true;
}

void Appli::SuitReprise()
{
    if (suivi_)
        suivi_->Tic(horloge_.Maintenant());
}

void Appli::OffreReprise()
{
    const std::string chemin = SuiviReprise::Chemin(donnees_);
    RetireTemporaires(chemin);
    if (!FichierExiste(chemin))
        return;
    Reprise reprise;
    bool lu = false;
    try {
        lu = LitReprise(ChargeOctets(chemin).Vue(), reprise);
    } catch (const ErreurFichier&) {
    }
    const bool ledger = !reprise.retraits.empty() || !reprise.ajouts.empty();
    if (!lu) {
        messages_.Erreur(
            QStringLiteral("Le fichier %1 des modifications non enregistrées est abîmé : elles ne "
                           "peuvent pas être reprises.")
                .arg(VersQ(NomFichier("Budget.bgt", ".rec"))));
    } else if (ledger && TailleFichier(NomFichier(donnees_.FichierBase(), ".bgt")) != reprise.tailleLedger) {
        messages_.Informe(
            QStringLiteral("Des modifications non enregistrées du %1 ont été retrouvées, mais le "
                           "fichier des écritures a changé depuis : elles ne peuvent pas être "
                           "reprises.")
                .arg(TexteInstant(reprise.instant)));
    } else if (messages_.Confirme(
                   QStringLiteral(
                       "Des modifications non enregistrées du %1 ont été retrouvées : les reprendre ?")
                       .arg(TexteInstant(reprise.instant)))) {
        // Taken back through the save, the files they change kept as a backup first. Failing,
        // the file stays for the next start.
        if (!Garde(messages_, [&] { donnees_.Reprend(reprise); }))
            return;
    }
    ::unlink(chemin.c_str());
}

void Appli::Restaure()
{
    budget_->Core().EcritMois();
    const Sauvegardes sauvegardes(donnees_.Dossier());
    const auto liste = sauvegardes.Liste();
    if (liste.empty()) {
        messages_.Informe(
            QStringLiteral("Il n'y a encore aucune sauvegarde : une sauvegarde des fichiers est "
                           "faite à chaque enregistrement."));
        return;
    }
    restauration_->Montre(liste);
    budget_->Desactive();
    const bool choisi = restauration_->exec() == QDialog::Accepted && restauration_->Choix() >= 0;
    budget_->Active();
    if (!choisi)
        return;
    const InfoSauvegarde& s = liste[static_cast<std::size_t>(restauration_->Choix())];
    const auto cibles = donnees_.Cibles();
    std::vector<FichierGarde> jeu;
    if (!Garde(messages_, [&] { jeu = sauvegardes.Lit(s.fichier, {cibles.begin(), cibles.end()}); }))
        return;
    QStringList remplaces, retires;
    const auto existants = donnees_.Existants();
    for (const auto& f : jeu)
        remplaces << VersQ(f.nom);
    for (const auto& n : existants)
        if (!remplaces.contains(VersQ(n)))
            retires << VersQ(n);
    QString question =
        QStringLiteral("Restaurer la sauvegarde du %1 (%2 %3) ? Ses fichiers %4 remplaceront ceux "
                       "du dossier, qui seront gardés dans une nouvelle sauvegarde.")
            .arg(TexteInstant(s.instant))
            .arg(s.ecritures)
            .arg(s.ecritures > 1 ? QStringLiteral("écritures") : QStringLiteral("écriture"))
            .arg(remplaces.join(QStringLiteral(", ")));
    if (retires.size() == 1)
        question +=
            QStringLiteral(" Le fichier %1, absent de cette sauvegarde, sera retiré.").arg(retires[0]);
    else if (retires.size() > 1)
        question += QStringLiteral(" Les fichiers %1, absents de cette sauvegarde, seront retirés.")
                        .arg(retires.join(QStringLiteral(", ")));
    if (donnees_.Modifie())
        question += QStringLiteral(" Les modifications non enregistrées seront perdues.");
    question += QStringLiteral(" Le programme redémarrera ensuite.");
    if (!messages_.ConfirmePrudent(question))
        return;
    if (!Garde(messages_, [&] { donnees_.Restaure(jeu); }))
        return;
    // The tables in memory are the replaced ones: the program reads the restored files afresh,
    // and saves nothing of its own on the way out.
    if (suivi_)
        suivi_->Retire();
    Libere();
    const bool relance = relance_ ? relance_() : false;
    if (!relance)
        messages_.Informe(
            QStringLiteral("La sauvegarde est restaurée, mais le programme n'a pas pu redémarrer "
                           "de lui-même : relancez-le."));
    principale_->FermeSansEnregistrer();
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
