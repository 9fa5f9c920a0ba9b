// The whole program as a user meets it, timed from outside on an X display with a window
// manager: from exec to the frame's first paint (the first damage of the frame window once it is
// mapped, not its mapping, nor the splash), and from the Alt+X key press (XTest, as the keyboard
// sends it) to the end of the process, or to the frame gone from the screen. Every run is a
// fresh process; the key comes after the program has been idle a few seconds, as a user quits
// after minutes of work. The yardsticks are measured the same way in the same runs: a bare Qt
// frame for the start-up, and for "Quitter" a fresh process that writes the same bytes safely
// after the same pause (safe_save_floor). Run under an X server (bench/startup.sh starts one).
//   varnel_startup PROGRAM ENTRIES RUNS MINIMAL_FRAME SAFE_SAVE_FLOOR
#include "generator.h"

#include "common/list_file.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// As long as a user stays idle before the key, long enough for what the system kept warm to go.
constexpr unsigned PauseMs = 3000;

double Ms(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Essai
{
    double peint = 0;   // exec to the frame's first paint, ms
    double carte = 0;   // exec to the frame mapped, ms
    double fin = 0;     // Alt+X to the process's end, ms
    double disparu = 0; // Alt+X to the frame unmapped, ms
    long pic = 0;       // peak resident size, KiB
};

int ErreurX(Display*, XErrorEvent*)
{
    // A window destroyed before the bench looked at it: nothing to time there.
    return 0;
}

std::string Titre(Display* d, Window w)
{
    char* nom = nullptr;
    std::string titre;
    if (XFetchName(d, w, &nom) && nom) {
        titre = nom;
        XFree(nom);
    }
    return titre;
}

// The frame: the program's title on a normal window (the splash has no title).
bool EstLeCadre(Display* d, Window w)
{
    if (Titre(d, w) != "Varnel Budget")
        return false;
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

// One key through XTest, with Shift for the characters that need it.
void Touche(Display* d, KeySym symbole, bool majuscule = false, unsigned modificateur = 0)
{
    const unsigned shift = XKeysymToKeycode(d, XK_Shift_L);
    const unsigned code = XKeysymToKeycode(d, symbole);
    if (modificateur)
        XTestFakeKeyEvent(d, modificateur, True, 0);
    if (majuscule)
        XTestFakeKeyEvent(d, shift, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    if (majuscule)
        XTestFakeKeyEvent(d, shift, False, 0);
    if (modificateur)
        XTestFakeKeyEvent(d, modificateur, False, 0);
}

void Tape(Display* d, const std::string& texte)
{
    for (const char c : texte) {
        if (c == '\t')
            Touche(d, XK_Tab);
        else if (c == '\n')
            Touche(d, XK_Return);
        else
            Touche(d, static_cast<KeySym>(std::tolower(static_cast<unsigned char>(c))), std::isupper(c) != 0);
        XSync(d, False);
        // As fast as a quick typist, slow enough for each field to take its key.
        ::usleep(20'000);
    }
}

void Termine(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// `programme` started in `dossier`; `saisie` is typed once the frame has painted, then the
// program stays idle `pauseMs` before Alt+X.
std::optional<Essai> UnEssai(Display* d, int evenementDamage, const std::string& programme,
                             const fs::path& dossier, unsigned pauseMs, const std::string& saisie = {})
{
    const Window racine = DefaultRootWindow(d);
    XSelectInput(d, racine, SubstructureNotifyMask);
    XSync(d, True);

    Essai essai;
    const auto debut = Horloge::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (::chdir(dossier.c_str()) == 0)
            ::execl(programme.c_str(), programme.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        Termine(pid);
        return std::nullopt;
    }
    // Every top-level window of the program is watched from its creation, before it can be
    // mapped: its own map, unmap and paints.
    std::map<Window, Damage> surveillees;
    Window cadre = 0;
    bool fini = false;
    int etat = 0;
    std::optional<Horloge::time_point> touche;
    const auto Traite = [&](const XEvent& e) {
        const auto t = Horloge::now();
        if (e.type == CreateNotify && e.xcreatewindow.parent == racine) {
            const Window w = e.xcreatewindow.window;
            XSelectInput(d, w, StructureNotifyMask);
            surveillees[w] = XDamageCreate(d, w, XDamageReportRawRectangles);
        } else if (e.type == MapNotify && e.xmap.event == e.xmap.window && !cadre &&
                   surveillees.count(e.xmap.window) && EstLeCadre(d, e.xmap.window)) {
            cadre = e.xmap.window;
            essai.carte = Ms(t - debut);
        } else if (e.type == evenementDamage + XDamageNotify) {
            const auto& dn = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (cadre && dn.drawable == cadre && essai.peint == 0)
                essai.peint = Ms(t - debut);
        } else if ((e.type == UnmapNotify && e.xunmap.window == cadre) ||
                   (e.type == DestroyNotify && e.xdestroywindow.window == cadre)) {
            if (cadre && touche && essai.disparu == 0)
                essai.disparu = Ms(t - *touche);
        }
    };
    // Until `fait`, at most 30 s; false when the program ended or the time ran out.
    const auto Attend = [&](auto fait, const char* quoi) {
        const auto depart = Horloge::now();
        while (!fait()) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                Traite(e);
            }
            if (fait())
                break;
            if (fini || Ms(Horloge::now() - depart) > 30000) {
                std::fprintf(stderr, "%s: %s\n", programme.c_str(), fini ? "ended too soon" : quoi);
                return false;
            }
            pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {pidfd, POLLIN, 0}};
            ::poll(p, 2, 100);
            if (p[1].revents & POLLIN) {
                if (::waitpid(pid, &etat, WNOHANG) == pid) {
                    fini = true;
                    if (touche)
                        essai.fin = Ms(Horloge::now() - *touche);
                }
            }
        }
        return true;
    };
    if (!Attend([&] { return essai.peint > 0; }, "the frame did not paint within 30 s")) {
        if (!fini)
            Termine(pid);
        ::close(pidfd);
        return std::nullopt;
    }
    essai.pic = Pic(pid);
    // The key goes where the keyboard's focus is: the frame's, as the window manager gave it.
    XSetInputFocus(d, cadre, RevertToParent, CurrentTime);
    XSync(d, False);
    const auto peint = Horloge::now();
    if (!saisie.empty()) {
        ::usleep(300'000);
        Tape(d, saisie);
    }
    while (Ms(Horloge::now() - peint) < pauseMs) {
        ::usleep(100'000);
        essai.pic = std::max(essai.pic, Pic(pid));
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            Traite(e);
        }
    }
    essai.pic = std::max(essai.pic, Pic(pid));

    const unsigned alt = XKeysymToKeycode(d, XK_Alt_L);
    touche = Horloge::now();
    Touche(d, XK_x, false, alt);
    XFlush(d);
    const bool termine =
        Attend([&] { return fini && essai.disparu > 0; }, "did not end within 30 s of Alt+X");
    ::close(pidfd);
    XSelectInput(d, racine, NoEventMask);
    XSync(d, True);
    if (!termine) {
        if (!fini)
            Termine(pid);
        return std::nullopt;
    }
    if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", programme.c_str(), etat);
        return std::nullopt;
    }
    return essai;
}

// The data files of `dossier` with their change times: those a save wrote are the ones whose
// time moved.
std::map<fs::path, fs::file_time_type> Fichiers(const fs::path& dossier)
{
    std::map<fs::path, fs::file_time_type> fichiers;
    for (const auto& f : fs::directory_iterator(dossier)) {
        const auto ext = f.path().extension();
        if (f.is_regular_file() && f.path().stem() == "Budget" && ext != ".lck" && ext != ".rec")
            fichiers[f.path()] = f.last_write_time();
    }
    return fichiers;
}

// The floor of "Quitter": the same files written safely by a fresh process after the same
// pause; NaN when it failed.
double Plancher(const std::string& programme, const std::vector<fs::path>& fichiers)
{
    std::string commande = programme + " " + std::to_string(PauseMs);
    for (const auto& f : fichiers)
        commande += " '" + f.string() + "'";
    std::FILE* p = ::popen(commande.c_str(), "r");
    if (!p)
        return NAN;
    double ms = NAN;
    if (std::fscanf(p, "%lf", &ms) != 1)
        ms = NAN;
    return ::pclose(p) == 0 ? ms : NAN;
}

struct Serie
{
    std::vector<double> v;
    void Ajoute(double x) { v.push_back(x); }
    double Mediane() const
    {
        auto w = v;
        std::sort(w.begin(), w.end());
        return w[w.size() / 2];
    }
    std::string Texte() const
    {
        char t[96];
        std::snprintf(t, sizeof t, "%.0f ms (%.0f-%.0f)", Mediane(), *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
        return t;
    }
};

std::size_t Empreinte(const fs::path& fichier)
{
    return std::hash<std::string_view>()(ChargeOctets(fichier.string()).Vue());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s PROGRAM ENTRIES RUNS MINIMAL_FRAME SAFE_SAVE_FLOOR\n", argv[0]);
        return 2;
    }
    const std::string programme = fs::absolute(argv[1]).string();
    const std::size_t entrees = std::strtoul(argv[2], nullptr, 10);
    const int essais = std::max(1, std::atoi(argv[3]));
    const std::string minimal = fs::absolute(argv[4]).string();
    const std::string plancher = fs::absolute(argv[5]).string();
    XSetErrorHandler(ErreurX);
    Display* d = XOpenDisplay(nullptr);
    int evenementDamage = 0, erreurDamage = 0, majeur = 0, mineur = 0, evenementXTest = 0, erreurXTest = 0;
    if (!d || !XDamageQueryExtension(d, &evenementDamage, &erreurDamage) ||
        !XTestQueryExtension(d, &evenementXTest, &erreurXTest, &majeur, &mineur)) {
        std::fprintf(stderr, "no X display with the DAMAGE and XTEST extensions\n");
        return 2;
    }

    // The window manager started beside the bench: the frame is timed once it is maximised.
    const Atom gestionnaire = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0;; ++i) {
        Atom recu;
        int format;
        unsigned long n, reste;
        unsigned char* valeur = nullptr;
        const bool la = XGetWindowProperty(d, DefaultRootWindow(d), gestionnaire, 0, 1, False, XA_WINDOW,
                                           &recu, &format, &n, &reste, &valeur) == Success &&
                        valeur && n == 1;
        if (valeur)
            XFree(valeur);
        if (la)
            break;
        if (i == 100) {
            std::fprintf(stderr, "no window manager on the display within 10 s\n");
            return 2;
        }
        ::usleep(100'000);
    }

    const fs::path racine = fs::temp_directory_path() / ("varnel-startup-" + std::to_string(::getpid()));
    const fs::path vide = racine / "vide", plein = racine / "plein", dix = racine / "dix";
    for (const auto& dossier : {vide, plein, dix})
        fs::create_directories(dossier);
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
    const fs::path grandLivre = plein / "Budget.bgt";
    // One entry of the current month, typed from the date field: today's date, a category of the
    // list, a description, an amount, Enter.
    const std::string uneEcriture = "\tAlimentation\tpain\t1\n";

    bool ok = true, pareil = true;
    Serie peintPlein, finPlein, disparuChange, plancherChange, petit, cadreNu, peintPetit, peintNu, finPetit,
        finNu, peintVide, totalChange;
    std::vector<double> picVide, picPlein;
    // ENTRIES 0: only the start-up in a folder of 10 entries beside the bare frame, the quick loop
    // of whoever works on the start-up.
    for (int i = 0; i < essais && ok && entrees == 0; ++i) {
        const auto m = UnEssai(d, evenementDamage, minimal, vide, PauseMs);
        const auto n = UnEssai(d, evenementDamage, programme, dix, PauseMs);
        ok = m && n;
        if (!ok)
            break;
        petit.Ajoute(n->peint + n->fin);
        cadreNu.Ajoute(m->peint + m->fin);
        peintPetit.Ajoute(n->peint);
        peintNu.Ajoute(m->peint);
        finPetit.Ajoute(n->fin);
        finNu.Ajoute(m->fin);
    }
    for (int i = 0; i < essais && ok && entrees > 0; ++i) {
        const auto v = UnEssai(d, evenementDamage, programme, vide, 0);
        const std::size_t avant = Empreinte(grandLivre);
        const auto p = UnEssai(d, evenementDamage, programme, plein, 0);
        pareil = pareil && Empreinte(grandLivre) == avant;
        const auto fichiersAvant = Fichiers(plein);
        const auto q = UnEssai(d, evenementDamage, programme, plein, PauseMs, uneEcriture);
        std::vector<fs::path> ecrits;
        for (const auto& [nom, temps] : Fichiers(plein))
            if (!fichiersAvant.count(nom) || fichiersAvant.at(nom) != temps)
                ecrits.push_back(nom);
        const bool change = Empreinte(grandLivre) != avant;
        const double f = ecrits.empty() ? NAN : Plancher(plancher, ecrits);
        const auto m = UnEssai(d, evenementDamage, minimal, vide, PauseMs);
        const auto n = UnEssai(d, evenementDamage, programme, dix, PauseMs);
        ok = v && p && q && m && n && !std::isnan(f);
        if (ok && !change) {
            std::fprintf(stderr, "the entry typed before \"Quitter\" did not reach the ledger file\n");
            ok = false;
        }
        if (!ok)
            break;
        picVide.push_back(static_cast<double>(v->pic));
        picPlein.push_back(static_cast<double>(std::max(p->pic, q->pic)));
        peintVide.Ajoute(v->peint);
        peintPlein.Ajoute(p->peint);
        finPlein.Ajoute(p->fin);
        disparuChange.Ajoute(q->disparu);
        totalChange.Ajoute(q->peint + q->fin);
        plancherChange.Ajoute(f);
        petit.Ajoute(n->peint + n->fin);
        cadreNu.Ajoute(m->peint + m->fin);
        peintPetit.Ajoute(n->peint);
        peintNu.Ajoute(m->peint);
        finPetit.Ajoute(n->fin);
        finNu.Ajoute(m->fin);
        std::string noms;
        for (const auto& f : ecrits)
            noms += " " + f.filename().string();
        std::fprintf(
            stderr,
            "run %d: 10 entries %.0f+%.0f ms (frame mapped at %.0f), bare frame %.0f+%.0f ms (mapped at "
            "%.0f); one change: window gone %.0f ms, process end %.0f ms, floor %.0f ms (%s)\n",
            i + 1, n->peint, n->fin, n->carte, m->peint, m->fin, m->carte, q->disparu, q->fin, f,
            noms.c_str() + 1);
    }
    fs::remove_all(racine);
    XCloseDisplay(d);
    if (!ok)
        return 1;
    if (!pareil)
        std::printf("\nthe ledger file did not come out byte for byte after \"Quitter\" with no change\n");

    const auto juge = [](bool tient) { return tient ? "ok" : "OVER"; };
    const unsigned pause = PauseMs / 1000;
    const auto Petit = [&] {
        const double pt = petit.Mediane(), nu = cadreNu.Mediane();
        std::printf(
            "| 10 entries: exec to the frame's first paint, then Alt+X after %u s idle to the process's "
            "end | %s | %s (bench/minimal_frame) | %.2fx | <= 1.3x | %s |\n",
            pause, petit.Texte().c_str(), cadreNu.Texte().c_str(), pt / nu, juge(pt <= 1.3 * nu));
        std::printf("| (of which exec to the first paint) | %s | %s | %.2fx | | |\n",
                    peintPetit.Texte().c_str(), peintNu.Texte().c_str(),
                    peintPetit.Mediane() / peintNu.Mediane());
        std::printf("| (of which Alt+X to the process's end) | %s | %s | %.2fx | | |\n",
                    finPetit.Texte().c_str(), finNu.Texte().c_str(), finPetit.Mediane() / finNu.Mediane());
    };
    if (entrees == 0) {
        std::printf("\nthe program on X with a window manager (medians of %d runs, ranges in brackets)\n\n",
                    essais);
        std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
        Petit();
        return 0;
    }
    const auto mediane = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double mib = 1024.0 * 1024.0;
    const double tailleMib = static_cast<double>(taille) / mib;
    const double dessus = (mediane(picPlein) - mediane(picVide)) / 1024.0;
    std::printf(
        "\nwhole program on X with a window manager, %zu entries, ledger file %.1f MiB (medians of %d "
        "runs, ranges in brackets; each floor measured in the same runs)\n\n",
        entrees, tailleMib, essais);
    std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
    std::printf("| exec to the frame's first paint | %s | %s (empty folder) | | | |\n",
                peintPlein.Texte().c_str(), peintVide.Texte().c_str());
    std::printf("| \"Quitter\" right after the first paint, key to the process's end | %s | | | | |\n",
                finPlein.Texte().c_str());
    const double qp = disparuChange.Mediane(), fp = plancherChange.Mediane();
    std::printf(
        "| \"Quitter\" after %u s idle, one entry changed, key to window gone | %s | %s (safe save of the "
        "same files after %u s idle) | %.2fx | <= 1.15x | %s |\n",
        pause, disparuChange.Texte().c_str(), plancherChange.Texte().c_str(), pause, qp / fp,
        juge(qp <= 1.15 * fp));
    std::printf(
        "| exec to the first paint + \"Quitter\" after %u s idle to the process's end, one entry changed "
        "| %s | | | <= 400 ms | %s |\n",
        pause, totalChange.Texte().c_str(), juge(totalChange.Mediane() <= 400));
    Petit();
    std::printf(
        "| peak memory above the empty program's (%.0f MiB) | %.1f MiB | file %.1f MiB | %.2fx | <= 1.5x | "
        "%s |\n",
        mediane(picVide) / 1024.0, dessus, tailleMib, dessus / tailleMib, juge(dessus <= 1.5 * tailleMib));
    return 0;
}
