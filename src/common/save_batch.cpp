#include "common/save_batch.h"

#include "common/errors.h"
#include "common/file_io.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LotSauvegarde* actif = nullptr;

constexpr const char* EnTete = "VARNEL-JOURNAL 1";
constexpr const char* Fin = "FIN";

bool Taille(const std::string& nom, std::uint64_t& taille)
{
    struct stat st;
    if (::stat(nom.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    taille = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool EcritTout(int fd, const std::string& texte)
{
    std::size_t fait = 0;
    while (fait < texte.size()) {
        const ssize_t n = es::Ecrit(fd, texte.data() + fait, texte.size() - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

// The journal itself goes through a temporary file and a rename: it is there whole or not at all.
bool EcritJournal(const std::string& journal, const std::string& texte)
{
    std::string temporaire = journal + ".XXXXXX";
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        return false;
    bool ok = EcritTout(fd, texte) && es::Synchronise(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && es::Renomme(temporaire.c_str(), journal.c_str()) == 0;
    if (!ok) {
        ::unlink(temporaire.c_str());
        return false;
    }
    if (!es::SynchroniseDossier(es::DossierDe(journal).c_str())) {
        // Not known to be on disk: no file was replaced yet, so the save stops here whole.
        ::unlink(journal.c_str());
        return false;
    }
    return true;
}

struct Entree
{
    std::uint64_t taille;
    std::string temporaire, cible;
};

// False when the journal is not one this program wrote whole.
bool LitJournal(const std::string& journal, std::vector<Entree>& entrees)
{
    std::ifstream f(journal, std::ios::binary);
    std::string ligne;
    if (!std::getline(f, ligne) || ligne != EnTete)
        return false;
    while (std::getline(f, ligne)) {
        if (ligne == Fin)
            return true;
        const auto t1 = ligne.find('\t');
        const auto t2 = t1 == std::string::npos ? t1 : ligne.find('\t', t1 + 1);
        if (t2 == std::string::npos || t1 == 0)
            return false;
        char* fin = nullptr;
        const std::string nombre = ligne.substr(0, t1);
        const unsigned long long taille = std::strtoull(nombre.c_str(), &fin, 10);
        if (*fin != '\0')
            return false;
        entrees.push_back({taille, ligne.substr(t1 + 1, t2 - t1 - 1), ligne.substr(t2 + 1)});
    }
    return false;
}

// Renames what is still to rename, in order; false when one failed (the journal then stays).
bool Termine(const std::vector<Entree>& entrees)
{
    std::set<std::string> dossiers;
    bool ok = true;
    for (const auto& e : entrees) {
        std::uint64_t t;
        if (Taille(e.temporaire, t))
            ok = es::Renomme(e.temporaire.c_str(), e.cible.c_str()) == 0 && ok;
        dossiers.insert(es::DossierDe(e.cible));
    }
    for (const auto& d : dossiers)
        ok = es::SynchroniseDossier(d.c_str()) && ok;
    return ok;
}

void RetireJournal(const std::string& journal)
{
    ::unlink(journal.c_str());
    es::SynchroniseDossier(es::DossierDe(journal).c_str());
}

// The shape mkstemp gives a data file's temporary: "Budget.bgt.Ab12Cd".
bool EstTemporaire(const std::string& nom, const std::string& souche)
{
    if (nom.size() != souche.size() + 1 + 3 + 1 + 6 || nom.compare(0, souche.size() + 1, souche + ".") != 0)
        return false;
    if (nom[souche.size() + 4] != '.')
        return false;
    for (std::size_t i = souche.size() + 5; i < nom.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(nom[i])))
            return false;
    return true;
}

void RetireTemporaires(const std::string& base)
{
    const std::filesystem::path chemin(base);
    const std::filesystem::path dossier = chemin.has_parent_path() ? chemin.parent_path() : ".";
    const std::string souche = chemin.filename().string().substr(0, chemin.filename().string().find('.'));
    std::error_code erreur;
    for (const auto& f : std::filesystem::directory_iterator(dossier, erreur))
        if (f.is_regular_file(erreur) && EstTemporaire(f.path().filename().string(), souche))
            std::filesystem::remove(f.path(), erreur);
}

} // namespace

LotSauvegarde::~LotSauvegarde()
{
    if (!fait_)
        for (const auto& r : remplacements_)
            ::unlink(r.temporaire.c_str());
}

void LotSauvegarde::Ajoute(const std::string& temporaire, const std::string& cible, const std::string& nom,
                           std::uint64_t taille)
{
    remplacements_.push_back({temporaire, cible, nom, taille});
}

void LotSauvegarde::Valide()
{
    if (remplacements_.empty()) {
        fait_ = true;
        return;
    }
    if (remplacements_.size() == 1) {
        // One rename is all or nothing by itself: no journal is needed.
        const Remplacement& r = remplacements_.front();
        if (es::Renomme(r.temporaire.c_str(), r.cible.c_str()) != 0)
            throw ErreurFichier::Creation(r.nom); // the destructor removes the temporary
        fait_ = true;
        if (!es::SynchroniseDossier(es::DossierDe(r.cible).c_str()))
            throw ErreurFichier::Creation(r.nom);
        return;
    }
    std::string texte = std::string(EnTete) + "\n";
    for (const auto& r : remplacements_) {
        // A name the journal cannot hold on one line is refused before anything is replaced.
        if (r.temporaire.find_first_of("\t\n") != std::string::npos ||
            r.cible.find_first_of("\t\n") != std::string::npos)
            throw ErreurFichier::Creation(r.nom);
        texte += std::to_string(r.taille) + "\t" + r.temporaire + "\t" + r.cible + "\n";
    }
    texte += std::string(Fin) + "\n";
    if (!EcritJournal(journal_, texte))
        throw ErreurFichier::Creation(journal_);

    // From here on the journal holds the save: whatever happens, it is completed.
    fait_ = true;
    std::set<std::string> dossiers;
    const Remplacement* echec = nullptr;
    for (const auto& r : remplacements_) {
        if (es::Renomme(r.temporaire.c_str(), r.cible.c_str()) != 0 && !echec)
            echec = &r;
        dossiers.insert(es::DossierDe(r.cible));
    }
    for (const auto& d : dossiers)
        if (!es::SynchroniseDossier(d.c_str()) && !echec)
            echec = &remplacements_.front();
    if (echec) {
        std::vector<Entree> entrees;
        for (const auto& r : remplacements_)
            entrees.push_back({r.taille, r.temporaire, r.cible});
        if (Termine(entrees))
            RetireJournal(journal_);
        throw ErreurFichier::Creation(echec->nom);
    }
    RetireJournal(journal_);
}

LotSauvegarde* LotSauvegarde::Actif()
{
    return actif;
}

LotSauvegarde::Portee::Portee(LotSauvegarde& lot) : ancien_(actif)
{
    actif = &lot;
}

LotSauvegarde::Portee::~Portee()
{
    actif = ancien_;
}

Recuperation RecupereSauvegarde(const std::string& journal, const std::string& base)
{
    Recuperation r = Recuperation::Aucune;
    struct stat st;
    if (::lstat(journal.c_str(), &st) == 0) {
        std::vector<Entree> entrees;
        bool complet = LitJournal(journal, entrees);
        // Renames go in order: the entries already done (temporary gone, target of the new
        // size) come first, then those still to do, whose temporaries must be whole.
        bool aFaire = false;
        for (const auto& e : entrees) {
            if (!complet)
                break;
            std::uint64_t t;
            if (Taille(e.temporaire, t)) {
                complet = t == e.taille;
                aFaire = true;
            } else {
                complet = !aFaire && Taille(e.cible, t) && t == e.taille;
            }
        }
        if (!complet) {
            for (const auto& e : entrees)
                ::unlink(e.temporaire.c_str());
            RetireJournal(journal);
            r = Recuperation::Annulee;
        } else if (Termine(entrees)) {
            RetireJournal(journal);
            r = Recuperation::Terminee;
        } else {
            // The journal stays, so that the next start tries again; its temporaries too.
            return Recuperation::Impossible;
        }
    }
    RetireTemporaires(base);
    return r;
}

std::string MessageRecuperation(Recuperation r)
{
    switch (r) {
    case Recuperation::Terminee:
        return "Un enregistrement interrompu a \xE9t\xE9 termin\xE9 : les fichiers de donn\xE9"
               "es sont ceux du dernier \xAB Quitter \xBB.";
    case Recuperation::Annulee:
        return "Un enregistrement interrompu a \xE9t\xE9 annul\xE9 : les fichiers de donn\xE9"
               "es sont rest\xE9s comme avant lui.";
    case Recuperation::Impossible:
        return "Un enregistrement interrompu n'a pas pu être terminé : certains fichiers de donné"
               "es sont peut-être anciens. Il sera repris au prochain démarrage.";
    case Recuperation::Aucune:
        break;
    }
    return {};
}
