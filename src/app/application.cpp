/*
 * Runs the program around one data folder: it builds the frame and the ledger, locks the folder,
 * loads the data, answers the menu commands, then saves and lets the folder go. The constructor
 * comes first, then Demarre(), which settles whether the run may write, then Charge(), which fills
 * the tables and starts the recovery tracking. A command goes from its row in Definitions to a
 * method of Appli, which usually opens a window built on first use and kept. Opening a modal
 * window puts the ledger aside meanwhile, and changes to some tables are recorded as one undo
 * step. A read-only run holds no lock.
 */
#include "app/application.h"

#include "app/about_dialog.h"
#include "app/conflict_copies.h"
#include "app/conflict_merge.h"
#include "app/conflict_merge_dialog.h"
#include "app/data_folder.h"
#include "app/data_seal.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/welcome_window.h"
#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore_dialog.h"
#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "charts/chart_window.h"
#include "charts/series.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "desk/pocket_window.h"
#include "forecast/forecast_report_window.h"
#include "forecast/forecast_table_window.h"
#include "forecast/forecast_year_window.h"
#include "help/help_window.h"
#include "help/pages.h"
#include "import/import_dialog.h"
#include "import/rules_dialog.h"
#include "ledger/balances.h"
#include "ledger/budget_window.h"
#include "ledger/reconcile_dialog.h"
#include "recurring/deferred_debits_window.h"
#include "recurring/transfers_window.h"
#include "reports/annual_summary_window.h"
#include "reports/balances_window.h"
#include "reports/breakdown_window.h"
#include "reports/category_months_window.h"
#include "reports/chart_series.h"
#include "reports/search_window.h"
#include "tables/account_dialog.h"
#include "tables/accounts_window.h"
#include "tables/categories_window.h"
#include "ui/guard.h"
#include "ui/qt_text.h"

#include "common/amount.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>

#include "app/data_lock.h"

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

// A window that changes a table, in a run that may write nothing: its title says why its
// commands are greyed.
void TitreLectureSeule(QWidget& fenetre, const Dossier& dossier)
{
    // The test is on the whole run, not on one table. The text is added to the title the window
    // has already, so this is called from the builders passed to AuBesoin(), which run once per
    // window; a second call would add the words twice.
    if (dossier.EnLectureSeule() != Dossier::LectureSeule::Non)
        fenetre.setWindowTitle(fenetre.windowTitle() + QStringLiteral(" (lecture seule)"));
}

// Every command of the menu bar, in the order of Commande, with what it does. The first key is
// shown in the menu. Ctrl+Shift keeps the Ctrl letters to the text fields (Ctrl+C copies the
// selected text there); Quitter also answers the desktop's Ctrl+Q.
constexpr Definition Definitions[] = {
    {Commande::Comptes, "Fichier", false, "Comptes1", u"&Comptes", u"", "Ctrl+Shift+A",
     [](Appli& a) { a.Ouvre(a.FenetreComptes()); }},
    {Commande::Postes, nullptr, false, "Postes1", u"&Postes", u"", "Ctrl+Shift+P",
     [](Appli& a) {
         a.FenetrePostes().raise();
         a.Ouvre(a.FenetrePostes());
     }},
    {Commande::Importer, nullptr, true, "Importer1", u"&Importer un relevé...",
     u"Importer un relevé de la banque (OFX, QIF, CSV)", "Ctrl+I", [](Appli& a) { a.Importe(); }},
    {Commande::Regles, nullptr, false, "Regles1", u"Rè&gles d'affectation...",
     u"Les postes donnés aux opérations importées", "Ctrl+Shift+I", [](Appli& a) { a.OuvreRegles(); }},
    {Commande::Virements, nullptr, true, "Virements1", u"&Virements automatiques", u"", "Ctrl+Shift+T",
     [](Appli& a) {
         // What these windows change is one step per opening: their cards mark the list at every key.
         a.Ouvre(a.FenetreVirements(), "la modification des virements",
                 [&a](Pas& p) { GardeTable(p, a.Donnees().virements()); });
     }},
    {Commande::Debits, nullptr, false, "Debits1", u"&Débits différés", u"Comptes à débit différé",
     "Ctrl+Shift+D",
     [](Appli& a) {
         // The step's name is a plain byte string, where \xE9 is one accented letter. It is cut in
         // two because a hex escape takes in all the hex digits that follow: unsplit, \xE9b would
         // be read as one number too large for a char. In "diff\xE9r" the r ends the escape by
         // itself.
         a.Ouvre(a.FenetreDebitsDifferes(),
                 "la modification des d\xE9"
                 "bits diff\xE9r\xE9s",
                 [&a](Pas& p) { GardeTable(p, a.Donnees().debits()); });
     }},
    {Commande::Enregistrer, nullptr, true, "Enregistrer1", u"&Enregistrer",
     u"Enregistrer les modifications sans quitter", "Ctrl+S", [](Appli& a) { a.Enregistre(); }},
    {Commande::Restaurer, nullptr, false, "Restaurer1", u"&Restaurer une sauvegarde...",
     u"Revenir aux fichiers d'un enregistrement passé", "Ctrl+Shift+U", [](Appli& a) { a.Restaure(); }},
    {Commande::RepriseCopie, nullptr, false, "RepriseCopie1", u"Reprendre une copie en con&flit...",
     u"Ajouter les écritures d'une copie en conflit laissée par un service de synchronisation",
     "Ctrl+Shift+Y", [](Appli& a) { a.ReprendCopieEnConflit(); }},
    {Commande::Quitter, nullptr, true, "Quitter1", u"&Quitter", u"Quitter l'application", "Alt+X; Ctrl+Q",
     [](Appli& a) { a.Cadre().Quitter(); }},
    {Commande::Annuler, "Edition", false, "Annuler1", u"&Annuler",
     u"Annuler la dernière modification des données", "Ctrl+Z", [](Appli& a) { a.Defait(true); }},
    {Commande::Retablir, nullptr, false, "Retablir1", u"Ré&tablir",
     u"Rétablir la dernière modification annulée", "Ctrl+Y; Ctrl+Shift+Z", [](Appli& a) { a.Defait(false); }},
    {Commande::Copier, nullptr, true, "Copier1", u"&Copier", u"", "Ctrl+Shift+C",
     [](Appli& a) { a.FenetreBudget().Copier(); }},
    {Commande::Coller, nullptr, false, "Coller1", u"C&oller", u"", "Ctrl+Shift+V",
     [](Appli& a) { a.FenetreBudget().Coller(); }},
    {Commande::Rechercher, nullptr, true, "Rechercher1", u"&Rechercher", u"", "Ctrl+F",
     [](Appli& a) { a.OuvreRecherche(); }},
    {Commande::Saisie, "Budget", false, "Saisie1", u"&Saisie", u"Saisir une opération", "Ctrl+Shift+S",
     [](Appli& a) { a.Cadre().Saisie(); }},
    {Commande::Soldes, nullptr, true, "Soldes1", u"S&oldes des comptes", u"Soldes des comptes",
     "Ctrl+Shift+O", [](Appli& a) { a.OuvreSoldes(); }},
    {Commande::Repartition, nullptr, false, "Repartition1", u"&Répartition par postes",
     u"Répartition des opérations par postes", "Ctrl+Shift+R",
     [](Appli& a) {
         // The window is kept between openings, so it still holds the account of last time: the
         // current one is set again here. It has to come before Ouvre(), which returns only once
         // the window is closed.
         a.FenetreRepartition().SetCompte(a.Cadre().CompteCourant());
         a.Ouvre(a.FenetreRepartition());
     }},
    {Commande::Bilan, nullptr, false, "Bilan1", u"&Bilan annuel", u"Totaux par poste", "Ctrl+Shift+B",
     [](Appli& a) {
         a.FenetreBilan().SetCompte(a.Cadre().CompteCourant());
         a.Ouvre(a.FenetreBilan());
     }},
    {Commande::EvolutionSoldes, nullptr, false, "EvolutionSoldes1", u"É&volution des soldes",
     u"Solde de chaque compte en fin de mois", "Ctrl+Shift+G", [](Appli& a) { a.OuvreEvolutionSoldes(); }},
    {Commande::Pointage, nullptr, false, "Pointage1", u"&Pointage", u"Pointer les écritures", "Ctrl+Shift+K",
     [](Appli& a) { a.Cadre().Pointage(); }},
    {Commande::Tableau, nullptr, true, "Tableau1", u"&Tableau prévisionnel", u"", "Ctrl+Shift+L",
     [](Appli& a) {
         a.Ouvre(a.FenetreTableauPrevisionnel(), "la modification des pr\xE9visions",
                 [&a](Pas& p) { GardeTable(p, a.Donnees().previsions()); });
     }},
    {Commande::Etat, nullptr, false, "Etat1", u"&Etat des prévisons", u"", "Ctrl+Shift+E",
     [](Appli& a) { a.Ouvre(a.FenetreEtatPrevisions()); }},
    {Commande::Emprunts, "Outils", false, "Emprunts1", u"&Emprunts", u"Calcul d'amortissement d'un emprunt",
     "F5", [](Appli& a) { a.Ouvre(a.FenetreEmprunts()); }},
    {Commande::Placements, nullptr, false, "Placements1", u"&Placements",
     u"Calcul de rentabilité d'un placmeent", "F6", [](Appli& a) { a.Ouvre(a.FenetrePlacements()); }},
    {Commande::BlocNotes, nullptr, true, "BlocNotes1", u"&Bloc-notes", u"Bloc-notes", "F7",
     [](Appli& a) {
         a.Ouvre(a.FenetreBlocNotes(), "la modification du bloc-notes",
                 [&a](Pas& p) { GardeTable(p, a.Donnees().notes()); });
     }},
    {Commande::Calendrier, "Utilitaires", false, "Calendrier1", u"&Calendrier", u"Calendrier", "F8",
     [](Appli& a) { a.Ouvre(a.FenetreCalendrier()); }},
    {Commande::Calculatrice, nullptr, false, "Calculatrice1", u"C&alculatrice", u"Calculatrice", "F9",
     [](Appli& a) {
         // The tools start afresh at each opening from the frame.
         a.FenetreCalculatrice().FormActivate();
         a.Ouvre(a.FenetreCalculatrice());
     }},
    {Commande::Horloge, nullptr, false, "Horloge1", u"&Horloge", u"Horloge", "F11",
     [](Appli& a) {
         a.FenetreHorloge().FormActivate();
         a.Ouvre(a.FenetreHorloge());
     }},
    {Commande::Euro, nullptr, false, "Euro1", u"&Euro conversion", u"Convertisseur euro", "F12",
     [](Appli& a) {
         a.FenetreEuro().FormActivate();
         a.Ouvre(a.FenetreEuro());
     }},
    {Commande::Sommaire, "Aide", false, "Sommaire1", u"&Sommaire", u"Manuel de l'utilisateur", "F1",
     [](Appli& a) { a.Cadre().Aide().Montre(PageSommaire); }},
    {Commande::APropos, nullptr, false, "APropos1", u"&A propos...", u"Informations", "Ctrl+F1",
     [](Appli& a) { a.Ouvre(a.FenetreAPropos()); }},
    {Commande::Rapprocher, "Budget", true, "Rapprocher1", u"Rapproc&her...",
     u"Comparer le solde pointé au solde d'un relevé de la banque", "Ctrl+Shift+H",
     [](Appli& a) { a.OuvreRapprochement(); }},
    {Commande::DepensesParPoste, "Budget", true, "DepensesParPoste1", u"&Dépenses par poste",
     u"Les dépenses de chaque poste mois par mois", "Ctrl+Shift+M",
     [](Appli& a) {
         // The account names are given again at each opening, since accounts may have been added
         // or renamed after this window was built. FenetreDepensesParPoste() does not pass them
         // itself.
         a.FenetreDepensesParPoste().SetComptes(a.Donnees().comptes().Noms());
         a.Ouvre(a.FenetreDepensesParPoste());
     }},
    {Commande::PrevisionsAnnee, "Budget", false, "PrevisionsAnnee1", u"Prévisions de l'&année",
     u"Prévu et réalisé des douze mois", "Ctrl+Shift+N",
     [](Appli& a) { a.Ouvre(a.FenetrePrevisionsAnnee()); }},
};
// Execute() uses the value of the command as an index into this table, so a row out of place would
// run another command. The check stops the build instead. A new command therefore needs its row at
// the same rank as in Commande, whatever menu it appears in, as the last three rows show.
static_assert(DansLOrdre(Definitions, std::size(Definitions)),
              "one row per command, in the order of Commande");

} // namespace

