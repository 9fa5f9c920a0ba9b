#include "app/data_files.h"

#include "backup/backups.h"
#include "backup/recovery.h"
#include "backup/restore.h"
#include "common/date.h"
#include "common/direct_write.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"
#include "ledger/store.h"
#include "undo/history.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

std::vector<FichiersDonnees::Echec> FichiersDonnees::ChargeTout()
{
    charges_.clear();
    echecs_.clear();
    for (auto* p : proprietaires_) {
        try {
            p->Charge(base_);
            charges_.push_back(p);
        } catch (const ErreurFichier& e) {
            echecs_.push_back({e.Fichier(), e.what()});
        } catch (const std::exception& e) {
            echecs_.push_back({std::string(), e.what()});
        }
    }
    return echecs_;
}

bool FichiersDonnees::Charge(const Proprietaire& p) const
{
    return std::find(charges_.begin(), charges_.end(), &p) != charges_.end();
}

std::vector<std::string> FichiersDonnees::NonCharges() const
{
    std::vector<std::string> r;
    for (const auto& e : echecs_)
        r.push_back(e.fichier.empty() ? e.message : e.fichier);
    return r;
}

namespace {

const char* const ExtensionJournal = ".jnl";

std::string DossierDe(const std::string& base)
{
    const auto barre = base.rfind('/');
    return barre == std::string::npos ? std::string() : base.substr(0, barre + 1);
}

std::string NomSeul(const std::string& chemin)
{
    const auto barre = chemin.rfind('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

} // namespace

std::set<std::string> FichiersDonnees::Cibles() const
{
    std::set<std::string> r;
    for (auto* p : proprietaires_)
        r.insert(NomSeul(NomFichier(base_, p->Extension())));
    return r;
}

std::string FichiersDonnees::CheminSceau() const
{
    return NomFichier(base_, ExtensionSceau);
}

namespace {

// A regular file's size and time, not through a link that is not to be followed.
bool Etat(const std::string& chemin, struct stat& st)
{
    return ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) && LienSuivi(chemin);
}

Empreinte128 EmpreinteDisque(const std::string& chemin)
{
    if (ReserveLectures* r = ReserveLectures::Active())
        return r->Lit(chemin);
    return EmpreinteDe(ChargeOctets(chemin).Vue());
}

} // namespace

void FichiersDonnees::EcritSceau(const LotSauvegarde& lot, const std::vector<std::string>& retires) const
{
    Sceau sceau;
    sceau.hote = NomHote();
    if (horloge_)
        sceau.instant = horloge_->Maintenant();
    const auto ecrits = lot.Ecrits();
    for (const auto& nom : Cibles()) {
        if (std::find(retires.begin(), retires.end(), nom) != retires.end())
            continue;
        const auto e =
            std::find_if(ecrits.begin(), ecrits.end(), [&](const auto& x) { return x.nom == nom; });
        if (e != ecrits.end()) {
            sceau.fichiers.push_back({nom, e->taille, e->sceau});
            continue;
        }
        // A file the save leaves as it is: read for its digest (a small table; the ledger is
        // written at every save of the tables).
        // A file that cannot be read (damaged, far too large) is named by neither side.
        struct stat st;
        if (!Etat(Dossier() + nom, st))
            continue;
        try {
            const Octets o = ChargeOctets(Dossier() + nom);
            sceau.fichiers.push_back({nom, o.taille, EmpreinteDe(o.Vue())});
        } catch (const ErreurFichier&) {
        }
    }
    const std::string texte = FormateSceau(sceau);
    SauveGroupe(CheminSceau(), [&](EcritureGroupee& e) { e.Ajoute(texte.data(), texte.size()); });
}

Melange FichiersDonnees::VerifieSceau() const
{
    struct stat st;
    if (!Etat(CheminSceau(), st) || static_cast<std::uint64_t>(st.st_size) > TailleMaxSceau)
        return {};
    std::optional<Sceau> sceau;
    try {
        sceau = LitSceau(ChargeOctets(CheminSceau()).Vue());
    } catch (const ErreurFichier&) {
    }
    // A seal that does not read is no seal: the folder opens as one of an earlier version.
    if (!sceau)
        return {};
    std::vector<FichierPresent> presents;
    for (const auto& nom : Cibles()) {
        struct stat f;
        if (!Etat(Dossier() + nom, f))
            continue;
        FichierPresent p;
        p.empreinte.nom = nom;
        p.empreinte.taille = static_cast<std::uint64_t>(f.st_size);
        p.temps = f.st_mtim.tv_sec;
        try {
            p.empreinte.empreinte = EmpreinteDisque(Dossier() + nom);
        } catch (const ErreurFichier&) {
            continue; // the load tells why it cannot be read
        }
        presents.push_back(std::move(p));
    }
    return Compare(*sceau, st.st_mtim.tv_sec, presents);
}

std::string FichiersDonnees::Dossier() const
{
    return DossierDe(base_);
}

std::vector<std::string> FichiersDonnees::Existants() const
{
    std::vector<std::string> r;
    for (const auto& n : Cibles())
        if (FichierExiste(Dossier() + n))
            r.push_back(n);
    return r;
}

void FichiersDonnees::Remplace(const std::string& commande, const std::function<void()>& produit, bool garder,
                               const std::function<void(const std::string&)>& gardee,
                               const std::vector<std::string>& retires)
{
    // The backup reads the files on other cores while the temporaries are written; it is on
    // disk before the first rename.
    std::optional<Sauvegardes> sauvegardes;
    std::optional<SauvegardeParallele> garde;
    Instant quand{};
    if (horloge_ && garder) {
        quand = horloge_->Maintenant();
        sauvegardes.emplace(Dossier());
        // Only what the save may replace: a file that did not load is neither written nor read.
        // Before the load (the unsaved work taken back), any of them.
        const bool avantChargement = charges_.empty() && echecs_.empty();
        std::vector<std::string> noms;
        for (auto* p : proprietaires_) {
            const std::string nom = NomSeul(NomFichier(base_, p->Extension()));
            if ((avantChargement || Charge(*p)) && FichierExiste(Dossier() + nom))
                noms.push_back(nom);
        }
        garde.emplace(*sauvegardes, quand, std::move(noms));
    }
    std::set<std::string> cibles = Cibles();
    cibles.insert(NomSeul(CheminSceau()));
    LotSauvegarde lot(Dossier(), NomSeul(NomFichier(base_, ExtensionJournal)), cibles, commande);
    std::string nom;
    try {
        {
            LotSauvegarde::Portee portee(lot);
            produit();
            // Last, so that a sync service that copies the files in the order they change
            // carries the seal after the files it names.
            EcritSceau(lot, retires);
        }
        if (garde) {
            try {
                nom = garde->Attend();
            } catch (const ErreurFichier& e) {
                throw ErreurFichier("La sauvegarde des fichiers avant leur remplacement a \xE9"
                                    "chou\xE9 (" +
                                        std::string(e.what()) + ") : rien n'a \xE9t\xE9 enregistr\xE9.",
                                    e.Fichier());
            }
        }
        if (gardee)
            gardee(nom);
        lot.Valide();
    } catch (...) {
        // The files are as they were: a backup of them is one too many. A journal left for the
        // next start may still complete the save: the set it replaces stays kept.
        if (garde && !FichierExiste(NomFichier(base_, ExtensionJournal))) {
            try {
                if (nom.empty())
                    nom = garde->Attend();
                ::unlink((sauvegardes->Chemin() + "/" + nom).c_str());
            } catch (const ErreurFichier&) {
            }
        }
        throw;
    }
    if (sauvegardes)
        NettoieOuDiffere([ou = *sauvegardes, quand] {
            try {
                ou.Elague(quand);
            } catch (const std::exception&) {
                // The save went through; the pruning is done again at the next one.
            }
        });
}

bool FichiersDonnees::AEcrire(const Proprietaire& p) const
{
    // A table that only its own load touched (a list that lost its blank record to the load
    // check) makes no file where there was none: one more file for a sync service to carry and
    // to conflict on. The ledger is written at every save, as it always was.
    return p.ACreer() || p.Extension() == ".bgt" || FichierExiste(NomFichier(base_, p.Extension()));
}

void FichiersDonnees::SauveTout(const std::string& commande)
{
    // After a save of this run with nothing changed since, the files already hold what is about
    // to be written: a backup would be one more copy of what stays on disk, and pressing
    // Enregistrer again and again would crowd the older backups out of the space they share.
    const bool change =
        !ecrits_ || std::any_of(proprietaires_.begin(), proprietaires_.end(),
                                [this](const Proprietaire* p) { return Charge(*p) && p->Modifie(); });
    // Every file goes to its temporary first; the renames happen together once all are whole.
    std::vector<Proprietaire*> sauves;
    Remplace(
        commande,
        [&] {
            for (auto* p : proprietaires_)
                if (Charge(*p) && AEcrire(*p)) {
                    p->Sauve(base_);
                    sauves.push_back(p);
                }
        },
        change);
    ecrits_ = true;
    for (auto* p : sauves)
        p->Enregistre();
    if (pile_)
        pile_->Enregistre();
}

std::string FichiersDonnees::Restaure(const PlanRestauration& choix)
{
    const std::set<std::string> cibles = Cibles();
    for (const auto& f : choix.ecrits)
        if (!cibles.count(f.nom))
            throw ErreurFichier::Creation(f.nom);
    // The files it removes are kept only in that backup: no restore without it.
    if (!horloge_)
        throw std::logic_error("a restore keeps the set it replaces: the clock is needed");
    PlanRestauration plan = Planifie(choix.ecrits, Existants());
    plan.source = choix.source;
    plan.instant = choix.instant;
    // First a note that removes nothing, so that a restore stopped before its journal is told as
    // such; the whole note only once the backup of the set replaced is on disk, named in it.
    try {
        EcritNoteDebut(Dossier(), plan);
        Remplace(
            CommandeRestauration,
            [&] {
                for (const auto& f : plan.ecrits)
                    SauveGroupe(Dossier() + f.nom,
                                [&](EcritureGroupee& e) { e.Ajoute(f.contenu.data(), f.contenu.size()); });
            },
            true, [&](const std::string& garde) { EcritNote(Dossier(), plan, garde); }, plan.retires);
    } catch (...) {
        // Undone: the note would only be read against the old files. A journal left for the
        // next start keeps it, so that its end is finished there.
        if (!FichierExiste(NomFichier(base_, ExtensionJournal)))
            ::unlink(NoteRestauration(Dossier()).c_str());
        throw;
    }
    return AcheveRestauration(Dossier(), plan);
}

void FichiersDonnees::Reprend(const Reprise& r)
{
    const std::set<std::string> cibles = Cibles();
    for (const auto& f : r.tables)
        if (!cibles.count(f.nom) || f.nom == NomSeul(NomFichier(base_, ".bgt")))
            throw ErreurFichier::Ouverture(f.nom);
    Remplace(CommandeReprise, [&] {
        for (const auto& f : r.tables)
            SauveGroupe(Dossier() + f.nom,
                        [&](EcritureGroupee& e) { e.Ajoute(f.contenu.data(), f.contenu.size()); });
        if (!r.retraits.empty() || !r.ajouts.empty()) {
            Ecritures store;
            store.Charge(base_);
            Rejoue(store, r);
            store.Sauve(base_);
        }
    });
}

FinRestauration FichiersDonnees::TermineRestauration()
{
    return ::TermineRestauration(Dossier(), Cibles());
}

BilanRecuperation FichiersDonnees::Recupere()
{
    std::set<std::string> cibles = Cibles();
    cibles.insert(NomSeul(CheminSceau()));
    return RecupereSauvegarde(DossierDe(base_), NomSeul(NomFichier(base_, ExtensionJournal)), cibles);
}

bool FichiersDonnees::Modifie() const
{
    for (auto* p : proprietaires_)
        if (p->Modifie())
            return true;
    return false;
}
