// The journal reader and the recovery over a scratch folder: the input lays out the data
// files, the temporaries and second names a save leaves, files of the user's own, and a
// journal (raw bytes, or entries picked from good and hostile names). Whatever it says, the
// recovery touches nothing outside the data folder nor any file of the user's; a journal it
// refuses leaves the folder exactly as it was; one it acts on is gone afterwards with every
// temporary, and each data file then holds its old content or one of the new ones.
#include "fuzz_support.h"

#include "common/direct_write.h"
#include "common/save_batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const Donnees[] = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                               "Budget.bgt", "Budget.prv", "Budget.bnt"};
const char* const Suffixes[] = {".~varnel-N-a1B2c3", ".~varnel-N-Zz9999", ".~varnel-A-a1B2c3",
                                ".~varnel-A-Qw3rty"};
const char* const AUtilisateur[] = {"Budget.bgt.backup", "Budget.cpt.201612", "Notes.txt",
                                    "Notes.txt.~varnel-N-a1B2c3", "Budget.bgt.~varnel-N-a1B2c3 (copie)"};

const char* const Commandes[] = {"\xAB Enregistrer \xBB", "\xAB Quitter \xBB", "une restauration", "",
                                 "x\ty"};

using Contenu = std::map<std::string, std::string>;

std::uint64_t Empreinte(const std::string& octets)
{
    Empreinte64 h;
    h.Ajoute(octets.data(), octets.size());
    return h.Valeur();
}

bool DeLUtilisateur(const std::string& nom)
{
    return std::find(std::begin(AUtilisateur), std::end(AUtilisateur), nom) != std::end(AUtilisateur);
}

std::string ContenuUtilisateur(const std::string& nom)
{
    return "a l'utilisateur: " + nom;
}

// Plain system calls relative to the folder: the streams of the library and whole paths would
// cost more than the recovery itself.
Contenu Lit(const fs::path& dossier)
{
    Contenu r;
    DIR* d = ::opendir(dossier.c_str());
    while (const dirent* f = d ? ::readdir(d) : nullptr) {
        const std::string nom = f->d_name;
        if (nom == "." || nom == "..")
            continue;
        std::string& octets = r[nom];
        const int fd = ::openat(::dirfd(d), nom.c_str(), O_RDONLY | O_NONBLOCK);
        char tampon[512];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, tampon, sizeof tampon)) > 0;)
            octets.append(tampon, static_cast<std::size_t>(n));
        if (fd >= 0)
            ::close(fd);
    }
    if (d)
        ::closedir(d);
    return r;
}