// Windows are kept by type, one for each class: asking twice for the same T gives the same object,
// with whatever its last use left in it. What must be fresh at an opening is therefore set by the
// caller, not in the builder, which runs the first time only.
template <class T, class F> T& Appli::AuBesoin(F&& construit)
{
    // The lookup creates an empty slot when the type is new, and the reference is held while the
    // builder runs. That builder may come back here for another type, as FenetreComptes() does
    // with FenetreCompte(), so the container must keep its references valid when an element is
    // added, as the standard maps do.
    QWidget*& fenetre = fenetres_[std::type_index(typeid(T))];
    if (!fenetre)
        fenetre = construit();
    // The cast is unchecked. It holds because the slot of T is filled by a builder that makes a T:
    // a builder returning some other window would go unnoticed here.
    return static_cast<T&>(*fenetre);
}

// Finds a window without building it, and gives null when it has not been opened yet.
// MarqueLectureSeule() relies on this to update the open windows without creating the others.
template <class T> T* Appli::Construite() const
{
    const auto i = fenetres_.find(std::type_index(typeid(T)));
    return i == fenetres_.end() ? nullptr : static_cast<T*>(i->second);
}

// The order matters: the data folder object exists before the frame and the ledger, which take
// references to its tables, and the ledger before the connections that name it. No data is read
// here; that is left to Charge(), after the lock.
Appli::Appli(Messages& messages, const Horloge& horloge)
    : messages_(messages), horloge_(horloge), dossier_(std::make_unique<Dossier>(horloge))
{
    // The splash belongs to this local pointer, so it goes away when the constructor ends, before
    // Demarre() can ask anything.
    auto splash = std::make_unique<TSplash>();
    splash->Montre();
    QApplication::setApplicationName(QStringLiteral("Varnel Budget"));

    // What the start-up shows: the frame and the ledger.
    cadre_ = std::make_unique<TMainForm>(*this, *dossier_, horloge_, Definitions);
    budget_ = new TBudget(messages_, horloge_, dossier_->budget(), dossier_->postes());
    cadre_->AccueilleBudget(*budget_);
    // The month's balances start from the accounts' opening balances; the ledger's notices go
    // to the status line, and its offer of a backup to the command.
    budget_->SuitComptes(&dossier_->comptes());
    // The frame is the context of the connection, so the slot is dropped with it and cannot run on
    // a frame that is gone. The delay is in milliseconds: a notice stays ten seconds unless
    // another replaces it.
    QObject::connect(budget_, &TBudget::etat, cadre_.get(),
                     [this](const QString& texte) { cadre_->statusBar()->showMessage(texte, 10000); });
    QObject::connect(budget_, &TBudget::demandeRestauration, cadre_->Action(Commande::Restaurer),
                     &QAction::trigger);
    // The program starts again on the same data folder, the current directory by now.
    relance_ = [] {
        // The directory is read when a restore calls this, not when it is set. The new process is
        // detached, so it outlives this one, and the result tells Restaure() whether it could be
        // started.
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), {QDir::currentPath()});
    };
    // The Edition menu names the next undo and redo.
    dossier_->annulations().SurChangement([this] { cadre_->MontreAnnulations(dossier_->annulations()); });
}

Appli::~Appli() = default;

