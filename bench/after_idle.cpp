/*
 * Times a function in a forked child that has prepared its data and then slept, and saves bytes by
 * way of a temporary file. The child sends one double through a pipe; the parent reads it before
 * it reaps the child, and returns NAN unless both the read and the exit status are good.
 */
#include "after_idle.h"

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

double ApresUnePause(const std::function<void()>& prepare, const std::function<void()>& f, unsigned pauseMs)
{
    using Horloge = std::chrono::steady_clock;
    int tube[2];
    if (::pipe(tube) != 0)
        return NAN;
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::close(tube[0]);
        prepare();
        ::usleep(pauseMs * 1000);
        const auto debut = Horloge::now();
        f();
        const double t = std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
        const bool ecrit = ::write(tube[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
        ::_exit(ecrit ? 0 : 1);
    }
    ::close(tube[1]);
    double t = NAN;
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file here, not an endless wait.
    if (enfant < 0 || ::read(tube[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t))
        t = NAN;
    ::close(tube[0]);
    int etat = 0;
    if (enfant > 0)
        ::waitpid(enfant, &etat, 0);
    return enfant > 0 && WIFEXITED(etat) && WEXITSTATUS(etat) == 0 ? t : NAN;
}

void EcritureSure(const std::string& nom, std::string_view octets)
{
    // In the same folder as `nom`, so the rename stays within one file system; mkstemp overwrites
    // the six X's in place.
    std::string temporaire = nom + ".XXXXXX";
    const int fd = ::mkstemp(temporaire.data());
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
        if (n <= 0)
            break;
        fait += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporaire.c_str(), nom.c_str());
    const int dossier = ::open(std::filesystem::path(nom).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dossier);
    ::close(dossier);
}
