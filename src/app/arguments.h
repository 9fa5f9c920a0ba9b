#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the command line asks: start on a data folder (the current directory when none is
// named), print the help or the version, or a usage error.
struct Arguments
{
    enum class Action { Lance, Aide, Version, Erreur };
    Action action = Action::Lance;
    // The data folder; empty for the current directory.
    std::string dossier;
    // For Erreur: the argument that could not be understood.
    std::string refuse;
};

inline constexpr std::string_view OptionDossierPersonnel = "--dossier-personnel";

// `args` without the program's name. `xdgDataHome` and `home` are the environment's values
// (empty when unset): "--dossier-personnel" names the program's folder under the XDG data
// directory, as the desktop menu starts it.
Arguments LitArguments(const std::vector<std::string>& args, std::string_view xdgDataHome,
                       std::string_view home);

// Creates the folder (and its parents) when missing and makes it the current directory.
// False, with nothing changed, when it cannot be created or entered.
bool EntreDansDossier(const std::string& dossier);