// Ends in one of three ways: the lock is held and a timer keeps it fresh; the run is read-only and
// verrou_ is null; or the user gives up and the answer is false. Charge(), Quitte() and the
// commands that write then go by the read-only state set here, so this must come before the load.
bool Appli::Demarre()
{
    // One program per data folder: a second one would overwrite the first one's save. When the
    // folder cannot be locked the data can still be read: nothing is written there then.
    const std::string nom = NomFichier(dossier_->FichierBase(), ".lck");
    verrou_ = std::make_unique<VerrouDonnees>();
    auto etat = verrou_->Prend(nom);
    if (etat == VerrouDonnees::Etat::AutreOrdinateur ||
        etat == VerrouDonnees::Etat::AutreOrdinateurAbandonne) {
        // Another computer's lock, carried by a sync service: never taken without the user's word.
        const VerrouDonnees::Occupant& o = verrou_->Tenant();
        const auto quand = [](long long secondes) {
            const QDateTime t = QDateTime::fromSecsSinceEpoch(secondes);
            return QStringLiteral("le %1 à %2")
                .arg(t.toString(QStringLiteral("dd/MM/yyyy")), t.toString(QStringLiteral("HH:mm")));
        };
        const QString hote = VersQ(o.hote);
        QString texte;
        // A time of zero or less means the moment the lock was taken is not known. A lock still in
        // use then shows its last refresh instead; an abandoned one uses a sentence without times.
        // For the last sign of life the later of the two times is taken, so it never comes before
        // the opening.
        if (etat == VerrouDonnees::Etat::AutreOrdinateur)
            texte =
                QStringLiteral("Ces données sont ouvertes sur l'ordinateur « %1 » depuis %2. Les ouvrir ici "
                               "aussi peut faire perdre les modifications de l'un des deux.")
                    .arg(hote, quand(o.pris > 0 ? o.pris : o.rafraichi));
        else if (o.pris > 0)
            texte =
                QStringLiteral("Ces données ont été ouvertes sur l'ordinateur « %1 » %2 et le programme ne "
                               "s'y est pas terminé (dernier signe %3). Les ouvrir ici peut faire perdre "
                               "les modifications restées sur cet ordinateur.")
                    .arg(hote, quand(o.pris), quand(std::max(o.pris, o.rafraichi)));
        else
            texte =
                QStringLiteral("Ces données ont été ouvertes sur l'ordinateur « %1 » et le programme ne s'y "
                               "est pas terminé. Les ouvrir ici peut faire perdre les modifications restées "
                               "sur cet ordinateur.")
                    .arg(hote);
        // The answer is the rank of the button, from 0. Anything other than the first two,
        // including an answer that is no button, leads to quitting, so the folder is not opened by
        // default.
        switch (messages_.Choisit(texte, {QStringLiteral("Ouvrir en lecture seule"),
                                          QStringLiteral("Ouvrir quand même"), QStringLiteral("Quitter")})) {
        // The user has chosen already, so this returns at once: going on would reach the test
        // below with a state that is not Pris and ask a second question.
        case 0:
            verrou_.reset();
            dossier_->OuvreEnLectureSeule(Dossier::LectureSeule::Choisie);
            cadre_->MontreLectureSeule(VersQ(dossier_->RefusEcriture()));
            cadre_->showMaximized();
            return true;
        case 1:
            // The second argument takes the lock over in spite of its holder. The new state
            // replaces the old one and goes through the tests below, so a takeover that fails
            // still ends in the read-only question or in quitting.
            etat = verrou_->Prend(nom, true);
            break;
        default:
            verrou_.reset();
            return false;
        }
    }
    // Each state gives a reason for the read-only run and, where the user has something to decide,
    // a text. An empty text means no question: the run goes on read-only directly. The reason
    // stays Choisie unless a case changes it.
    if (etat != VerrouDonnees::Etat::Pris) {
        const QFileInfo fichier(QString::fromLocal8Bit(nom));
        const QString dossier = QDir::toNativeSeparators(fichier.absolutePath());
        const QString lck = fichier.fileName();
        QString texte;
        auto pourquoi = Dossier::LectureSeule::Choisie;
        switch (etat) {
        case VerrouDonnees::Etat::AutreExemplaire:
            texte = QStringLiteral(
                "Les données de ce dossier sont déjà ouvertes par un autre exemplaire du programme.");
            pourquoi = Dossier::LectureSeule::Occupe;
            break;
        case VerrouDonnees::Etat::AutreProgramme:
            texte = QStringLiteral(
                        "Les données du dossier %1 sont ouvertes par un autre utilisateur ou sur un autre "
                        "ordinateur (verrou %2).")
                        .arg(dossier, lck);
            pourquoi = Dossier::LectureSeule::Occupe;
            break;
        // Nothing can be written there whatever the user answers: no question.
        case VerrouDonnees::Etat::LectureSeule:
        case VerrouDonnees::Etat::Interdit:
            pourquoi = Dossier::LectureSeule::Dossier;
            break;
        case VerrouDonnees::Etat::Plein:
            texte = QStringLiteral(
                        "Le disque du dossier %1 est plein : le programme ne peut ni y poser son verrou "
                        "%2 ni y enregistrer les données. Libérez de la place puis relancez-le.")
                        .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::PasUnFichier:
            texte = QStringLiteral(
                        "Dans le dossier %1, %2 n'est pas un fichier ordinaire : retirez-le pour pouvoir "
                        "enregistrer les données.")
                        .arg(dossier, lck);
            break;
        case VerrouDonnees::Etat::AutreErreur:
        // The two states of another computer can come back here after a forced attempt, and are
        // then told as a plain failure. Pris cannot reach this point, being excluded by the test
        // above; it is listed so that the switch names it too.
        case VerrouDonnees::Etat::AutreOrdinateur:
        case VerrouDonnees::Etat::AutreOrdinateurAbandonne:
        case VerrouDonnees::Etat::Pris:
            texte =
                QStringLiteral("Le verrou %2 ne peut pas être posé dans le dossier %1 (erreur système %3).")
                    .arg(dossier, lck)
                    .arg(verrou_->Erreur());
            break;
        }
        // The lock object is dropped only now because the text above may need its error number.
        // From here on a null verrou_ means that this run does not hold the folder.
        verrou_.reset();
        if (!texte.isEmpty() &&
            messages_.Choisit(texte + QStringLiteral(" Ouvrir les données en lecture seule, sans rien "
                                                     "pouvoir y enregistrer ?"),
                              {QStringLiteral("Ouvrir en lecture seule"), QStringLiteral("Quitter")}) != 0)
            return false;
        dossier_->OuvreEnLectureSeule(pourquoi);
        cadre_->MontreLectureSeule(VersQ(dossier_->RefusEcriture()));
    } else {
        // Another computer that gets the folder through a sync service sees the program is
        // still running here.
        rafraichit_ = std::make_unique<QTimer>();
        // The constant is in seconds and the timer counts in milliseconds: a value of 60, for
        // instance, would give 60000. The timer is also the context of its own connection, which
        // ends with it.
        rafraichit_->setInterval(VerrouDonnees::SecondesEntreRafraichissements * 1000);
        QObject::connect(rafraichit_.get(), &QTimer::timeout, rafraichit_.get(), [this] {
            // Libere() drops the lock without stopping the timer, so a tick can still come when
            // there is nothing left to refresh.
            if (verrou_)
                verrou_->Rafraichit();
        });
        rafraichit_->start();
    }
    cadre_->showMaximized();
    return true;
}

// Answers true when the action is refused, after telling the user why. The commands that write to
// the folder call it first and return on true, before they open a window or touch the ledger.
bool Appli::RefuseEnLectureSeule()
{
    if (dossier_->EnLectureSeule() == Dossier::LectureSeule::Non)
        return false;
    messages_.Informe(VersQ(dossier_->RefusEcriture()));
    return true;
}

void Appli::Libere()
{
    // The program ends by the user's choice: saved, or left without saving. A read-only run
    // leaves the recovery file where it found it: another copy's, or one for a run that can
    // take it back.
    if (suivi_ && dossier_->EnLectureSeule() == Dossier::LectureSeule::Non)
        suivi_->Retire();
    // Let go last, once the recovery file has been dealt with: if the folder were free first,
    // another copy could start in it and lose its own recovery file to this run.
    verrou_.reset();
}

