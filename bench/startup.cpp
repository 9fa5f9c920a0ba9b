// The whole program on a ledger of decades, as a user meets it: from exec to the frame mapped on
// the X display, then "Quitter" (Alt+X) to the end of the process, both right after the frame
// and after the program has been idle a few seconds, as a user quits after minutes of work; and
// the peak memory above the same program's in an empty folder. The floor of "Quitter" after the
// pause is a safe save of the same bytes (write, fsync, rename, the folder's fsync) by a fresh
// process that read them and stayed idle as long, measured in the same run. Run under an X
// server (bench/startup.sh starts one).
//   varnel_startup PROGRAM [ENTRIES] [RUNS]
#include "after_idle.h"
#include "generator.h"

#include "common/list_file.h"
#include "common/text.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

double Ms(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Essai
{
    double demarrage, quitter; // ms
    long pic;                  // KiB
};

bool EstLeCadre(Display* d, Window w)
{
    char* nom = nullptr;
    if (!XFetchName(d, w, &nom) || !nom)
        return false;
    const bool titre = std::strcmp(nom, "Varnel Budget") == 0;
    XFree(nom);
    if (!titre)
        return false;
    // The splash screen carries the program's name too; the frame is the normal window.
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom normal = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    Atom recu;
    int format;
    unsigned long n, reste;
    unsigned char* valeurs = nullptr;
    bool estNormal = false;
    if (XGetWindowProperty(d, w, type, 0, 16, False, XA_ATOM, &recu, &format, &n, &reste, &valeurs) ==
            Success &&
        valeurs) {
        const auto* atomes = reinterpret_cast<const Atom*>(valeurs);
        estNormal = std::find(atomes, atomes + n, normal) != atomes + n;
        XFree(valeurs);
    }
    return estNormal;
}

// The process's peak resident size so far, in KiB: the kernel keeps it for the program's own
// image, which the rusage of a child does not (it counts what the parent held before exec).
long Pic(pid_t pid)
{
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f)
        return 0;
    char ligne[256];
    long kib = 0;
    while (std::fgets(ligne, sizeof ligne, f))
        if (std::strncmp(ligne, "VmHWM:", 6) == 0)
            kib = std::atol(ligne + 6);
    std::fclose(f);
    return kib;
}

