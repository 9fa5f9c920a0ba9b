#include "app/data_folder.h"

#include "backup/backups.h"
#include "backup/restore.h"
#include "common/date.h"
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
    fichiers_.Ajoute(budget_);
    fichiers_.Ajoute(previsions_);
    fichiers_.Ajoute(notes_);
    fichiers_.Ajoute(imports_);
    budget_.ApresChargement([this](Ecritures& ecritures) { PosteEcheances(ecritures); });
    // Every save keeps the set it replaces first.
    fichiers_.GardeAvantRemplacement(horloge_);
    fichiers_.Suit(&annulations_);
    comptes_.Suit(&annulations_);
    postes_.Suit(&annulations_);
    budget_.Suit(&annulations_);
}

Dossier::Rapport Dossier::Charge(const std::function<void()>& avantLecture)
{
    Rapport rapport;
    const BilanRecuperation bilan = fichiers_.Recupere();
    rapport.recuperation = MessageRecuperation(bilan);
    rapport.recuperationEchouee = bilan.etat != Recuperation::Terminee && bilan.etat != Recuperation::Annulee;
    const bool repare = bilan.etat != Recuperation::Impossible && bilan.etat != Recuperation::Refusee;
    // A journal that stays keeps the restore's note for the next start too. Otherwise the note
    // tells that the save put right was a restore's, and what became of it.
    if (repare) {
        const FinRestauration fin = fichiers_.TermineRestauration();
        if (fin.etat != FinRestauration::Etat::Aucune) {
            rapport.recuperation = MessageRestauration(fin);
            rapport.recuperationEchouee = fin.etat == FinRestauration::Etat::Refusee;
        }
    }
    if (avantLecture && repare)
        avantLecture();
    avis_.clear();
    for (auto& echec : fichiers_.ChargeTout())
        rapport.erreurs.push_back(std::move(echec.message));
    rapport.avis = std::move(avis_);
    avis_.clear();
    return rapport;
}

std::vector<InfoSauvegarde> Dossier::ListeSauvegardes() const
{
    return Sauvegardes(fichiers_.Dossier()).Liste();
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
    return ::CompteEmploye(nom, budget_.Store(), virements_.Fiches(), debits_.Fiches());
}

void Dossier::PosteEcheances(Ecritures& store)
{
    // Transfers first: a deferred debit's total counts what they posted on its account.
    const Date jour = horloge_.Aujourdhui();
    const std::vector<std::string> comptes = comptes_.Noms();
    std::vector<std::string> fiches;
    virements_.GetVir(fiches);
    const Passage virements = VirAuto(store, fiches, jour, comptes);
    if (!virements.message.empty())
        avis_.push_back(virements.message);
    if (virements.poste)
        virements_.SetVir(fiches);
    debits_.GetVir(fiches);
    const Passage debits = Differe(store, fiches, jour, comptes);
    if (!debits.message.empty())
        avis_.push_back(debits.message);
    if (debits.poste)
        debits_.SetVir(fiches);
}