// Loads the tables, then tells what happened in a fixed order: the interrupted save, the offer of
// unsaved work, the read errors, the notices. The ledger is made active only after the read-only
// marks are set and an account is chosen, and the recovery tracking starts from the tables as
// loaded.
void Appli::Charge()
{
    // What became of an interrupted save is told first: the unsaved work offered next may be
    // that very save's.
    bool dit = false;
    // The flag is set before the test for an empty text: it says that the report has been through
    // here, not that a message was shown. That keeps the second call, after the load, from telling
    // the same thing twice.
    const auto dit_ = [this, &dit](const Dossier::Rapport& r) {
        dit = true;
        if (r.recuperation.empty())
            return;
        if (r.recuperationEchouee)
            messages_.Erreur(VersQ(r.recuperation));
        else
            messages_.Informe(VersQ(r.recuperation));
    };
    // A set the sync between two computers is still carrying: nothing is posted nor written
    // before the user says what to do.
    // Esc answers the last button: the one that can lose nothing, read-only.
    const auto melange = [this](const Melange& m) {
        switch (messages_.Choisit(VersQ(MessageMelange(m)),
                                  {QStringLiteral("Attendre et revoir"), QStringLiteral("Ouvrir quand même"),
                                   QStringLiteral("Ouvrir en lecture seule")})) {
        case 0:
            return Dossier::ChoixMelange::Attendre;
        case 1:
            return Dossier::ChoixMelange::QuandMeme;
        default:
            return Dossier::ChoixMelange::LectureSeule;
        }
    };
    // Both functions are called back during the load, if at all. When the first is not called, no
    // unsaved work is offered, and the interrupted save is told from the returned report instead.
    const Dossier::Rapport rapport = dossier_->Charge(
        [&](const Dossier::Rapport& r) {
            dit_(r);
            OffreReprise();
        },
        melange);
    // Demarre() has shown this already for a run it made read-only. It is done again because the
    // load can do the same, when the user picks read-only for a mixed set of files.
    if (dossier_->EnLectureSeule() != Dossier::LectureSeule::Non)
        cadre_->MontreLectureSeule(VersQ(dossier_->RefusEcriture()));
    if (!dit)
        dit_(rapport);
    // The read errors first, in the load order, then what the postings did.
    for (const auto& erreur : rapport.erreurs)
        messages_.Erreur(VersQ(erreur));
    for (const auto& avis : rapport.avis)
        messages_.Informe(VersQ(avis));
    MarqueLectureSeule();
    // Without its accounts the ledger would look like a new, empty one. It is given the bare file
    // name, without the folder, to say which file could not be read.
    if (!dossier_->Lu(dossier_->comptes()))
        budget_->SetComptesIllisibles(
            QFileInfo(QString::fromLocal8Bit(NomFichier(dossier_->FichierBase(), ".cpt"))).fileName());
    cadre_->ChoisitPremierCompte();
    budget_->Active();
    // Until this line suivi_ is null and SuitReprise() does nothing, so a half-loaded ledger is
    // never written to the recovery file.
    suivi_ = std::make_unique<SuiviReprise>(dossier_->Fichiers(), dossier_->budget());
    // The welcome is for a first start: a folder that holds some data already (a file that
    // could not be read, categories without accounts) gets the ledger's own notice instead, and
    // so does one where nothing can be created.
    if (dossier_->Vide() && dossier_->EnLectureSeule() == Dossier::LectureSeule::Non)
        Accueille();
}

// Gives the welcome window its steps as functions and menu actions, so that it needs to know
// nothing of Appli. The functions keep a pointer to this object and call it later, after this
// method has returned.
void Appli::Accueille()
{
    TAccueil::Etapes etapes;
    // Calls the handler of the Add button on the accounts window without showing that window. The
    // user may give up, so the list can still be empty afterwards: the account is chosen only when
    // there is one and none is current. The ledger is put aside during the entry, as Ouvre() does.
    etapes.creeCompte = [this] {
        budget_->Desactive();
        FenetreComptes().ajouterClicked();
        // The first account becomes the current one at once, as it would at the next start.
        if (!dossier_->comptes().Lignes().empty() && cadre_->CompteCourant().empty())
            cadre_->ChoisitPremierCompte();
        budget_->Active();
    };
    etapes.ajoutePostes = [this](const std::vector<std::string>& noms) {
        // The result is the number of categories added. When it is zero the ledger's list is still
        // right and is left alone.
        if (dossier_->postes().AjouteAbsents(noms) > 0)
            budget_->RemplitPostes();
    };
    etapes.saisie = cadre_->Action(Commande::Saisie);
    etapes.importer = cadre_->Action(Commande::Importer);
    etapes.changent = {cadre_->Action(Commande::Annuler), cadre_->Action(Commande::Retablir)};
    new TAccueil(std::move(etapes), *dossier_, cadre_->ZoneFenetres(), cadre_->SousFenetreBudget());
}

// A table that could not be read is closed to changes even in a run that may write, so that a save
// cannot put an empty table in place of the file. This covers the windows built before the load;
// those built later make the same test in their builders, so a new table needs both.
void Appli::MarqueLectureSeule()
{
    budget_->SetLectureSeule(!dossier_->Lu(dossier_->budget()), VersQ(dossier_->RefusEcriture()));
    if (auto* f = Construite<TComptes>())
        f->SetLectureSeule(!dossier_->Lu(dossier_->comptes()));
    if (auto* f = Construite<TPostes>())
        f->SetLectureSeule(!dossier_->Lu(dossier_->postes()));
    if (auto* f = Construite<TVirement>())
        f->SetLectureSeule(!dossier_->Lu(dossier_->virements()));
    if (auto* f = Construite<TDebitDiffere>())
        f->SetLectureSeule(!dossier_->Lu(dossier_->debits()));
    if (auto* f = Construite<TTableauP>())
        f->SetLectureSeule(!dossier_->Lu(dossier_->previsions()));
}

// True means the frame may close. A read-only run asks nothing when no table changed; otherwise
// the user must agree to lose the changes, since no save is possible.
bool Appli::Quitte()
{
    // Nothing could be changed: nothing to save, nothing to tell.
    if (dossier_->EnLectureSeule() != Dossier::LectureSeule::Non)
        return !dossier_->Modifie() ||
               messages_.ConfirmePrudent(VersQ(dossier_->RefusEcriture()) +
                                         QStringLiteral(" Quitter sans enregistrer les modifications ?"));
    // What only tidies up after the save (the journal, the old copies' second names, the
    // pruning of the backups) waits until the window is gone: the user waits for the new set to
    // be on disk, not for that.
    NettoyageDiffere apres;
    bool sauve = false;
    {
        // The inner block sets how long tidying is put off: it must close before Execute(), which
        // does the work collected during the save. After a failed or refused save nothing is
        // carried out and the window stays.
        NettoyageDiffere::Portee portee(apres);
        sauve = SauveTout(QStringLiteral("Quitter quand même ?"), CommandeQuitter);
    }
    if (sauve && !apres.Vide()) {
        cadre_->hide();
        apres.Execute();
    }
    return sauve;
}

bool Appli::Enregistre()
{
    if (RefuseEnLectureSeule())
        return false;
    return SauveTout(QStringLiteral("Enregistrer quand même ?"), CommandeEnregistrer);
}

// Asked when the frame closes with changes pending. Saving goes through Quitte(), so a save that
// fails or is called off keeps the program open. Leaving without saving answers true at once, and
// any answer other than those two stays in the program.
bool Appli::FermeAvecChanges()
{
    // Nothing can be saved in a read-only run: the one question is whether to lose the changes.
    if (dossier_->EnLectureSeule() != Dossier::LectureSeule::Non)
        return messages_.ConfirmePrudent(QStringLiteral("Quitter sans enregistrer les modifications ?"));
    // Enter saves: the default answer loses nothing.
    switch (messages_.Choisit(QStringLiteral("Enregistrer les modifications avant de quitter ?"),
                              {QStringLiteral("Enregistrer"), QStringLiteral("Quitter sans enregistrer"),
                               QStringLiteral("Annuler")})) {
    case 0:
        return Quitte();
    case 1:
        return true;
    default:
        return false;
    }
}

