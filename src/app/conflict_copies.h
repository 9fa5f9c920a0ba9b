#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The copies that sync services leave beside a file both computers changed before they could
// carry it over: the other computer's work is in them. The program never touches them; it tells
// them at start-up (see docs/sync.md).

struct CopieEnConflit
{
    std::string nom;        // the copy's bare name
    std::string de;         // the data file it is a copy of
    std::string service;    // "Syncthing", "Nextcloud ou ownCloud"...
    std::int64_t temps = 0; // its time, seconds since 1970
};

// The service whose naming `nom` follows for a conflict copy of the data file `de` (bare
// names), or empty when it is none.
std::string ServiceDeConflit(std::string_view nom, std::string_view de);
// The conflict copies in the folder (ending with "/", "" for the current one) of the files
// named in `cibles`, regular files only, by name.
std::vector<CopieEnConflit> CopiesEnConflit(const std::string& dossier, const std::set<std::string>& cibles);
// The message that lists them, with their dates; empty for none.
std::string MessageCopies(const std::vector<CopieEnConflit>& copies);
