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
#include "help/help_window.h"
#include "help/pages.h"
#include "ledger/budget_window.h"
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

namespace {

// The window in `fenetre`, built by `construit` at the first call.
template <class T, class F> T& AuBesoin(T*& fenetre, F&& construit)
{
    if (!fenetre)
        fenetre = construit();
    return *fenetre;
}

} // namespace

Appli::Appli(Messages& messages, const Horloge& horloge)
    : messages_(messages), horloge_(horloge), dossier_(horloge)
{
    auto splash = std::make_unique<TSplash>();
    splash->Montre();
    QApplication::setApplicationName(QStringLiteral("Varnel Budget"));

    // What the start-up shows: the frame and the ledger.
    principale_ = std::make_unique<TMainForm>(*this);
    budget_ = new TBudget(messages_, horloge_, dossier_.budget(), dossier_.postes());
    principale_->AccueilleBudget(*budget_);
}

Appli::~Appli() = default;

bool Appli::Demarre()
{
    // One program per data folder: a second one would overwrite the first one's save.
    verrou_ = std::make_unique<QLockFile>(QString::fromLocal8Bit(NomFichier(dossier_.FichierBase(), ".lck")));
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
    const Dossier::Rapport rapport = dossier_.Charge();
    if (!rapport.recuperation.empty())
        messages_.Informe(VersQ(rapport.recuperation));
    for (const auto& avis : rapport.avis)
        messages_.Informe(VersQ(avis));
    for (const auto& erreur : rapport.erreurs)
        messages_.Erreur(VersQ(erreur));
    MarqueLectureSeule();
    principale_->ChoisitPremierCompte();
    budget_->Active();
}

void Appli::MarqueLectureSeule()
{
    budget_->SetLectureSeule(!dossier_.Lu(dossier_.budget()));
    budget_->SetPostesLectureSeule(!dossier_.Lu(dossier_.postes()));
    if (comptes_)
        comptes_->SetLectureSeule(!dossier_.Lu(dossier_.comptes()));
    if (postes_)
        postes_->SetLectureSeule(!dossier_.Lu(dossier_.postes()));
    if (virement_)
        virement_->SetLectureSeule(!dossier_.Lu(dossier_.virements()));
    if (debitDiffere_)
        debitDiffere_->SetLectureSeule(!dossier_.Lu(dossier_.debits()));
    if (tableauP_)
        tableauP_->SetLectureSeule(!dossier_.Lu(dossier_.previsions()));
}

bool Appli::Quitte()
{
    const auto nonLus = dossier_.NonLus();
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
    return Garde(messages_, [this] { dossier_.Sauve(); });
}

void Appli::Ouvre(QDialog& fenetre)
{
    budget_->Desactive();
    fenetre.exec();
    budget_->Active();
}

void Appli::Execute(Commande commande)
{
    switch (commande) {
    case Commande::Comptes:
        Ouvre(Comptes());
        return;
    case Commande::Postes:
        Postes().raise();
        Ouvre(Postes());
        return;
    case Commande::Virements:
        Ouvre(Virement());
        return;
    case Commande::Debits:
        Ouvre(DebitDiffere());
        return;
    case Commande::Quitter:
        principale_->Quitter();
        return;
    case Commande::Copier:
        budget_->Copier();
        return;
    case Commande::Coller:
        budget_->Coller();
        return;
    case Commande::Rechercher:
        Ouvre(Rechercher());
        return;
    case Commande::Saisie:
        principale_->Saisie();
        return;
    case Commande::Soldes:
        OuvreSoldes();
        return;
    case Commande::Repartition:
        Repartition().SetCompte(principale_->CompteCourant());
        Ouvre(Repartition());
        return;
    case Commande::Bilan:
        Ouvre(Bilan());
        return;
    case Commande::Pointage:
        principale_->Pointage();
        return;
    case Commande::Tableau:
        Ouvre(TableauP());
        return;
    case Commande::Etat:
        Ouvre(EtatP());
        return;
    case Commande::Emprunts:
        Ouvre(Emprunt());
        return;
    case Commande::Placements:
        Ouvre(Placement());
        return;
    case Commande::BlocNotes:
        Ouvre(Bnotes());
        return;
    case Commande::Calendrier:
        Ouvre(Calendrier());
        return;
    // These tools start afresh at each opening from the frame.
    case Commande::Calculatrice:
        Pocket().FormActivate();
        Ouvre(Pocket());
        return;
    case Commande::Horloge:
        FenetreHorloge().FormActivate();
        Ouvre(FenetreHorloge());
        return;
    case Commande::Euro:
        Eurof().FormActivate();
        Ouvre(Eurof());
        return;
    case Commande::Sommaire:
        principale_->Aide().Montre(PageSommaire);
        return;
    case Commande::APropos:
        Ouvre(APropos());
        return;
    }
}