// The save shared by Enregistre() and Quitte(). They differ by the end of the question asked about
// unread files and by the command name passed on to Sauve(). False means that nothing should
// follow: the user declined or the save failed.
bool Appli::SauveTout(const QString& suite, const char* commande)
{
    // Files that failed to load are left out of the save, so their contents on disk survive. Their
    // names are joined with commas: one name takes the singular sentence, two or more, such as "a,
    // b", the plural.
    const auto nonLus = dossier_->NonLus();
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
    // The recovery file first holds exactly what is saved: a save killed before it is removed
    // then finds its changes in the files, and says so, instead of calling them out of date.
    if (suivi_)
        suivi_->EcritMaintenant(horloge_.Maintenant());
    // Garde() shows the error and answers false when the save throws. Returning here leaves the
    // recovery file just written in place, so the changes can still be offered at the next start.
    if (!Garde(messages_, [this, commande] { dossier_->Sauve(commande); }))
        return false;
    if (suivi_)
        suivi_->Retire(); // saved: nothing is left to recover
    cadre_->MontreEnregistrement(horloge_.HeureDuJour());
    return true;
}

// Lets the tracking write the unsaved changes if it is time to, then tells the user when its state
// has changed. The three conditions cover a call before the load has ended, after Libere(), and in
// a read-only run, where nothing may be written.
void Appli::SuitReprise()
{
    // Once the folder is given up (quitting, a restore), the changes in memory are no one's.
    if (!suivi_ || !verrou_ || dossier_->EnLectureSeule() != Dossier::LectureSeule::Non)
        return;
    suivi_->Tic(horloge_.Maintenant());
    const auto avis = suivi_->Nouvelles();
    if (avis == SuiviReprise::Avis::Rien)
        return;
    // Writing works again after a failure: the empty text clears the warning that would otherwise
    // stay in the status line.
    if (avis == SuiviReprise::Avis::Retabli) {
        cadre_->MontreEtat(QString());
        return;
    }
    // The status line says it as long as it lasts, the box once in the run.
    const QString rec =
        QFileInfo(QString::fromLocal8Bit(SuiviReprise::Chemin(dossier_->Fichiers()))).fileName();
    const QString raison = VersQ(suivi_->Raison());
    cadre_->MontreEtat(
        QStringLiteral("Modifications non enregistrées non gardées : %1 ne peut pas être écrit (%2)")
            .arg(rec, raison));
    if (avis == SuiviReprise::Avis::PremierEchec)
        messages_.Erreur(QStringLiteral("Les modifications non enregistrées ne peuvent pas être gardées dans "
                                        "%1 (%2) : un arrêt du programme les perdrait. Enregistrez-les "
                                        "(Ctrl+S) pour les mettre à l'abri.")
                             .arg(rec, raison));
}

// Sorts out the recovery file found at start-up and speaks to the user about it. The cases that
// return leave nothing to decide; the one that breaks out of the switch leads to the question,
// whose answer either puts the changes back or keeps them as a backup.
void Appli::OffreReprise()
{
    FichiersDonnees& fichiers = dossier_->Fichiers();
    const ConstatReprise c = ExamineReprise(fichiers);
    const QString rec = QFileInfo(QString::fromLocal8Bit(SuiviReprise::Chemin(fichiers))).fileName();
    const QString quand = VersQ(TexteInstant(c.reprise.instant));
    // What is not a file of the program's is left as it is, and named for what it is.
    const QString pasUnFichier =
        QStringLiteral(" : le programme ne peut pas y garder les modifications non enregistrées. "
                       "Renommez-le ou retirez-le.");
    switch (c.etat) {
    case EtatReprise::Aucune:
        return;
    case EtatReprise::Dossier:
        messages_.Erreur(QStringLiteral("%1 est un dossier").arg(rec) + pasUnFichier);
        return;
    case EtatReprise::Fifo:
        messages_.Erreur(QStringLiteral("%1 est un tube nommé (FIFO)").arg(rec) + pasUnFichier);
        return;
    case EtatReprise::PasUnFichier:
        messages_.Erreur(QStringLiteral("%1 n'est pas un fichier ordinaire").arg(rec) + pasUnFichier);
        return;
    // A file that cannot be read is left where it is, as the cause may have gone by the next
    // start. The three states after this one cannot change with time, so they end with
    // OublieReprise() once the user has been told.
    case EtatReprise::Illisible:
        messages_.Erreur(QStringLiteral("Le fichier %1 des modifications non enregistrées ne peut pas être "
                                        "lu (%2) : elles ne peuvent pas être reprises.")
                             .arg(rec, VersQ(RaisonSysteme(c.erreur))));
        return;
    case EtatReprise::Abimee:
        messages_.Erreur(
            QStringLiteral("Le fichier %1 des modifications non enregistrées est abîmé : elles ne "
                           "peuvent pas être reprises.")
                .arg(rec));
        OublieReprise(fichiers);
        return;
    case EtatReprise::DejaEnregistree:
        messages_.Informe(QStringLiteral("Les modifications du %1 sont déjà enregistrées.").arg(quand));
        OublieReprise(fichiers);
        return;
    case EtatReprise::Perimee:
        messages_.Informe(
            QStringLiteral("Des modifications non enregistrées du %1 ont été retrouvées, mais le "
                           "fichier des écritures a changé depuis : elles ne peuvent pas être "
                           "reprises.")
                .arg(quand));
        OublieReprise(fichiers);
        return;
    case EtatReprise::Offerte:
        break;
    }
    // Taken back through the save, the files they change kept as a backup first; refused, they
    // are a backup of their own. Failing either way, the file stays for the next start.
    // Another computer's, brought by a sync service, says so and asks with Annuler the default.
    if (!c.reprise.hote.empty() && c.reprise.hote != NomHote()) {
        if (messages_.ConfirmePrudent(
                QStringLiteral(
                    "Des modifications non enregistrées faites sur l'ordinateur « %1 » le %2 ont été "
                    "retrouvées : elles ne sont pas celles de cet ordinateur et ont pu y être "
                    "reprises depuis. Les reprendre ici ? Annuler les garde dans une sauvegarde, que "
                    "« Restaurer une sauvegarde... » peut reprendre.")
                    .arg(VersQ(c.reprise.hote), quand))) {
            // This returns whether or not the work could be put back. After a failure, going on
            // would file it as a backup, as if the user had refused it.
            Garde(messages_, [&] { ReprendReprise(fichiers, c.reprise); });
            return;
        }
    } else if (messages_.Confirme(
                   QStringLiteral("Des modifications non enregistrées du %1 ont été retrouvées : les "
                                  "reprendre ? Annuler les garde dans une sauvegarde, que « Restaurer "
                                  "une sauvegarde... » peut reprendre.")
                       .arg(quand))) {
        Garde(messages_, [&] { ReprendReprise(fichiers, c.reprise); });
        return;
    }
    // Caught here rather than by Garde() because the user needs to know more than the error: the
    // changes are not lost and will be offered again.
    try {
        GardeReprise(fichiers, c.reprise);
    } catch (const std::exception& e) {
        messages_.Erreur(
            QStringLiteral("Les modifications non enregistrées n'ont pas pu être gardées dans une "
                           "sauvegarde (%1) : elles seront proposées de nouveau au prochain "
                           "démarrage.")
                .arg(VersQ(e.what())));
    }
}

