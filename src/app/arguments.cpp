/*
 * Reads the command line into one action and at most one data folder, then makes that folder the
 * current directory. LitArguments only builds the result and touches no disk. EntreDansDossier
 * creates the folder and moves the whole process into it, so relative paths opened afterwards
 * resolve there.
 */
#include "app/arguments.h"

#include <filesystem>
#include <system_error>

namespace {

// The XDG rule: a relative or empty XDG_DATA_HOME is ignored for ~/.local/share.
std::string DossierPersonnel(std::string_view xdgDataHome, std::string_view home)
{
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return std::string(xdgDataHome) + "/varnel-budget";
    if (!home.empty())
        return std::string(home) + "/.local/share/varnel-budget";
    // Empty when neither variable gives a base; LitArguments then reports the option itself as
    // refused.
    return {};
}

} // namespace

Arguments LitArguments(const std::vector<std::string>& args, std::string_view xdgDataHome,
                       std::string_view home)
{
    Arguments r;
    // After "--", a leading dash is part of a folder's name: "-- -v" opens the folder "-v".
    bool finOptions = false;
    for (const auto& a : args) {
        // The first decisive word ends the reading: "a --help" prints the help, while "a b --help"
        // is already an error at "b".
        if (!finOptions && (a == "--help" || a == "-h")) {
            r.action = Arguments::Action::Aide;
            return r;
        }
        if (!finOptions && (a == "--version" || a == "-v")) {
            r.action = Arguments::Action::Version;
            return r;
        }
        if (!finOptions && a == "--") {
            finOptions = true;
            continue;
        }
        std::string dossier = a;
        if (!finOptions && a == OptionDossierPersonnel) {
            dossier = DossierPersonnel(xdgDataHome, home);
        } else if (a.empty() || (!finOptions && a.front() == '-')) {
            r.action = Arguments::Action::Erreur;
            r.refuse = a;
            return r;
        }
        // One data folder only: a second one would leave the user unsure where the data went.
        if (!r.dossier.empty() || dossier.empty()) {
            r.action = Arguments::Action::Erreur;
            r.refuse = a;
            return r;
        }
        r.dossier = std::move(dossier);
    }
    return r;
}

bool EntreDansDossier(const std::string& dossier)
{
    std::error_code erreur;
    // The return value is false for a folder that already exists, so only the error code tells a
    // failure.
    std::filesystem::create_directories(dossier, erreur);
    if (erreur || !std::filesystem::is_directory(dossier, erreur))
        return false;
    std::filesystem::current_path(dossier, erreur);
    return !erreur;
}