void Ecrit(int dossier, const std::string& nom, const std::string& octets)
{
    const int fd = ::openat(dossier, nom.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool ecrit =
        fd >= 0 && ::write(fd, octets.data(), octets.size()) == static_cast<ssize_t>(octets.size());
    if (fd >= 0)
        ::close(fd);
    fuzz::Verifie(ecrit, "the scratch folder cannot be written");
}

// Empties the folder but for the user's files, which every input checks are left as they were
// written once, so that they need not be written again.
void Vide(const fs::path& dossier)
{
    DIR* d = ::opendir(dossier.c_str());
    while (const dirent* f = d ? ::readdir(d) : nullptr) {
        const std::string nom = f->d_name;
        if (nom != "." && nom != ".." && !DeLUtilisateur(nom))
            ::unlinkat(::dirfd(d), nom.c_str(), 0);
    }
    if (d)
        ::closedir(d);
}

std::string Nom(FuzzedDataProvider& p)
{
    switch (p.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return Donnees[p.ConsumeIntegralInRange<std::size_t>(0, 6)];
    case 1:
        return std::string(Donnees[p.ConsumeIntegralInRange<std::size_t>(0, 6)]) +
               Suffixes[p.ConsumeIntegralInRange<std::size_t>(0, 3)];
    case 2:
        return AUtilisateur[p.ConsumeIntegralInRange<std::size_t>(0, 4)];
    case 3:
        return (p.ConsumeBool() ? "../dehors/" : (fuzz::Dossier().parent_path() / "dehors/").string()) +
               std::string(p.ConsumeBool() ? "precieux.txt" : "autre.txt");
    default:
        return p.ConsumeRandomLengthString(40);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    FuzzedDataProvider p(data, taille);
    const fs::path dossier = fuzz::Dossier() / "donnees";
    const fs::path dehors = fuzz::Dossier() / "dehors";
    // The folders, the outside files and the user's files are made once: each input checks
    // that they are still as written, and stops the run if not.
    static const int fd = [&] {
        fs::create_directories(dossier);
        fs::create_directories(dehors);
        const int dehorsFd = ::open(dehors.c_str(), O_RDONLY | O_DIRECTORY);
        Ecrit(dehorsFd, "precieux.txt", "precieux");
        Ecrit(dehorsFd, "autre.txt", "autre");
        ::close(dehorsFd);
        const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY);
        Vide(dossier);
        for (const char* u : AUtilisateur)
            Ecrit(d, u, ContenuUtilisateur(u));
        return d;
    }();
    Vide(dossier);
    // The folder before the recovery, as laid out here: reading it back would cost as much as
    // the recovery itself.
    Contenu avant;
    for (const char* u : AUtilisateur)
        avant[u] = ContenuUtilisateur(u);
    const auto pose = [&](const std::string& nom, const std::string& octets) {
        Ecrit(fd, nom, octets);
        avant[nom] = octets;
    };

    // The data files, their temporaries (new contents) and second names (old contents).
    std::map<std::string, std::set<std::string>> possibles;
    std::vector<std::string> nouveaux;
    for (const char* d : Donnees) {
        if (p.ConsumeBool()) {
            const std::string ancien = std::string("ancien ") + d;
            pose(d, ancien);
            possibles[d].insert(ancien);
            const std::string second = std::string(d) + ".~varnel-A-a1B2c3";
            if (p.ConsumeBool() && ::linkat(fd, d, fd, second.c_str(), 0) == 0)
                avant[second] = ancien;
        }
        for (int k = 0; k < 2; ++k)
            if (p.ConsumeBool()) {
                const std::string neuf = p.ConsumeBytesAsString(p.ConsumeIntegralInRange(0, 12));
                pose(std::string(d) + Suffixes[k], neuf);
                possibles[d].insert(neuf);
                nouveaux.push_back(neuf);
            }
    }
    // The journal.
    std::string journal;
    if (p.ConsumeBool()) {
        journal = p.ConsumeRandomLengthString(400);
    } else {
        // This version's journal (a command, then a digest of each new content), an earlier
        // one's, or one of no version.
        const int version = p.ConsumeIntegralInRange(1, 3);
        journal = "VARNEL-JOURNAL " + std::to_string(version) + "\n";
        if (version == 3 && p.ConsumeBool())
            journal += "Commande " + p.ConsumeRandomLengthString(40) + "\n";
        else if (version == 3)
            journal +=
                std::string("Commande ") + Commandes[p.ConsumeIntegralInRange<std::size_t>(0, 4)] + "\n";
        const int n = p.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < n; ++i) {
            journal += std::to_string(p.ConsumeIntegralInRange(0, 14)) + "\t";
            if (version == 3) {
                // Mostly the digest of a content laid out above, so that the recovery's report
                // of which files are new is reached.
                std::uint64_t empreinte = p.ConsumeIntegral<std::uint64_t>();
                if (!nouveaux.empty() && p.ConsumeBool())
                    empreinte =
                        Empreinte(nouveaux[p.ConsumeIntegralInRange<std::size_t>(0, nouveaux.size() - 1)]);
                journal += std::to_string(empreinte) + "\t";
            }
            journal += Nom(p) + "\t" + Nom(p) + "\t" + (p.ConsumeBool() ? std::string() : Nom(p)) + "\n";
        }
        static const char* const Fins[] = {"FIN\n", "ANNULER\n", "", "FIN", "FIN\nreste\n"};
        journal += Fins[p.ConsumeIntegralInRange<std::size_t>(0, 4)];
    }
    pose("Budget.jnl", journal);

    const std::set<std::string> cibles(std::begin(Donnees), std::end(Donnees));
    const auto bilan = RecupereSauvegarde(dossier.string() + "/", "Budget.jnl", cibles);
    const Contenu apres = Lit(dossier);

    fuzz::Verifie(Lit(dehors) == Contenu{{"autre.txt", "autre"}, {"precieux.txt", "precieux"}},
                  "a file outside the data folder was touched");
    for (const char* u : AUtilisateur)
        fuzz::Verifie(apres.count(u) == 1 && apres.at(u) == ContenuUtilisateur(u),
                      "a file of the user's was touched");
    // A file named as saved holds bytes a save wrote.
    for (const auto& nom : bilan.nouveaux)
        fuzz::Verifie(apres.count(nom) == 1 && possibles[nom].count(apres.at(nom)) == 1,
                      "a file named as saved holds what no save wrote");
    if (bilan.etat == Recuperation::Refusee) {
        fuzz::Verifie(apres == avant, "a refused journal changed the folder");
        fuzz::Verifie(!MessageRecuperation(bilan).empty(), "a refused journal is not reported");
        return 0;
    }
    for (const auto& [nom, octets] : apres) {
        if (DeLUtilisateur(nom))
            continue;
        if (cibles.count(nom)) {
            fuzz::Verifie(possibles[nom].count(octets) == 1, "a data file holds what no save wrote");
            continue;
        }
        // Only a recovery that could not end keeps its journal and temporaries.
        fuzz::Verifie(bilan.etat == Recuperation::Impossible, "a journal or temporary is left behind");
        fuzz::Verifie(avant.count(nom) == 1, "the recovery made a file");
    }
    return 0;
}