// Goes from a choice to a plan, then to a question, and replaces the files only after a yes.
// Leaving at any step before that lets the program go on as it was. Once the files are replaced
// there is no way back into this run, which ends even if the new one cannot be started.
void Appli::Restaure()
{
    if (RefuseEnLectureSeule())
        return;
    std::vector<InfoSauvegarde> liste;
    if (!Garde(messages_, [&] { liste = dossier_->ListeSauvegardes(); }))
        return;
    if (liste.empty()) {
        messages_.Informe(
            QStringLiteral("Il n'y a encore aucune sauvegarde : une sauvegarde des fichiers est "
                           "faite à chaque enregistrement."));
        return;
    }
    FenetreRestauration().Montre(liste);
    budget_->Desactive();
    // An accepted dialog with no row selected gives a negative choice, which counts as a refusal.
    // The ledger comes back before the answer is looked at, so both outcomes find it active.
    const bool choisi =
        FenetreRestauration().exec() == QDialog::Accepted && FenetreRestauration().Choix() >= 0;
    budget_->Active();
    if (!choisi)
        return;
    // The choice is a rank in the list given to Montre(), so the list must keep its order until
    // here. The entry is a reference into it, still in use for the plan and the question.
    const InfoSauvegarde& s = liste[static_cast<std::size_t>(FenetreRestauration().Choix())];
    PlanRestauration plan;
    if (!Garde(messages_, [&] { plan = dossier_->PrepareRestauration(s); }))
        return;
    const QString question = VersQ(QuestionRestauration(s, plan, dossier_->Fichiers().Modifie()));
    if (!messages_.ConfirmePrudent(question))
        return;
    std::string reste;
    if (!Garde(messages_, [&] { reste = dossier_->Restaure(plan); }))
        return;
    // The restore itself has succeeded at this point: the text tells of something left undone, so
    // it is shown and the restart goes on.
    if (!reste.empty())
        messages_.Erreur(VersQ(reste));
    // The tables in memory are the replaced ones: the program reads the restored files afresh,
    // and saves nothing of its own on the way out.
    if (suivi_)
        suivi_->Retire();
    // The lock goes to the restarted program as it stands, so that no other copy can take the
    // folder in between; it is let go here only when the restart failed.
    const auto lance = [this] { return relance_ ? relance_() : false; };
    // With a lock, the restart runs inside Transmet(), which hands the folder over; without one it
    // is called directly. With no restart function set, the answer is false, as for a process that
    // could not be started.
    const bool relance = verrou_ ? verrou_->Transmet(lance) : lance();
    if (!relance) {
        Libere();
        messages_.Informe(
            QStringLiteral("La sauvegarde est restaurée, mais le programme n'a pas pu redémarrer "
                           "de lui-même : relancez-le."));
    }
    cadre_->FermeSansEnregistrer();
}

// The ledger puts its month back in the store before the window opens, so a report counts the
// entries on screen. exec() returns when the window closes, and the ledger then takes up again
// with whatever was changed.
void Appli::Ouvre(QDialog& fenetre)
{
    budget_->Desactive();
    fenetre.exec();
    budget_->Active();
}

// For windows that change a table. The ledger is put aside before the step begins, so the return
// of its month to the store is not part of it. Then garde keeps the table before exec() lets the
// first key in: afterwards it would be too late to record the old state.
void Appli::Ouvre(QDialog& fenetre, const std::string& nom, const std::function<void(Pas&)>& garde)
{
    budget_->Desactive();
    // Whatever the window changed, accepted or not, is one step: its cards write at every key.
    EnUneEtape(dossier_->annulations(), nom, [&](Pas& pas) {
        garde(pas);
        fenetre.exec();
    });
    budget_->Active();
}

// True undoes, false redoes. Nothing is done while a modal window is up or a step is still being
// recorded: the window would be showing data changed under it, and the step would mix with the one
// being undone.
void Appli::Defait(bool annule)
{
    PileAnnulation& pile = dossier_->annulations();
    if (QApplication::activeModalWidget() || pile.Ouverte())
        return;
    // The month is copied before and compared after, to tell the frame whether the ledger on
    // screen has changed. Undoing a change to the notepad, for instance, leaves the month equal
    // and passes false. When there was nothing to undo or redo, the frame is not called at all.
    const auto mois = dossier_->budget().MoisAffiche().Cliche();
    if (annule ? pile.Annule() : pile.Retablit())
        cadre_->ApresAnnulation(!(dossier_->budget().MoisAffiche().Cliche() == mois));
}

void Appli::Execute(Commande commande)
{
    Definitions[static_cast<std::size_t>(commande)].fait(*this);
}

void Appli::OuvreRegles()
{
    // When the import data could not be read, the command opens nothing. The rules window belongs
    // to the import window, which is therefore built here if it was not yet, and it gets the
    // category names afresh because they may have changed since.
    if (dossier_->Lu(dossier_->imports())) {
        FenetreImport().Regles().Charge(dossier_->postes().Noms());
        Ouvre(FenetreImport().Regles(), "la modification des r\xE8gles d'affectation",
              [this](Pas& p) { GardeTable(p, dossier_->imports()); });
    }
}

void Appli::OuvreRapprochement()
{
    // Entries join the pointed balance by their marks: the ledger is to take them.
    QAction* pointage = cadre_->Action(Commande::Pointage);
    // Ticking the action from code does not count as a click, so the command behind it does not
    // run by itself: Pointage() is called as well, to bring the ledger in line with the tick.
    if (!pointage->isChecked()) {
        pointage->setChecked(true);
        cadre_->Pointage();
    }
    // Not opened through Ouvre(), which would put the ledger aside: the user marks entries there
    // while comparing the balances.
    FenetreRapprochement().Montre();
}

TRapprochement& Appli::FenetreRapprochement()
{
    return AuBesoin<TRapprochement>([this] { return new TRapprochement(*budget_, cadre_.get()); });
}

// Picks a copy of the ledger file, compares it with the data in memory and adds the entries the
// user keeps. It changes the tables in memory only through the last step, once the dialog is
// accepted. From the moment the ledger is put aside, each way out has to make it active again.
void Appli::ReprendCopieEnConflit()
{
    if (RefuseEnLectureSeule())
        return;
    if (!dossier_->Lu(dossier_->budget()) || !dossier_->Lu(dossier_->imports())) {
        messages_.Erreur(
            QStringLiteral("Les données n'ont pas pu être lues au démarrage : aucune copie ne peut "
                           "être reprise."));
        return;
    }
    FichiersDonnees& fichiers = dossier_->Fichiers();
    // Keeps only the file name, without its folder, and turns it back into local bytes, the form
    // in which the search for copies takes it.
    const std::string ledger = QFileInfo(QString::fromLocal8Bit(NomFichier(fichiers.FichierBase(), ".bgt")))
                                   .fileName()
                                   .toLocal8Bit()
                                   .toStdString();
    std::vector<CopieEnConflit> copies;
    for (auto& c : CopiesEnConflit(fichiers.Dossier(), {ledger}))
        copies.push_back(std::move(c));
    if (copies.empty()) {
        messages_.Informe(
            QStringLiteral("Aucune copie en conflit du fichier des écritures n'est dans le dossier "
                           "des données."));
        return;
    }
    // The newest first; a choice among three at most, the others named by the start-up.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.temps > b.temps; });
    if (copies.size() > 3)
        copies.resize(3);
    std::size_t choisie = 0;
    if (copies.size() > 1) {
        QStringList boutons;
        for (const auto& c : copies)
            boutons << VersQ(c.nom);
        boutons << QStringLiteral("Annuler");
        // The Cancel button comes after the copies, so its rank equals their number. With five
        // copies found, three are shown and Cancel is 3: the test on the size turns it away, along
        // with a negative answer. A single copy is taken without this question.
        const int i = messages_.Choisit(QStringLiteral("Quelle copie en conflit reprendre ?"), boutons);
        if (i < 0 || i >= static_cast<int>(copies.size()))
            return;
        choisie = static_cast<std::size_t>(i);
    }
    const QString nom = VersQ(copies[choisie].nom);
    std::vector<CompteRepris> comptes;
    // The month on screen goes back to the store first, as for an import: its entries count.
    budget_->Desactive();
    const bool lu = Garde(messages_, [&] {
        // The bytes read from the copy live until the end of this statement, and Vue() only looks
        // at them. What PrepareReprise() returns must therefore hold its own data, as it is used
        // long after.
        comptes = PrepareReprise(ChargeOctets(fichiers.Dossier() + copies[choisie].nom).Vue(),
                                 dossier_->budget().Registre(), dossier_->comptes().Noms(),
                                 dossier_->postes().Noms(), dossier_->imports());
    });
    if (!lu) {
        budget_->Active();
        return;
    }
    // True when no account has a ticked line, which includes the case of no account at all. One
    // ticked line in one account is enough to open the dialog.
    const bool rien = std::none_of(comptes.begin(), comptes.end(), [](const CompteRepris& c) {
        return std::any_of(c.apercu.lignes.begin(), c.apercu.lignes.end(),
                           [](const auto& l) { return l.coche; });
    });
    if (rien) {
        messages_.Informe(
            QStringLiteral("La copie %1 ne contient aucune écriture absente de ce fichier des écritures.")
                .arg(nom));
        budget_->Active();
        return;
    }
    // Built for this one use, unlike the windows kept by AuBesoin(), because its contents depend
    // on the copy chosen. The accounts are moved into it, so comptes is not to be read after this
    // line; the user's choice comes back from the dialog.
    TRepriseCopie fenetre(nom, std::move(comptes), cadre_.get());
    if (fenetre.exec() == QDialog::Accepted) {
        int faites = 0;
        if (Garde(messages_, [&] {
                faites = ::ReprendCopie(fenetre.Choix(), dossier_->budget(), dossier_->postes(),
                                        dossier_->imports());
            }))
            messages_.Informe(
                faites == 1 ? QStringLiteral("Une écriture de %1 a été ajoutée.").arg(nom)
                            : QStringLiteral("%1 écritures de %2 ont été ajoutées.").arg(faites).arg(nom));
    }
    budget_->Active();
}