void Appli::OuvreSoldes()
{
    // The month on screen first, so that an entry just typed is in its balance.
    dossier_.budget().EcritMois();
    std::vector<std::string> soldes = dossier_.comptes().Lignes();
    if (Garde(messages_, [&] { budget_->Soldes(soldes); })) {
        Soldes().Init(soldes);
        Ouvre(Soldes());
    }
}

TAboutBox& Appli::APropos()
{
    return AuBesoin(aPropos_, [this] { return new TAboutBox(principale_.get()); });
}

THorloge& Appli::FenetreHorloge()
{
    return AuBesoin(horloge1_, [this] { return new THorloge(horloge_, messages_, principale_.get()); });
}

TPocket& Appli::Pocket()
{
    return AuBesoin(pocket_, [this] { return new TPocket(messages_, principale_.get()); });
}

TEurof& Appli::Eurof()
{
    return AuBesoin(eurof_, [this] { return new TEurof(principale_.get()); });
}

TForm3& Appli::Form3()
{
    return AuBesoin(form3_, [this] { return new TForm3(messages_, principale_.get()); });
}

TComptes& Appli::Comptes()
{
    return AuBesoin(comptes_, [this] {
        auto* f = new TComptes(messages_, dossier_.comptes(), Form3(), principale_.get());
        f->SetLectureSeule(!dossier_.Lu(dossier_.comptes()));
        // Deletion judges use by fact, on the store as last written back.
        f->SetEmploi([this](const std::string& nom) { return dossier_.CompteEmploye(nom); });
        QObject::connect(f, &TComptes::comptesModifies, principale_.get(),
                         [this] { principale_->SuitComptes(); });
        return f;
    });
}

TPostes& Appli::Postes()
{
    return AuBesoin(postes_, [this] {
        auto* f = new TPostes(messages_, dossier_.postes(), principale_.get());
        f->SetLectureSeule(!dossier_.Lu(dossier_.postes()));
        QObject::connect(f, &TPostes::postesModifies, budget_, [this] { budget_->RemplitPostes(); });
        return f;
    });
}

TCalendrier& Appli::Calendrier()
{
    return AuBesoin(calendrier_, [this] { return new TCalendrier(horloge_, principale_.get()); });
}

TBnotes& Appli::Bnotes()
{
    return AuBesoin(bnotes_, [this] { return new TBnotes(messages_, dossier_.notes(), principale_.get()); });
}

TEmprunt& Appli::Emprunt()
{
    return AuBesoin(emprunt_, [this] { return new TEmprunt(messages_, horloge_, principale_.get()); });
}

TPlacement& Appli::Placement()
{
    return AuBesoin(placement_, [this] { return new TPlacement(messages_, horloge_, principale_.get()); });
}

TTableauP& Appli::TableauP()
{
    return AuBesoin(tableauP_, [this] {
        auto* f = new TTableauP(horloge_, dossier_.previsions(), dossier_.postes(), principale_.get());
        f->SetLectureSeule(!dossier_.Lu(dossier_.previsions()));
        return f;
    });
}

TEtatP& Appli::EtatP()
{
    return AuBesoin(etatP_, [this] {
        return new TEtatP(messages_, horloge_, dossier_.budget().Store(), dossier_.postes(),
                          dossier_.previsions(), principale_.get());
    });
}

TVirement& Appli::Virement()
{
    return AuBesoin(virement_, [this] {
        auto* f = new TVirement(messages_, dossier_.virements(), dossier_.comptes(), dossier_.postes(),
                                principale_.get());
        f->SetLectureSeule(!dossier_.Lu(dossier_.virements()));
        return f;
    });
}

TDebitDiffere& Appli::DebitDiffere()
{
    return AuBesoin(debitDiffere_, [this] {
        auto* f = new TDebitDiffere(messages_, dossier_.debits(), dossier_.comptes(), principale_.get());
        f->SetLectureSeule(!dossier_.Lu(dossier_.debits()));
        return f;
    });
}

TSoldes& Appli::Soldes()
{
    return AuBesoin(soldes_, [this] { return new TSoldes(horloge_, principale_.get()); });
}

TRepartition& Appli::Repartition()
{
    return AuBesoin(repartition_, [this] {
        return new TRepartition(dossier_.budget().Store(), dossier_.postes(), horloge_, principale_.get());
    });
}

TBilan& Appli::Bilan()
{
    return AuBesoin(bilan_, [this] {
        return new TBilan(dossier_.budget().Store(), dossier_.postes(), horloge_, principale_.get());
    });
}

TRechercher& Appli::Rechercher()
{
    return AuBesoin(rechercher_, [this] {
        return new TRechercher(dossier_.budget().Store(), dossier_.postes(), messages_, horloge_,
                               principale_.get());
    });
}