pid_t Lance(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

std::optional<Essai> UnEssai(Display* d, const std::string& programme, const fs::path& dossier,
                             unsigned pauseMs)
{
    const Window racine = DefaultRootWindow(d);
    XSelectInput(d, racine, SubstructureNotifyMask);
    XSync(d, True);

    const auto debut = Horloge::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (::chdir(dossier.c_str()) == 0)
            ::execl(programme.c_str(), programme.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Window cadre = 0;
    while (!cadre) {
        while (!cadre && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && EstLeCadre(d, e.xmap.window))
                cadre = e.xmap.window;
        }
        if (cadre)
            break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0 || Ms(Horloge::now() - debut) > 30000) {
            std::fprintf(stderr, "the frame did not show within 30 s\n");
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
    }
    const auto montre = Horloge::now();
    long pic = Pic(pid);
    if (pauseMs > 0) {
        ::usleep(pauseMs * 1000);
        pic = std::max(pic, Pic(pid));
    }

    // "Quitter" through its short-cut, as a user would, once the frame has the focus.
    const auto touche = Horloge::now();
    const pid_t xdotool = Lance(
        {"xdotool", "windowfocus", "--sync", std::to_string(cadre), "key", "--clearmodifiers", "alt+x"});
    if (xdotool > 0)
        ::waitpid(xdotool, nullptr, 0);
    int etat = 0;
    rusage r{};
    pid_t fini = 0;
    for (int tour = 0; (fini = ::wait4(pid, &etat, WNOHANG, &r)) == 0; ++tour) {
        if (tour % 10 == 0)
            pic = std::max(pic, Pic(pid));
        if (Ms(Horloge::now() - touche) > 30000) {
            std::fprintf(stderr, "the program did not end within 30 s of \"Quitter\"\n");
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        ::usleep(200);
    }
    const auto termine = Horloge::now();
    if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
        std::fprintf(stderr, "the program ended with status %d\n", etat);
        return std::nullopt;
    }
    XSelectInput(d, racine, NoEventMask);
    return Essai{Ms(montre - debut), Ms(termine - touche), pic};
}

double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ENTRIES] [RUNS] [MINIMAL_FRAME]\n", argv[0]);
        return 2;
    }
    const std::string programme = fs::absolute(argv[1]).string();
    const std::size_t entrees = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 500'000;
    const int essais = argc > 3 ? std::atoi(argv[3]) : 5;
    // The yardstick of the start-up: a bare Qt frame, timed beside the program in the same runs.
    const std::string minimal = argc > 4 ? fs::absolute(argv[4]).string() : std::string();
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    const fs::path racine = fs::temp_directory_path() / ("varnel-startup-" + std::to_string(::getpid()));
    const fs::path vide = racine / "vide", plein = racine / "plein", dix = racine / "dix";
    fs::create_directories(vide);
    fs::create_directories(plein);
    fs::create_directories(dix);
    // Generated in a child that ends before the program starts, so that the peak memory counted
    // for the program never includes the generator's.
    if (const pid_t generateur = fork(); generateur == 0) {
        EcritDonnees((plein / "Budget.bgt").string(), GenereLedger(entrees));
        EcritDonnees((dix / "Budget.bgt").string(), GenereLedger(10));
        _exit(0);
    } else {
        int etat = 0;
        ::waitpid(generateur, &etat, 0);
        if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0)
            return 1;
    }
    const auto taille = fs::file_size(plein / "Budget.bgt");
    const auto empreinte = [&] {
        return std::hash<std::string_view>()(ChargeOctets((plein / "Budget.bgt").string()).Vue());
    };
    const std::size_t avant = empreinte();

    bool ok = true;
    std::vector<double> demarrage, quitter, quitterPause, total, plancher, demarrageVide, quitterVide,
        totalVide;
    std::vector<double> picVide, picPlein, petit, cadreNu;
    const std::string fichier = (plein / "Budget.bgt").string();
    for (int i = 0; i < essais && ok; ++i) {
        const auto v = UnEssai(d, programme, vide, 0);
        const auto p = UnEssai(d, programme, plein, 0);
        const auto q = UnEssai(d, programme, plein, PauseMs);
        Octets lus;
        const double f =
            ApresUnePause([&] { lus = ChargeOctets(fichier); }, [&] { EcritureSure(fichier, lus.Vue()); });
        std::optional<Essai> m, n;
        if (!minimal.empty()) {
            m = UnEssai(d, minimal, vide, 0);
            n = UnEssai(d, programme, dix, 0);
        }
        ok = v && p && q && !std::isnan(f) && (minimal.empty() || (m && n));
        if (!ok)
            break;
        picVide.push_back(static_cast<double>(v->pic));
        picPlein.push_back(static_cast<double>(std::max(p->pic, q->pic)));
        demarrage.push_back(q->demarrage);
        quitter.push_back(p->quitter);
        quitterPause.push_back(q->quitter);
        total.push_back(q->demarrage + q->quitter);
        plancher.push_back(f);
        demarrageVide.push_back(v->demarrage);
        quitterVide.push_back(v->quitter);
        totalVide.push_back(v->demarrage + v->quitter);
        if (m && n) {
            cadreNu.push_back(m->demarrage + m->quitter);
            petit.push_back(n->demarrage + n->quitter);
        }
    }
    // Nothing was changed: every "Quitter" wrote the ledger back as it was.
    const bool pareil = ok && empreinte() == avant;
    fs::remove_all(racine);
    XCloseDisplay(d);
    if (!ok)
        return 1;
    if (!pareil)
        std::printf("\nthe ledger file did not come out byte for byte after \"Quitter\"\n");

    const auto juge = [](bool tient) { return tient ? "ok" : "OVER"; };
    const double mib = 1024.0 * 1024.0;
    const double tailleMib = static_cast<double>(taille) / mib;
    const double dessus = (Mediane(picPlein) - Mediane(picVide)) / 1024.0;
    const unsigned pause = PauseMs / 1000;
    std::printf(
        "\nwhole program, %zu entries, ledger file %.1f MiB (medians of %d; floor: the same program in an "
        "empty folder, or for \"Quitter\" after the pause a safe save of the same bytes after the "
        "same pause)\n\n",
        entrees, tailleMib, essais);
    std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
    std::printf("| exec to the frame mapped | %.0f ms | %.0f ms | | | |\n", Mediane(demarrage),
                Mediane(demarrageVide));
    std::printf("| \"Quitter\" right after the frame, to the process's end | %.0f ms | %.0f ms | | | |\n",
                Mediane(quitter), Mediane(quitterVide));
    const double qp = Mediane(quitterPause), fp = Mediane(plancher);
    std::printf(
        "| \"Quitter\" after %u s idle, to the process's end | %.0f ms | %.0f ms | %.2fx | <= 1.5x | %s |\n",
        pause, qp, fp, qp / fp, juge(qp <= 1.5 * fp));
    const double t = Mediane(total);
    std::printf(
        "| start-up to the frame + \"Quitter\" after %u s idle, real program | %.0f ms | %.0f ms | | <= "
        "400 ms | %s |\n",
        pause, t, Mediane(totalVide), juge(t <= 400));
    if (!petit.empty()) {
        const double pt = Mediane(petit), nu = Mediane(cadreNu);
        std::printf(
            "| start-up to the frame + \"Quitter\", 10 entries (floor: a bare Qt frame) | %.0f ms | %.0f "
            "ms | %.2fx | <= 1.3x | %s |\n",
            pt, nu, pt / nu, juge(pt <= 1.3 * nu));
    }
    std::printf(
        "| peak memory above the empty program's (%.0f MiB) | %.1f MiB | file %.1f MiB | %.2fx | <= 1.5x | "
        "%s |\n",
        Mediane(picVide) / 1024.0, dessus, tailleMib, dessus / tailleMib, juge(dessus <= 1.5 * tailleMib));
    return 0;
}