// The list starts as the account lines and the ledger works on it in place. If that fails the
// error is shown and the window stays closed, rather than showing figures that are not balances.
void Appli::OuvreSoldes()
{
    std::vector<std::string> soldes = dossier_->comptes().Lignes();
    if (Garde(messages_, [&] { budget_->Soldes(soldes); })) {
        FenetreSoldes().Init(soldes);
        Ouvre(FenetreSoldes());
    }
}

// Opens the search and, when an entry was chosen, brings the ledger to it. True means the ledger
// now shows that entry; false that nothing was chosen or that its account could not be selected.
// DetailDansLaRecherche() uses the answer to decide whether to close the report.
bool Appli::OuvreRecherche()
{
    std::vector<std::string> comptes = dossier_->comptes().Noms();
    TRechercher& recherche = FenetreRecherche();
    recherche.SetComptes(std::move(comptes));
    std::optional<TRechercher::Choix> choisi;
    // The function writes into a local variable, while the search window outlives this call. It is
    // therefore taken away again as soon as the window closes: a later choice would otherwise
    // write to a variable that no longer exists.
    recherche.SurChoix([&](const TRechercher::Choix& c) { choisi = c; });
    Ouvre(recherche);
    recherche.SurChoix({});
    // The entry's month in the ledger once the search has closed, its row selected.
    if (!choisi || !cadre_->ChoisitCompte(choisi->compte))
        return false;
    // The store moves to the month first, then the window shows it, and the row is selected last
    // because it is looked for in the month on screen.
    dossier_->budget().AllerA(choisi->annee, choisi->mois);
    budget_->AllerAuMois(choisi->mois);
    budget_->SelectionneEcriture(choisi->ecriture);
    return true;
}

// Links a report to the search window: a detail asked for in the report is prepared there, and the
// search opens over it. If the user picks an entry, the report closes too, so that the ledger can
// be seen; otherwise it stays open. Keeping a reference to the report is sound because the report
// itself holds the function.
template <class R> void Appli::DetailDansLaRecherche(R& rapport)
{
    rapport.SurDetail([this, &rapport](const DetailRapport& detail) {
        FenetreRecherche().PrepareDetail(detail);
        if (OuvreRecherche())
            rapport.reject();
    });
}

void Appli::OuvreEvolutionSoldes()
{
    const std::vector<std::string> comptes = dossier_->comptes().Lignes();
    const Date jour = horloge_.Aujourdhui();
    const Periode debut = DebutParDefaut(Periode(jour.annee, jour.mois));
    TGraphique& evolution = FenetreEvolutionSoldes();
    // Proposes 24 months from the default start, and calls the function back with the period to
    // draw. The function may run after this method's own variables have changed or gone, so the
    // account lines are copied into it; the window is taken by reference, being kept by Appli.
    evolution.ChoixPeriode(
        debut.Annee(), debut.NumeroMois(), 24, [this, comptes, &evolution](int annee, int mois, int nombre) {
            SoldesMensuels soldes;
            // If the calculation fails, the error is shown and the chart is drawn from a result
            // that was never filled.
            Garde(messages_, [&] {
                soldes = SoldesParMois(dossier_->budget().Registre(), comptes, Periode(annee, mois), nombre);
            });
            evolution.CourbesSoldes(QStringLiteral("Soldes en fin de mois"), soldes);
        });
    Ouvre(evolution);
}

void Appli::Importe()
{
    if (RefuseEnLectureSeule())
        return;
    // An import adds to the ledger and uses the import data, so both must have been read: adding
    // to a table that failed to load would mix new entries with an incomplete one.
    if (!dossier_->Lu(dossier_->budget()) || !dossier_->Lu(dossier_->imports())) {
        messages_.Erreur(QStringLiteral("Les données n'ont pas pu être lues au démarrage : "
                                        "rien ne peut être importé."));
        return;
    }
    budget_->Desactive();
    // The ledger is active again before the result is used, because DitSoldeDuReleve() asks it for
    // the balances of the account on screen, with the new entries counted.
    const bool importe = FenetreImport().Lance(cadre_->CompteCourant());
    budget_->Active();
    if (importe)
        DitSoldeDuReleve();
}

void Appli::DitSoldeDuReleve()
{
    // The bank's closing balance against the pointed one, for the account on screen (the usual
    // import, into the current account).
    const auto& solde = FenetreImport().SoldeReleve();
    // A statement may carry no closing balance, and the import may have gone to another account.
    // In both cases there is nothing on screen to compare with, and nothing is said.
    if (!solde || FenetreImport().CompteImporte() != cadre_->CompteCourant())
        return;
    const std::string date = TexteDate(solde->date);
    // The statement's balance is kept in whole cents: 123456 becomes 1234.56. The division is done
    // on a double, as an integer one would lose the cents.
    const double releve = static_cast<double>(solde->centimes) / 100;
    const auto soldes = budget_->SoldesAffiches(CleJour(date));
    if (!soldes)
        return;
    // The date and balance are placed in the reconciliation window whether or not the two balances
    // agree, so the figures are ready when the user opens it. That window is built here if needed,
    // but not shown.
    FenetreRapprochement().Propose(date, releve);
    if (ReleveRapproche(releve, soldes->pointe)) {
        messages_.Informe(QStringLiteral("Le solde pointé au %1 est celui du relevé : %2.")
                              .arg(VersQ(date), VersQ(FormatMontant(releve))));
        return;
    }
    messages_.Informe(
        QStringLiteral("Le relevé donne un solde de %1 au %2 ; le solde pointé à cette date est "
                       "%3 (écart %4). « Rapprocher... » (Ctrl+Maj+H) aide à trouver la "
                       "différence.")
            .arg(VersQ(FormatMontant(releve)), VersQ(date), VersQ(FormatMontant(soldes->pointe)),
                 VersQ(FormatMontant(EcartReleve(releve, soldes->pointe)))));
}

TRestauration& Appli::FenetreRestauration()
{
    return AuBesoin<TRestauration>([this] { return new TRestauration(cadre_.get()); });
}

TAboutBox& Appli::FenetreAPropos()
{
    // The frame is the parent of the dialog, and a Qt parent deletes its children: that is why the
    // table of windows can hold plain pointers. The windows must not be deleted elsewhere, or
    // their slots would point to nothing.
    return AuBesoin<TAboutBox>([this] { return new TAboutBox(cadre_.get()); });
}

