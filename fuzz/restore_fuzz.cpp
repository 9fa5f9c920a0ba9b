// The restore's note read at start over a scratch folder: the input lays out data files (as
// the backups hold them or not), and a note made the program's way from a plan it picks, with
// good and hostile names, a backup that holds the files, one that does not, one gone, a path,
// then changed line by line or replaced by raw bytes. Whatever it says, the end of the restore
// writes no file, touches nothing outside the data files, removes only data files and only
// when the backup the note names holds each of them byte for byte; the note is gone after.
#include "fuzz_support.h"

#include "backup/backups.h"
#include "backup/restore.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const Donnees[] = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                               "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};
const char* const AUtilisateur[] = {"Budget.bgt.backup", "Budget.rst.backup", "Budget.lck", "Notes.txt",
                                    "Budget.rst.~varnel-N-a1B2c3 (copie)"};

using Contenu = std::map<std::string, std::string>;

bool DeLUtilisateur(const std::string& nom)
{
    return std::find(std::begin(AUtilisateur), std::end(AUtilisateur), nom) != std::end(AUtilisateur);
}

std::string ContenuUtilisateur(const std::string& nom)
{
    return "a l'utilisateur: " + nom;
}

// What the complete backup holds of each data file.
std::string Garde(const std::string& nom)
{
    return "garde " + nom + "\r\n";
}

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

// Empties the folder but for the user's files and the backups' folder, made once.
void Vide(const fs::path& dossier)
{
    DIR* d = ::opendir(dossier.c_str());
    while (const dirent* f = d ? ::readdir(d) : nullptr) {
        const std::string nom = f->d_name;
        if (nom != "." && nom != ".." && nom != "sauvegardes" && !DeLUtilisateur(nom))
            ::unlinkat(::dirfd(d), nom.c_str(), 0);
    }
    if (d)
        ::closedir(d);
}

