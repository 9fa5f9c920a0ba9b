// The backup reader: a header of this program, then a frame whose list of files the input gives.
// The first byte chooses how far the input goes: 0, the input is the frame itself (its blocks,
// its sizes, its checksum); 1, the input is compressed here into a sound frame, so that the list
// of files inside is what is tried; 2, the input is the whole file, header included. A backup
// read whole must give the same files through the file as from memory, each within its bound,
// and come back the same once written again.
#include "fuzz_support.h"

#include "backup/backups.h"
#include "common/errors.h"
#include "common/list_file.h"

#include <zstd.h>

#include <optional>

namespace {

const std::vector<std::string> Permis = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                         "Budget.bgt", "Budget.prv", "Budget.bnt", "Budget.imp"};
// Below the files' own bounds, so that a few bytes of zeros do not unpack into a gigabyte on
// every run; the bounds themselves are the same code.
constexpr std::uint64_t Plafond = 4u << 20;
const Instant Quand{{2026, 12, 24}, {21, 35, 12}};

const std::string& EnTete()
{
    static const std::string t = Archive(Quand, {}).substr(0, 512);
    return t;
}

std::optional<std::vector<FichierGarde>> Lis(const std::function<std::vector<FichierGarde>()>& f)
{
    try {
        return f();
    } catch (const ErreurFichier& e) {
        fuzz::Verifie(std::string_view(e.what()).find("sauvegardes/Budget-20261224-213512.vbk") !=
                          std::string_view::npos,
                      "a refusal that does not name the backup");
        return std::nullopt;
    }
}

bool Memes(const std::vector<FichierGarde>& a, const std::vector<FichierGarde>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].nom != b[i].nom || a[i].contenu != b[i].contenu)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    if (taille == 0)
        return 0;
    const std::string_view reste(reinterpret_cast<const char*>(data) + 1, taille - 1);
    std::string octets;
    switch (data[0] % 3) {
    case 0:
        octets = EnTete() + std::string(reste);
        break;
    case 1: {
        std::string trame(ZSTD_compressBound(reste.size()), '\0');
        const std::size_t n = ZSTD_compress(trame.data(), trame.size(), reste.data(), reste.size(), 1);
        fuzz::Verifie(!ZSTD_isError(n), "zstd could not compress the input");
        trame.resize(n);
        octets = EnTete() + trame;
        break;
    }
    default:
        octets = std::string(reste);
    }
    InfoSauvegarde info;
    LitEnTete(octets, info);

    const std::string nom = "Budget-20261224-213512.vbk";
    const auto enMemoire = Lis([&] { return Desarchive(octets, "sauvegardes/" + nom, Permis, Plafond); });
    fuzz::Ecrit(".vbk", reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
    static const bool dossier = [] {
        std::filesystem::create_directories(fuzz::Dossier() / "sauvegardes");
        return true;
    }();
    (void)dossier;
    std::filesystem::rename(fuzz::Dossier() / "Budget.vbk", fuzz::Dossier() / "sauvegardes" / nom);
    const Sauvegardes ou(fuzz::Dossier().string());
    const auto duFichier = Lis([&] { return ou.Lit(nom, Permis, Plafond); });
    fuzz::Verifie(enMemoire.has_value() == duFichier.has_value(), "the file and the memory disagree");
    if (!enMemoire)
        return 0;
    fuzz::Verifie(Memes(*enMemoire, *duFichier), "the file and the memory give other files");
    for (std::size_t i = 0; i < enMemoire->size(); ++i) {
        const FichierGarde& f = (*enMemoire)[i];
        fuzz::Verifie(std::find(Permis.begin(), Permis.end(), f.nom) != Permis.end(), "a name not allowed");
        fuzz::Verifie(f.contenu.size() <= std::min(Plafond, TailleMaxFichier(f.nom)),
                      "a file above its bound");
        for (std::size_t j = 0; j < i; ++j)
            fuzz::Verifie((*enMemoire)[j].nom != f.nom, "a file twice");
    }
    const std::string encore = Archive(Quand, *enMemoire);
    const auto relu = Lis([&] { return Desarchive(encore, "sauvegardes/" + nom, Permis, Plafond); });
    fuzz::Verifie(relu && Memes(*relu, *enMemoire), "a backup written again reads otherwise");
    InfoSauvegarde apres;
    fuzz::Verifie(LitEnTete(encore, apres) && apres.nombre == enMemoire->size(), "the header's count");
    return 0;
}
