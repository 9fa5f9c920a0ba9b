#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/types.h>

#include <string_view>

// The whole text written to a file, through interrupted and partial writes, with plain system
// calls outside the seam below: for a thread or a child process beside a save, whose calls
// must not take the seam's count. False on an error.
bool EcritToutSansSeam(int fd, std::string_view texte);

// Every write, flush and rename of the data files goes through these calls, so that a test can
// make the n-th of them fail as a full disk or a failing device would (errno EIO). A call that
// fails leaves errno set, and the callers pass it on to the user's message.
namespace es {

ssize_t Ecrit(int fd, const void* octets, std::size_t taille);
int Synchronise(int fd);
int Tronque(int fd, off_t taille);
int Renomme(const char* ancien, const char* nouveau);
// A second name (a hard link) for a file.
int Lie(const char* fichier, const char* nouveau);
// The folder that holds a file named by its path ("." for a bare name), whose entry a rename
// changes.
std::string DossierDe(const std::string& nom);
// Flushes the folder's entries, so that a rename reaches the disk. False when it failed, with
// errno set.
bool SynchroniseDossier(const char* dossier);

// The test seam: the n-th call from now (1 for the next one) fails with `erreur`; 0 makes none
// fail.
void PanneAu(long n, int erreur = EIO);
// The calls made since the last PanneAu.
long Appels();
// Every rename and link that names a file of that bare name fails with `erreur`, as for an
// immutable file (chattr +i); an empty name makes none fail.
void PanneSur(const std::string& nom, int erreur = EPERM);
// The n-th call from now kills the process (SIGKILL) instead of running: a save cut short at a
// chosen step. 0 makes none.
void ArretAu(long n);

} // namespace es