THorloge& Appli::FenetreHorloge()
{
    return AuBesoin<THorloge>([this] { return new THorloge(horloge_, messages_, cadre_.get()); });
}

TPocket& Appli::FenetreCalculatrice()
{
    return AuBesoin<TPocket>([this] { return new TPocket(messages_, cadre_.get()); });
}

TEurof& Appli::FenetreEuro()
{
    return AuBesoin<TEurof>([this] { return new TEurof(messages_, cadre_.get()); });
}

TForm3& Appli::FenetreCompte()
{
    return AuBesoin<TForm3>([this] { return new TForm3(messages_, cadre_.get()); });
}

TComptes& Appli::FenetreComptes()
{
    return AuBesoin<TComptes>([this] {
        // The single-account form is made first, as an argument, and stays shared: the accounts
        // window keeps no copy of its own to set up.
        auto* f = new TComptes(messages_, dossier_->comptes(), FenetreCompte(), cadre_.get());
        f->SetLectureSeule(!dossier_->Lu(dossier_->comptes()));
        TitreLectureSeule(*f, *dossier_);
        // Deletion judges use by fact, on the store as last written back.
        f->SetEmploi([this](const std::string& nom) { return dossier_->CompteEmploye(nom); });
        QObject::connect(f, &TComptes::comptesModifies, cadre_.get(), [this] { cadre_->SuitComptes(); });
        return f;
    });
}

TPostes& Appli::FenetrePostes()
{
    return AuBesoin<TPostes>([this] {
        auto* f = new TPostes(messages_, dossier_->postes(), cadre_.get());
        f->SetLectureSeule(!dossier_->Lu(dossier_->postes()));
        f->SetEmploi([this](const std::string& nom) { return dossier_->PosteEmploye(nom); });
        TitreLectureSeule(*f, *dossier_);
        // The ledger has its own list of categories, filled from the table, so it is refilled when
        // the window says that they have changed. With the ledger as context, the link ends when
        // the ledger does.
        QObject::connect(f, &TPostes::postesModifies, budget_, [this] { budget_->RemplitPostes(); });
        return f;
    });
}

TCalendrier& Appli::FenetreCalendrier()
{
    return AuBesoin<TCalendrier>([this] { return new TCalendrier(horloge_, cadre_.get()); });
}

TBnotes& Appli::FenetreBlocNotes()
{
    return AuBesoin<TBnotes>([this] {
        auto* f = new TBnotes(messages_, dossier_->notes(), cadre_.get());
        // A notes file that did not load is kept read-only by the notepad itself.
        if (dossier_->EnLectureSeule() != Dossier::LectureSeule::Non)
            f->SetLectureSeule(true);
        TitreLectureSeule(*f, *dossier_);
        return f;
    });
}

TEmprunt& Appli::FenetreEmprunts()
{
    return AuBesoin<TEmprunt>([this] { return new TEmprunt(messages_, horloge_, cadre_.get()); });
}

TPlacement& Appli::FenetrePlacements()
{
    return AuBesoin<TPlacement>([this] { return new TPlacement(messages_, horloge_, cadre_.get()); });
}

TTableauP& Appli::FenetreTableauPrevisionnel()
{
    return AuBesoin<TTableauP>([this] {
        auto* f = new TTableauP(horloge_, dossier_->previsions(), dossier_->postes(), cadre_.get());
        f->SetLectureSeule(!dossier_->Lu(dossier_->previsions()));
        TitreLectureSeule(*f, *dossier_);
        return f;
    });
}

TEtatP& Appli::FenetreEtatPrevisions()
{
    return AuBesoin<TEtatP>([this] {
        auto* f = new TEtatP(messages_, horloge_, dossier_->budget().Registre(), dossier_->postes(),
                             dossier_->previsions(), cadre_.get());
        DetailDansLaRecherche(*f);
        return f;
    });
}

TVirement& Appli::FenetreVirements()
{
    return AuBesoin<TVirement>([this] {
        auto* f = new TVirement(messages_, dossier_->virements(), dossier_->comptes(), dossier_->postes(),
                                cadre_.get());
        f->SetLectureSeule(!dossier_->Lu(dossier_->virements()));
        TitreLectureSeule(*f, *dossier_);
        return f;
    });
}

TDebitDiffere& Appli::FenetreDebitsDifferes()
{
    return AuBesoin<TDebitDiffere>([this] {
        auto* f = new TDebitDiffere(messages_, dossier_->debits(), dossier_->comptes(), cadre_.get());
        f->SetLectureSeule(!dossier_->Lu(dossier_->debits()));
        TitreLectureSeule(*f, *dossier_);
        return f;
    });
}

// The builder does what is needed once: the commands and the access to the entries. The figures
// come from OuvreSoldes(), which calls Init() at each opening, so this window is not to be opened
// without it.
TSoldes& Appli::FenetreSoldes()
{
    return AuBesoin<TSoldes>([this] {
        auto* f = new TSoldes(horloge_, cadre_.get());
        f->AjouteCommandes(messages_);
        f->AuJour(dossier_->budget().Registre(), dossier_->comptes());
        return f;
    });
}

TRepartition& Appli::FenetreRepartition()
{
    return AuBesoin<TRepartition>([this] {
        auto* f = new TRepartition(dossier_->budget().Registre(), dossier_->postes(), horloge_, cadre_.get());
        f->AjouteCommandes(messages_);
        f->Retient(dossier_->rapports(), dossier_->comptes());
        DetailDansLaRecherche(*f);
        return f;
    });
}

TBilan& Appli::FenetreBilan()
{
    return AuBesoin<TBilan>([this] {
        auto* f = new TBilan(dossier_->budget().Registre(), dossier_->postes(), horloge_, cadre_.get());
        f->AjouteCommandes(messages_);
        f->Retient(dossier_->rapports(), dossier_->comptes());
        DetailDansLaRecherche(*f);
        return f;
    });
}

// One search window serves both the menu command and the details asked for by the reports. That is
// why DetailDansLaRecherche() can prepare it and then call OuvreRecherche(), which finds the same
// object with its settings in place.
TRechercher& Appli::FenetreRecherche()
{
    return AuBesoin<TRechercher>([this] {
        return new TRechercher(dossier_->budget().Registre(), dossier_->postes(), messages_, horloge_,
                               cadre_.get());
    });
}

TGraphique& Appli::FenetreEvolutionSoldes()
{
    return AuBesoin<TGraphique>([this] {
        auto* f = new TGraphique(messages_, cadre_.get());
        // The chart class is a general one, so this use gives it its own object name and title.
        // Windows are kept by class: a second chart asked for through AuBesoin() with the same
        // type would get this one.
        f->setObjectName(QStringLiteral("EvolutionSoldes"));
        f->setWindowTitle(QStringLiteral("Evolution des soldes"));
        return f;
    });
}

TImport& Appli::FenetreImport()
{
    return AuBesoin<TImport>([this] {
        return new TImport(messages_, dossier_->budget(), dossier_->postes(), dossier_->comptes(),
                           dossier_->imports(), cadre_.get());
    });
}

TDepensesParPoste& Appli::FenetreDepensesParPoste()
{
    return AuBesoin<TDepensesParPoste>([this] {
        auto* f = new TDepensesParPoste(dossier_->budget().Registre(), dossier_->postes(), messages_,
                                        horloge_, cadre_.get());
        // Unlike the breakdown and annual summary windows, this one is not given the accounts
        // table here; its menu command passes the list of names before each opening.
        f->Retient(dossier_->rapports());
        DetailDansLaRecherche(*f);
        return f;
    });
}

TEtatAnnuel& Appli::FenetrePrevisionsAnnee()
{
    return AuBesoin<TEtatAnnuel>([this] {
        auto* f = new TEtatAnnuel(messages_, horloge_, dossier_->budget().Registre(), dossier_->postes(),
                                  dossier_->previsions(), cadre_.get());
        DetailDansLaRecherche(*f);
        return f;
    });
}
