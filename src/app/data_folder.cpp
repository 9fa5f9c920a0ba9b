#include "app/data_folder.h"

#include "app/conflict_copies.h"
#include "app/in_use.h"
#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore.h"
#include "common/date.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"
#include "ledger/posting.h"

Dossier::Dossier(const Horloge& horloge, std::string base)
    : Dossier(horloge, std::move(base), horloge.Aujourdhui())
{}

// One reading of the clock gives both the year and the month, even at the turn of a year.
Dossier::Dossier(const Horloge& horloge, std::string base, const Date& aujourdhui)
    : horloge_(horloge), fichiers_(std::move(base)), budget_(aujourdhui.annee, aujourdhui.mois)
{
    // The load and save order.
    fichiers_.Ajoute(comptes_);
    fichiers_.Ajoute(postes_);
    fichiers_.Ajoute(virements_);
    fichiers_.Ajoute(debits_);
    // Read before the ledger, whose load posts.
    fichiers_.Ajoute(jours_);
    fichiers_.Ajoute(budget_);
    fichiers_.Ajoute(previsions_);
    fichiers_.Ajoute(notes_);
    fichiers_.Ajoute(imports_);
    fichiers_.Ajoute(rapports_);
    jours_.SiLu([this](const Proprietaire& p) { return fichiers_.Charge(p); });
    budget_.ApresChargement([this](Ecritures& ecritures) { PosteEcheances(ecritures); });
    // Every save keeps the set it replaces first.
    fichiers_.GardeAvantRemplacement(horloge_);
    fichiers_.Suit(&annulations_);
    comptes_.Suit(&annulations_);
    postes_.Suit(&annulations_);
    budget_.Suit(&annulations_);
    // An entry marks its category in the table, unless the table is only shown.
    budget_.MarquePostes([this]() -> Postes* { return Lu(postes_) ? &postes_ : nullptr; });
}

Dossier::Rapport Dossier::Charge(const std::function<void(const Rapport&)>& avantLecture,
                                 const std::function<ChoixMelange(const Melange&)>& surMelange)
{
    Rapport rapport;
    std::vector<std::string> enSuspens;
    // The files read for the seal are those the load takes: read once.
    ReserveLectures reserve;
    // An interrupted save is put right first: its set is then whole again, the seal with it.
    auto verifieSceau = [&] {
        for (;;) {
            const Melange m = fichiers_.VerifieSceau();
            if (m.Vide() || !surMelange)
                return;
            switch (surMelange(m)) {
            case ChoixMelange::Attendre:
                reserve.Oublie();
                continue;
            case ChoixMelange::LectureSeule:
                if (lectureSeule_ == LectureSeule::Non)
                    lectureSeule_ = LectureSeule::Choisie;
                return;
            case ChoixMelange::QuandMeme:
                return;
            }
        }
    };
    if (lectureSeule_ != LectureSeule::Non) {
        SignaleEnSuspens(rapport);
        enSuspens = std::move(rapport.avis);
        verifieSceau();
    } else {
        const BilanRecuperation bilan = fichiers_.Recupere();
        rapport.recuperation = MessageRecuperation(bilan);
        rapport.recuperationEchouee =
            bilan.etat != Recuperation::Terminee && bilan.etat != Recuperation::Annulee;
        const bool repare = bilan.etat != Recuperation::Impossible && bilan.etat != Recuperation::Refusee;
        // A journal that stays keeps the restore's note for the next start too. Otherwise the
        // note tells that the save put right was a restore's, and what became of it.
        if (repare) {
            const FinRestauration fin = fichiers_.TermineRestauration();
            if (fin.etat != FinRestauration::Etat::Aucune) {
                rapport.recuperation = MessageRestauration(fin);
                rapport.recuperationEchouee = fin.etat == FinRestauration::Etat::Refusee;
            }
        }
        if (repare)
            verifieSceau();
        // Chosen read-only: what an interrupted save left is told, the unsaved work left for a
        // run that can write.
        if (lectureSeule_ != LectureSeule::Non) {
            Rapport enLecture;
            SignaleEnSuspens(enLecture);
            enSuspens = std::move(enLecture.avis);
        } else if (avantLecture && repare)
            avantLecture(rapport);
    }
    avis_.clear();
    for (auto& echec : fichiers_.ChargeTout())
        rapport.erreurs.push_back(std::move(echec.message));
    rapport.avis = std::move(enSuspens);
    // The other computer's work that a sync service could not merge: told, never touched.
    if (std::string copies = MessageCopies(CopiesEnConflit(fichiers_.Dossier(), fichiers_.Cibles()));
        !copies.empty())
        rapport.avis.push_back(std::move(copies));
    rapport.avis.insert(rapport.avis.end(), avis_.begin(), avis_.end());
    avis_.clear();
    return rapport;
}

std::string Dossier::RefusEcriture() const
{
    switch (lectureSeule_) {
    case LectureSeule::Non:
        break;
    case LectureSeule::Dossier:
        return "Le dossier des donn\xE9"
               "es est en lecture seule : rien ne peut y \xEAtre enregistr\xE9.";
    case LectureSeule::Occupe:
        return "Ces donn\xE9"
               "es sont ouvertes par un autre exemplaire du programme : elles sont ici en lecture "
               "seule, rien ne peut \xEAtre enregistr\xE9.";
    case LectureSeule::Choisie:
        return "Les donn\xE9"
               "es sont ouvertes en lecture seule : rien ne peut \xEAtre enregistr\xE9.";
    }
    return {};
}