std::string Nom(FuzzedDataProvider& p)
{
    switch (p.ConsumeIntegralInRange(0, 4)) {
    case 0:
    case 1:
        return Donnees[p.ConsumeIntegralInRange<std::size_t>(0, 7)];
    case 2:
        return AUtilisateur[p.ConsumeIntegralInRange<std::size_t>(0, 4)];
    case 3:
        return p.ConsumeBool() ? "../dehors/precieux.txt"
                               : (fuzz::Dossier() / "dehors/precieux.txt").string();
    default:
        return p.ConsumeRandomLengthString(24);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    FuzzedDataProvider p(data, taille);
    const fs::path dossier = fuzz::Dossier() / "donnees";
    const fs::path dehors = fuzz::Dossier() / "dehors";
    const std::string prefixe = dossier.string() + "/";
    // Made once: the outside files, the user's, and the backups (a complete one, one of other
    // bytes, one without half the files, one damaged); each input checks they are as written.
    static std::string complete, autre, partielle, abimee;
    static Contenu sauvegardesAvant;
    static const int fd = [&] {
        fs::create_directories(dossier);
        fs::create_directories(dehors);
        const int dehorsFd = ::open(dehors.c_str(), O_RDONLY | O_DIRECTORY);
        Ecrit(dehorsFd, "precieux.txt", "precieux");
        ::close(dehorsFd);
        const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY);
        Vide(dossier);
        for (const char* u : AUtilisateur)
            Ecrit(d, u, ContenuUtilisateur(u));
        std::vector<FichierGarde> tout, autres, moitie;
        for (std::size_t i = 0; i < std::size(Donnees); ++i) {
            tout.push_back({Donnees[i], Garde(Donnees[i])});
            autres.push_back({Donnees[i], "autre " + Garde(Donnees[i])});
            if (i % 2 == 0)
                moitie.push_back({Donnees[i], Garde(Donnees[i])});
        }
        const Sauvegardes s(dossier.string());
        complete = s.Ecrit({{1998, 3, 20}, {8, 0, 5}}, tout);
        autre = s.Ecrit({{1998, 3, 20}, {8, 0, 6}}, autres);
        partielle = s.Ecrit({{1998, 3, 20}, {8, 0, 7}}, moitie);
        abimee = s.Ecrit({{1998, 3, 20}, {8, 0, 8}}, tout);
        std::string octets = Lit(dossier / "sauvegardes")[abimee];
        fuzz::Verifie(octets.size() > 600, "the backup cannot be read back");
        octets[octets.size() - 5] ^= 0x55;
        const int sd = ::open((dossier / "sauvegardes").c_str(), O_RDONLY | O_DIRECTORY);
        Ecrit(sd, abimee, octets);
        ::close(sd);
        sauvegardesAvant = Lit(dossier / "sauvegardes");
        return d;
    }();
    Vide(dossier);

    // The data files: as the complete backup holds them, or other bytes.
    Contenu avant;
    for (const char* u : AUtilisateur)
        avant[u] = ContenuUtilisateur(u);
    for (const char* d : Donnees)
        if (p.ConsumeBool()) {
            avant[d] = p.ConsumeBool() ? Garde(d) : "ici " + std::string(d);
            Ecrit(fd, d, avant[d]);
        }

    // The note, the program's way, from a plan of the input's.
    PlanRestauration plan;
    if (p.ConsumeBool())
        plan.instant = {{p.ConsumeIntegralInRange(1990, 2100), p.ConsumeIntegralInRange(1, 12),
                         p.ConsumeIntegralInRange(1, 28)},
                        {p.ConsumeIntegralInRange(0, 23), 0, 0}};
    for (int n = p.ConsumeIntegralInRange(0, 3); n > 0; --n) {
        const std::string nom = Nom(p);
        const auto ici = avant.find(nom);
        plan.ecrits.push_back(
            {nom, ici != avant.end() && p.ConsumeBool() ? ici->second : p.ConsumeRandomLengthString(8)});
    }
    for (int n = p.ConsumeIntegralInRange(0, 4); n > 0; --n)
        plan.retires.push_back(Nom(p));
    const std::string gardes[] = {complete,
                                  autre,
                                  partielle,
                                  abimee,
                                  "Budget-19980320-080009.vbk",
                                  "../Budget.bgt",
                                  "../sauvegardes/" + complete};
    const int choix = p.ConsumeIntegralInRange(0, 8);
    try {
        if (choix == 8)
            EcritNoteDebut(prefixe, plan);
        else
            EcritNote(prefixe, plan,
                      choix == 7 ? p.ConsumeRandomLengthString(30) : gardes[static_cast<std::size_t>(choix)]);
    } catch (const std::exception&) {
        // A name with a line end in it: the program never makes such a plan.
    }
    std::string note = Lit(dossier)["Budget.rst"];
    // Then changed: lines inserted from the input, the text cut, or raw bytes instead.
    switch (p.ConsumeIntegralInRange(0, 3)) {
    case 0:
        break;
    case 1:
        for (int n = p.ConsumeIntegralInRange(1, 3); n > 0; --n) {
            std::size_t ou = note.find('\n', p.ConsumeIntegralInRange<std::size_t>(0, note.size()));
            ou = ou == std::string::npos ? note.size() : ou + 1;
            note.insert(ou, p.ConsumeRandomLengthString(40) + "\n");
        }
        break;
    case 2:
        note.resize(p.ConsumeIntegralInRange<std::size_t>(0, note.size()));
        break;
    default:
        note = p.ConsumeRandomLengthString(600);
        break;
    }
    Ecrit(fd, "Budget.rst", note);
    if (p.ConsumeBool())
        Ecrit(fd, "Budget.rst.~varnel-N-Qw3rty", "reste");

    const std::set<std::string> permis(std::begin(Donnees), std::end(Donnees));
    const FinRestauration fin = TermineRestauration(prefixe, permis);
    const Contenu apres = Lit(dossier);

    fuzz::Verifie(Lit(dehors) == Contenu{{"precieux.txt", "precieux"}},
                  "a file outside the data folder was touched");
    fuzz::Verifie(Lit(dossier / "sauvegardes") == sauvegardesAvant, "a backup was touched");
    fuzz::Verifie(apres.count("Budget.rst") == 0, "the note is left");
    fuzz::Verifie(fin.etat != FinRestauration::Etat::Aucune, "a note is not seen");
    fuzz::Verifie(!MessageRestauration(fin).empty(), "the note's end is not told");
    for (const auto& [nom, octets] : apres) {
        if (nom == "sauvegardes")
            continue;
        fuzz::Verifie(avant.count(nom) == 1, "a file was made or left behind");
        fuzz::Verifie(avant.at(nom) == octets, "a file was written");
    }
    for (const auto& [nom, octets] : avant) {
        if (apres.count(nom))
            continue;
        fuzz::Verifie(permis.count(nom) == 1, "a file that is no data file was removed");
        fuzz::Verifie(fin.etat == FinRestauration::Etat::Terminee,
                      "a file was removed by a note not acted on");
        // Only the complete backup, and the partial one for half the files, hold them as the
        // folder did.
        const std::size_t rang = static_cast<std::size_t>(
            std::find(std::begin(Donnees), std::end(Donnees), nom) - std::begin(Donnees));
        const bool garde = note.find("Garde " + complete + "\n") != std::string::npos ||
                           (rang % 2 == 0 && note.find("Garde " + partielle + "\n") != std::string::npos);
        fuzz::Verifie(octets == Garde(nom) && garde, "a file was removed that its backup does not hold");
    }
    return 0;
}
