/*
 * Keeps a restoration all or nothing by means of a small note file. Planifie splits the work into
 * files to write and names to remove, EcritNote records that plan with a sum of each content, and
 * AcheveRestauration removes the surplus files, then the note. When a note is still there at the
 * next start, TermineRestauration compares the data files with the recorded sums and carries out
 * the removals if they all match. The note must be on disk before the first data file is replaced.
 */
#include "backup/restore.h"

#include "backup/recovery.h"
#include "common/errors.h"
#include "common/list_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view Signature = "VARNEL-RESTAURATION 1\n";
constexpr std::string_view Fin = "FIN\n";

// Eight bytes at a time: a ledger of decades is a hundred megabytes.
std::uint64_t Empreinte(std::string_view t)
{
    std::uint64_t h = 14695981039346656037ull;
    std::size_t i = 0;
    // A 19-byte text takes two words, then three single bytes. Words are read in the machine's
    // byte order, so a sum means something only on the same kind of machine.
    for (; i + 8 <= t.size(); i += 8) {
        std::uint64_t m;
        std::memcpy(&m, t.data() + i, 8);
        h = (h ^ m) * 1099511628211ull;
        // A product carries bits upward only; this brings high ones back down.
        h ^= h >> 29;
    }
    for (; i < t.size(); ++i)
        h = (h ^ static_cast<unsigned char>(t[i])) * 1099511628211ull;
    return h ^ t.size();
}

void SynchroniseDossier(const std::string& dossier)
{
    const int d = ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

template <class N> bool Nombre(std::string_view t, N& v)
{
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

} // namespace

PlanRestauration Planifie(std::vector<FichierGarde> jeu, const std::vector<std::string>& existants)
{
    PlanRestauration p;
    // Done before `jeu` is moved away. With `jeu` {A, B} and `existants` {B, C}, `retires` gets C
    // and `ecrits` holds A and B.
    for (const auto& n : existants)
        if (std::none_of(jeu.begin(), jeu.end(), [&](const FichierGarde& f) { return f.nom == n; }))
            p.retires.push_back(n);
    p.ecrits = std::move(jeu);
    return p;
}

std::string NoteRestauration(const std::string& dossier)
{
    return dossier + "Budget.rst";
}

void EcritNote(const std::string& dossier, const PlanRestauration& plan)
{
    std::string t(Signature);
    for (const auto& f : plan.ecrits)
        t += "Ecrit " + std::to_string(Empreinte(f.contenu)) + " " + f.nom + "\n";
    for (const auto& n : plan.retires)
        t += "Retire " + n + "\n";
    t += Fin;
    EcritFichierEntier(NoteRestauration(dossier), t);
}

void AcheveRestauration(const std::string& dossier, const PlanRestauration& plan)
{
    // The note goes last: a stop halfway leaves it there, and the next start repeats the removals,
    // where a file already gone does no harm.
    for (const auto& n : plan.retires)
        ::unlink((dossier + n).c_str());
    ::unlink(NoteRestauration(dossier).c_str());
    SynchroniseDossier(dossier);
}

bool TermineRestauration(const std::string& dossier, const std::set<std::string>& permis)
{
    const std::string note = NoteRestauration(dossier);
    RetireTemporaires(note);
    if (!FichierExiste(note))
        return false;
    std::string texte;
    try {
        texte = std::string(ChargeOctets(note).Vue());
    } catch (const ErreurFichier&) {
    }
    // A note cut short was being written before the renames: nothing was replaced.
    bool fait = texte.starts_with(Signature) && texte.ends_with(Fin) && texte.size() < (1u << 20);
    std::vector<std::string> retires;
    std::string_view reste = std::string_view(texte);
    // Signature ends with a line end and Fin begins with F, so the two cannot overlap and the
    // length cannot go below zero.
    if (fait)
        reste = reste.substr(Signature.size(), reste.size() - Signature.size() - Fin.size());
    while (fait && !reste.empty()) {
        const std::size_t nl = reste.find('\n');
        const std::string_view l = reste.substr(0, nl);
        reste.remove_prefix(nl == std::string_view::npos ? reste.size() : nl + 1);
        if (l.starts_with("Ecrit ")) {
            const std::size_t sp = l.find(' ', 6);
            std::uint64_t attendue = 0;
            const std::string nom(sp == std::string_view::npos ? std::string_view() : l.substr(sp + 1));
            if (!Nombre(l.substr(6, sp - 6), attendue) || !permis.count(nom)) {
                fait = false;
                break;
            }
            // The restored file holds what was restored: the renames went through.
            try {
                // One file that differs is enough to take the renames as not done, and then
                // nothing is removed.
                fait =
                    FichierExiste(dossier + nom) && Empreinte(ChargeOctets(dossier + nom).Vue()) == attendue;
            } catch (const ErreurFichier&) {
                fait = false;
            }
        } else if (l.starts_with("Retire ") && permis.count(std::string(l.substr(7)))) {
            // Only gathered here: a later line may still cancel every removal.
            retires.emplace_back(l.substr(7));
        } else {
            fait = false;
        }
    }
    if (!fait)
        retires.clear();
    AcheveRestauration(dossier, {{}, retires});
    return !retires.empty();
}