void Dossier::Sauve(const std::string& commande)
{
    if (lectureSeule_ != LectureSeule::Non)
        throw ErreurFichier(RefusEcriture(), std::string());
    fichiers_.SauveTout(commande);
}

void Dossier::SignaleEnSuspens(Rapport& rapport) const
{
    // Another copy's journal, note and recovery file are its work in progress, not leftovers.
    if (lectureSeule_ == LectureSeule::Occupe)
        return;
    if (FichierExiste(NoteRestauration(fichiers_.Dossier()))) {
        rapport.recuperation = "Une restauration a \xE9t\xE9 interrompue et ne peut pas \xEAtre achev\xE9"
                               "e en lecture seule : les donn\xE9"
                               "es montr\xE9"
                               "es peuvent m\xEAler celles de la sauvegarde et les pr\xE9"
                               "c\xE9"
                               "dentes.";
        rapport.recuperationEchouee = true;
    } else if (FichierExiste(NomFichier(FichierBase(), ".jnl"))) {
        rapport.recuperation = "Un enregistrement a \xE9t\xE9 interrompu et ne peut pas \xEAtre achev\xE9 en "
                               "lecture seule : les donn\xE9"
                               "es montr\xE9"
                               "es peuvent m\xEAler l'ancien et le nouvel \xE9tat des fichiers.";
        rapport.recuperationEchouee = true;
    }
    if (FichierExiste(SuiviReprise::Chemin(fichiers_)))
        rapport.avis.push_back("Des modifications non enregistr\xE9"
                               "es ont \xE9t\xE9 retrouv\xE9"
                               "es : elles ne peuvent pas \xEAtre reprises en lecture seule et restent "
                               "gard\xE9"
                               "es dans le fichier " +
                               NomFichier("Budget.bgt", ".rec") +
                               " pour un d\xE9marrage qui pourra enregistrer.");
}

std::vector<InfoSauvegarde> Dossier::ListeSauvegardes() const
{
    const Sauvegardes sauvegardes(fichiers_.Dossier());
    // A backups folder that is not followed says why, rather than looking empty.
    sauvegardes.Verifie();
    return sauvegardes.Liste();
}

PlanRestauration Dossier::PrepareRestauration(const InfoSauvegarde& s) const
{
    const auto cibles = fichiers_.Cibles();
    PlanRestauration plan =
        Planifie(Sauvegardes(fichiers_.Dossier()).Lit(s.fichier, {cibles.begin(), cibles.end()}),
                 fichiers_.Existants());
    plan.source = s.fichier;
    plan.instant = s.instant;
    return plan;
}

bool Dossier::Vide() const
{
    if (!comptes_.Lignes().empty())
        return false;
    // The import memory is left out: its file alone still counts as a first start.
    for (const Proprietaire* table : std::initializer_list<const Proprietaire*>{
             &comptes_, &postes_, &virements_, &debits_, &budget_, &previsions_, &notes_})
        if (FichierExiste(NomFichier(FichierBase(), table->Extension())))
            return false;
    return true;
}

bool Dossier::CompteEmploye(const std::string& nom) const
{
    if (!Lu(budget_) || !Lu(virements_) || !Lu(debits_))
        return true;
    return ::CompteEmploye(nom, budget_.Registre(), virements_.Fiches(), debits_.Fiches());
}

bool Dossier::PosteEmploye(const std::string& nom) const
{
    if (!Lu(budget_) || !Lu(virements_) || !Lu(previsions_))
        return true;
    return ::PosteEmploye(nom, budget_.Registre(), virements_.Fiches(), previsions_.Lignes());
}

void Dossier::PosteEcheances(Ecritures& store)
{
    // Transfers first: a deferred debit's total counts what they posted on its account.
    const Date jour = horloge_.Aujourdhui();
    const std::vector<std::string> comptes = comptes_.Noms();
    std::vector<std::string> fiches;
    if (lectureSeule_ != LectureSeule::Non) {
        // Posted now, they could never be saved, and the next run that can write would post
        // them once more on the dates the files still hold: only what is due is told. The copy
        // that holds the folder posted them at its own start.
        if (lectureSeule_ == LectureSeule::Occupe)
            return;
        Ecritures brouillon;
        std::vector<JoursFiche> jours = jours_.DesVirements();
        virements_.GetVir(fiches);
        bool echus = VirAuto(brouillon, fiches, jour, comptes, &jours).poste;
        debits_.GetVir(fiches);
        jours = jours_.DesDebits();
        echus = Differe(brouillon, fiches, jour, comptes, &jours).poste || echus;
        if (echus)
            avis_.push_back("Des virements automatiques ou d\xE9"
                            "bits diff\xE9r\xE9s sont \xE9"
                            "chus : ils ne sont pas pass\xE9s, les donn\xE9"
                            "es \xE9tant en lecture seule.");
        return;
    }
    // The day chosen for a date of the 29th to the 31st comes back after a shorter month.
    std::vector<JoursFiche> jours = jours_.DesVirements();
    virements_.GetVir(fiches);
    const Passage virements = VirAuto(store, fiches, jour, comptes, &jours);
    if (!virements.message.empty())
        avis_.push_back(virements.message);
    if (virements.poste) {
        virements_.SetVir(fiches);
        jours_.NoteVirements(fiches, jours);
    }
    jours = jours_.DesDebits();
    debits_.GetVir(fiches);
    const Passage debits = Differe(store, fiches, jour, comptes, &jours);
    if (!debits.message.empty())
        avis_.push_back(debits.message);
    if (debits.poste) {
        debits_.SetVir(fiches);
        jours_.NoteDebits(fiches, jours);
    }
}
