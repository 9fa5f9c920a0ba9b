#include "app/conflict_copies.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool Chiffres(std::string_view t, std::size_t n)
{
    return t.size() == n && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Alnum(std::string_view t)
{
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool Commence(std::string_view t, std::string_view debut, bool casse = true)
{
    if (t.size() < debut.size())
        return false;
    for (std::size_t i = 0; i < debut.size(); ++i) {
        const auto a = static_cast<unsigned char>(t[i]), b = static_cast<unsigned char>(debut[i]);
        if (casse ? a != b : std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

bool Contient(std::string_view t, std::string_view motif)
{
    const auto it = std::search(t.begin(), t.end(), motif.begin(), motif.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != t.end();
}

// What stands between the stem and the extension: the service's mark.
std::string Service(std::string_view milieu)
{
    // Syncthing: ".sync-conflict-20270103-101500-ABCDEFG".
    if (Commence(milieu, ".sync-conflict-")) {
        const std::string_view r = milieu.substr(15);
        if (r.size() > 16 && Chiffres(r.substr(0, 8), 8) && r[8] == '-' && Chiffres(r.substr(9, 6), 6) &&
            r[15] == '-' && Alnum(r.substr(16)))
            return "Syncthing";
        return {};
    }
    // ownCloud before 2.5: "_conflict-20270103-101500".
    if (Commence(milieu, "_conflict-")) {
        const std::string_view r = milieu.substr(10);
        if (r.size() == 15 && Chiffres(r.substr(0, 8), 8) && r[8] == '-' && Chiffres(r.substr(9), 6))
            return "ownCloud";
        return {};
    }
    if (Commence(milieu, " (") && milieu.back() == ')') {
        const std::string_view r = milieu.substr(2, milieu.size() - 3);
        // Nextcloud and ownCloud: " (conflicted copy 2027-01-03 101500)", with the user's
        // name before the date in some versions.
        if (Commence(r, "conflicted copy ", false))
            return "Nextcloud ou ownCloud";
        // Seafile: " (SFConflict user 2027-01-03-10-15-00)".
        if (Commence(r, "SFConflict ", false))
            return "Seafile";
        // Dropbox: " (Ordinateur's conflicted copy 2027-01-03)", in French " (copie en conflit
        // de Ordinateur 2027-01-03)", and the older " (Ordinateur's conflicting copy ...)".
        // (The apostrophe may be a typographic one, in UTF-8 bytes.)
        if (Contient(r, "s conflicted copy ") || Contient(r, "s conflicting copy ") ||
            Commence(r, "copie en conflit de ", false))
            return "Dropbox";
        // Google Drive keeps both sides as "Budget (1).bgt".
        if (!r.empty() && r.size() <= 3 && Chiffres(r, r.size()))
            return "Google Drive";
        return {};
    }
    // OneDrive: "-PORTABLE", the computer's name, letters, digits and hyphens.
    if (milieu.size() >= 2 && milieu.size() <= 64 && milieu[0] == '-') {
        const std::string_view r = milieu.substr(1);
        if (std::all_of(r.begin(), r.end(),
                        [](char c) {
                            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                   (c >= '0' && c <= '9') || c == '-';
                        }) &&
            std::any_of(r.begin(), r.end(),
                        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
            return "OneDrive";
    }
    return {};
}

std::string Deux(int n)
{
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

std::string Quand(std::int64_t secondes)
{
    const std::time_t t = static_cast<std::time_t>(secondes);
    std::tm l{};
    if (!::localtime_r(&t, &l))
        return {};
    return "du " + Deux(l.tm_mday) + "/" + Deux(l.tm_mon + 1) + "/" + std::to_string(l.tm_year + 1900) +
           " \xE0 " + Deux(l.tm_hour) + ":" + Deux(l.tm_min);
}

} // namespace

std::string ServiceDeConflit(std::string_view nom, std::string_view de)
{
    const auto point = de.find('.');
    if (point == std::string_view::npos || point == 0)
        return {};
    const std::string_view tige = de.substr(0, point), extension = de.substr(point);
    if (nom.size() <= de.size() || !Commence(nom, tige) || !nom.ends_with(extension))
        return {};
    return Service(nom.substr(tige.size(), nom.size() - tige.size() - extension.size()));
}

std::vector<CopieEnConflit> CopiesEnConflit(const std::string& dossier, const std::set<std::string>& cibles)
{
    std::vector<CopieEnConflit> r;
    DIR* d = ::opendir(dossier.empty() ? "." : dossier.c_str());
    if (!d)
        return r;
    while (const dirent* f = ::readdir(d)) {
        const std::string nom = f->d_name;
        for (const auto& de : cibles) {
            const std::string service = ServiceDeConflit(nom, de);
            struct stat st;
            if (service.empty() || ::lstat((dossier + nom).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            r.push_back({nom, de, service, static_cast<std::int64_t>(st.st_mtim.tv_sec)});
            break;
        }
    }
    ::closedir(d);
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.nom < b.nom; });
    return r;
}

std::string MessageCopies(const std::vector<CopieEnConflit>& copies)
{
    if (copies.empty())
        return {};
    std::string t = copies.size() == 1
                        ? "Une copie en conflit laiss\xE9"
                          "e par un service de synchronisation est dans le dossier des donn\xE9"
                          "es : "
                        : "Des copies en conflit laiss\xE9"
                          "es par un service de synchronisation sont dans le dossier des donn\xE9"
                          "es : ";
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const auto& c = copies[i];
        if (i > 0)
            t += ", ";
        t += c.nom + " (" + c.service + ", " + Quand(c.temps) + ")";
    }
    t += ". Elles peuvent contenir le travail fait sur l'autre ordinateur ; le programme les laisse telles "
         "quelles.";
    if (copies.size() == 1)
        t.replace(t.find("Elles peuvent"), 13, "Elle peut");
    return t;
}
