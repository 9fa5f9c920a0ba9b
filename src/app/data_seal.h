#pragma once

#include "common/date.h"
#include "common/list_file.h"
#include "common/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The seal of the set: a small file written last by every save, in the same journaled batch,
// that names each data file of the set with its size and digest, the computer and the time.
// A sync service copies files one by one: at the next start on the other computer, files that
// do not match the seal are a set taken in the middle of a save, and nothing is posted or
// written before the user says what to do. Its format is in docs/sync.md.

struct EmpreinteFichier
{
    std::string nom; // bare name
    std::uint64_t taille = 0;
    Empreinte128 empreinte; // XXH3-128
    bool operator==(const EmpreinteFichier&) const = default;
};

struct Sceau
{
    std::string hote;
    Instant instant{};
    std::vector<EmpreinteFichier> fichiers;
};

inline constexpr const char* ExtensionSceau = ".sce";
// Far above what eight names take; a larger file is not this program's.
inline constexpr std::size_t TailleMaxSceau = 16 * 1024;

std::string FormateSceau(const Sceau& s);
// Nothing when the text is not a seal of this program's (damaged, cut short, too large).
std::optional<Sceau> LitSceau(std::string_view texte);

// What the files present say against the seal.
struct Melange
{
    // Files whose content is not the one sealed, by their time against the seal's: written
    // by a later save (of the other computer, not yet all here), or left from an earlier one.
    std::vector<std::string> plusRecents, plusAnciens;
    // Sealed files that are not there.
    std::vector<std::string> manquants;
    // A file that matches the seal, for the message; empty when none does.
    std::string reference;
    std::string hote;
    Instant instant{};
    bool Vide() const { return plusRecents.empty() && plusAnciens.empty() && manquants.empty(); }
};

// `presents`: each data file that exists now with its digest and time (seconds); `tempsSceau`
// the seal file's own time.
struct FichierPresent
{
    EmpreinteFichier empreinte;
    std::int64_t temps = 0;
};
Melange Compare(const Sceau& sceau, std::int64_t tempsSceau, const std::vector<FichierPresent>& presents);
// "Budget.vrt vient d'un enregistrement plus récent que Budget.bgt : la synchronisation avec un
// autre ordinateur est peut-être en cours." and the like; empty for an empty one.
std::string MessageMelange(const Melange& m);
