/*
 * Keeps on disk the note that lets a restore be finished or dropped after a stop. Planifie splits
 * the data files into those written and those removed; EcritNoteDebut marks the beginning, and
 * EcritNote replaces that mark with fingerprints of the restored files and the name of the backup
 * holding the replaced set. AcheveRestauration removes the leftover files, then the note. At the
 * next start TermineRestauration reads a note still there, checks it against the folder and that
 * backup, and passes names to AcheveRestauration only if everything agrees. The text functions
 * word the question and the outcome.
 */
#include "backup/restore.h"

#include "common/errors.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/save_batch.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Version 1 named no backup of the set it replaced: such a note is never acted on.
constexpr std::string_view Signature = "VARNEL-RESTAURATION 2\n";
// Closes the note: Analyse takes a text with the right signature but without this ending as
// damaged.
constexpr std::string_view Fin = "FIN\n";
constexpr std::string_view NomNote = "Budget.rst";
// A note names at most the eight data files twice: anything larger is not one.
constexpr std::size_t TailleMaxNote = 1 << 16;

// Eight bytes at a time: a ledger of decades is a hundred megabytes.
std::uint64_t Empreinte(std::string_view t)
{
    // These values are stored in notes and compared at a later start. Changing a constant, the
    // shift or the eight-byte step would make the files of a note already on disk look unrestored.
    std::uint64_t h = 14695981039346656037ull;
    std::size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
        std::uint64_t m;
        // Copied rather than read through a cast pointer: the view's bytes need not be aligned for
        // a 64-bit read.
        std::memcpy(&m, t.data() + i, 8);
        h = (h ^ m) * 1099511628211ull;
        // A multiplication carries only upwards; the shift brings the high bits back down so that
        // they weigh on the low ones too.
        h ^= h >> 29;
    }
    // The zero to seven bytes left over: for 19 bytes, two words bring i to 16 and three bytes go
    // one by one.
    for (; i < t.size(); ++i)
        h = (h ^ static_cast<unsigned char>(t[i])) * 1099511628211ull;
    return h ^ t.size();
}

// File names are appended straight to `dossier`, so an empty one means the current folder. Calls
// that take the folder itself need "." instead.
std::string DossierOuPoint(const std::string& dossier)
{
    return dossier.empty() ? "." : dossier;
}

void SynchroniseDossier(const std::string& dossier)
{
    es::SynchroniseDossier(DossierOuPoint(dossier).c_str());
}

// from_chars stops at the first foreign character, so the end pointer is compared too: "12a" is
// refused, as are an empty text and a number too large for N.
template <class N> bool Nombre(std::string_view t, N& v)
{
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// 4 March 2026 at 9:05:07 gives "20260304-090507", the fifteen characters LitHorodatage asks for.
std::string Horodatage(const Instant& q)
{
    char t[32];
    std::snprintf(t, sizeof t, "%04d%02d%02d-%02d%02d%02d", q.date.annee, q.date.mois, q.date.jour,
                  q.heure.heures, q.heure.minutes, q.heure.secondes);
    return t;
}

// "yyyymmdd-hhmmss", nothing else.
bool LitHorodatage(std::string_view t, Instant& q)
{
    if (t.size() != 15 || t[8] != '-')
        return false;
    int v[6];
    // Start and length of each field, stepping over the dash at position 8: "20260304-090507"
    // gives 2026, 3, 4, 9, 5, 7.
    const std::size_t debut[6] = {0, 4, 6, 9, 11, 13}, longueur[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const std::string_view c = t.substr(debut[i], longueur[i]);
        // The digits are tested apart because Nombre accepts a minus sign for an int: "-5" would
        // pass as a month field otherwise.
        if (!std::all_of(c.begin(), c.end(), [](char x) { return x >= '0' && x <= '9'; }) || !Nombre(c, v[i]))
            return false;
    }
    // The month is tested before JoursDuMois is called, so that it is only asked about months 1 to
    // 12. `q` is left untouched unless every field passes.
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > JoursDuMois(v[0], v[1]) || v[3] > 23 || v[4] > 59 ||
        v[5] > 59)
        return false;
    q = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
    return true;
}

// Written beside the note under the save's temporary shape, flushed, renamed over it, the
// folder flushed: the note is the old one or the new one, whole.
void EcritEntier(const std::string& chemin, std::string_view texte)
{
    // The same shape that RetireTemporairesNote looks for, so that a file left by a crash is
    // cleared at the next start. mkstemp writes the final name into this very string, which the
    // rename and the unlink then use.
    std::string temporaire = ModeleTemporaire(chemin, SorteTemporaire::Nouveau);
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        throw ErreurFichier::Creation(chemin, errno);
    int erreur = 0;
    // A write may take only part of the text: what it took is dropped from the front and the rest
    // goes round again. A call interrupted by a signal is repeated; a write of zero bytes becomes
    // EIO, or the loop would never end.
    for (std::string_view reste = texte; !reste.empty() && erreur == 0;) {
        const ssize_t n = es::Ecrit(fd, reste.data(), reste.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            erreur = n < 0 ? errno : EIO;
        else
            reste.remove_prefix(static_cast<std::size_t>(n));
    }
    // Flushed before the rename, or a power cut could leave the note's name on bytes that never
    // reached the disk. Each step runs only while `erreur` is 0, so the first cause is the one
    // thrown.
    if (erreur == 0 && es::Synchronise(fd) != 0)
        erreur = errno;
    // Closed whatever happened above, to give the descriptor back; its own error counts only if
    // nothing failed earlier.
    if (::close(fd) != 0 && erreur == 0)
        erreur = errno;
    if (erreur == 0 && es::Renomme(temporaire.c_str(), chemin.c_str()) != 0)
        erreur = errno;
    if (erreur == 0 && !es::SynchroniseDossier(es::DossierDe(chemin).c_str()))
        erreur = errno ? errno : EIO;
    if (erreur != 0) {
        ::unlink(temporaire.c_str());
        throw ErreurFichier::Creation(chemin, erreur);
    }
}

// The head shared by both notes. A plan whose year is 0 has no date to give: the Source line is
// left out, and the message at the next start then speaks of the restore without a date.
std::string Debut(const PlanRestauration& plan)
{
    std::string t(Signature);
    if (plan.instant.date.annee > 0)
        t += "Source " + Horodatage(plan.instant) + "\n";
    return t;
}

// What a crash left of the note's own writing: nothing else beside it is touched.
void RetireTemporairesNote(const std::string& dossier)
{
    // The names are gathered first and removed once the folder is closed, because readdir promises
    // nothing about entries that change during the walk. A folder that cannot be opened gives no
    // names.
    DIR* d = ::opendir(DossierOuPoint(dossier).c_str());
    std::vector<std::string> restes;
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (EstTemporaireDe(e->d_name, std::string(NomNote), SorteTemporaire::Nouveau))
            restes.emplace_back(e->d_name);
    if (d)
        ::closedir(d);
    for (const auto& r : restes)
        ::unlink((dossier + r).c_str());
}

// The note's bytes, when it is a regular file of this user's of a note's size: empty and false
// otherwise. Opened without following a link nor waiting on a FIFO.
bool LitNote(const std::string& chemin, std::string& texte)
{
    struct stat st;
    // lstat describes a link itself, not its target, so a symbolic link is not a regular file here
    // and is refused.
    if (::lstat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        static_cast<std::uint64_t>(st.st_size) > TailleMaxNote)
        return false;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char tampon[4096];
    ssize_t n;
    // The size is bounded again while reading, since the file may have grown after lstat: the loop
    // ends at most one buffer past the limit.
    while ((n = ::read(fd, tampon, sizeof tampon)) > 0 && texte.size() <= TailleMaxNote)
        texte.append(tampon, static_cast<std::size_t>(n));
    ::close(fd);
    // n is 0 only at the end of the file; a failed read leaves -1, and part of a note is never
    // taken for a whole one.
    return n == 0 && texte.size() <= TailleMaxNote;
}

// What Analyse draws from a note. After a refusal `retires` may still hold names: they are shown
// to the user, not removed.
struct Note
{
    bool sourceConnue = false;
    Instant source{};
    // Empty for the note of EcritNoteDebut, which tells a restore stopped early from one whose
    // files must be checked.
    std::string garde;
    // The fingerprint expected, then the bare name.
    std::vector<std::pair<std::uint64_t, std::string>> ecrits;
    std::vector<std::string> retires;
};

// The reason the note is not read, or empty.
std::string Analyse(std::string_view texte, const std::set<std::string>& permis, Note& note)
{
    if (!texte.starts_with(Signature)) {
        // An earlier note, or none of this program's: what it would remove is still named.
        for (std::string_view reste = texte; !reste.empty();) {
            const std::size_t nl = reste.find('\n');
            const std::string_view l = reste.substr(0, nl);
            reste.remove_prefix(nl == std::string_view::npos ? reste.size() : nl + 1);
            if (l.starts_with("Retire ") && permis.count(std::string(l.substr(7))) &&
                std::find(note.retires.begin(), note.retires.end(), l.substr(7)) == note.retires.end())
                note.retires.emplace_back(l.substr(7));
        }
        // The accents are single Latin-1 bytes. The literal is cut after \xE9 because a
        // hexadecimal escape swallows every hexadecimal digit that follows, here the "c" of
        // "crit".
        return "sa note " + std::string(NomNote) + " n'est pas d'un format que ce programme \xE9" + "crit";
    }
    const std::string abimee = "sa note " + std::string(NomNote) + " est ab\xEEm\xE9" + "e";
    if (!texte.ends_with(Fin))
        return abimee;
    // Shared by the Ecrit and Retire lines: a name given twice, or both written and removed, marks
    // the note as damaged.
    std::set<std::string> vus;
    // Signature and Fin cannot share bytes, so the length does not wrap below zero. The two alone
    // leave nothing between them, which is the note of a restore just begun without a date.
    std::string_view reste = texte.substr(Signature.size(), texte.size() - Signature.size() - Fin.size());
    while (!reste.empty()) {
        const std::size_t nl = reste.find('\n');
        if (nl == std::string_view::npos)
            return abimee;
        const std::string_view l = reste.substr(0, nl);
        reste.remove_prefix(nl + 1);
        // A second Source or Garde line fails its condition, matches no other branch and ends as
        // damaged.
        if (l.starts_with("Source ") && !note.sourceConnue) {
            if (!LitHorodatage(l.substr(7), note.source))
                return abimee;
            note.sourceConnue = true;
        } else if (l.starts_with("Garde ") && note.garde.empty() && l.size() > 6) {
            note.garde = std::string(l.substr(6));
        } else if (l.starts_with("Ecrit ")) {
            // In "Ecrit 42 a b.dat" the digits start at 6 and the space is found at 8: the name is
            // all that follows, "a b.dat", spaces included.
            const std::size_t sp = l.find(' ', 6);
            std::uint64_t attendue = 0;
            if (sp == std::string_view::npos || !Nombre(l.substr(6, sp - 6), attendue))
                return abimee;
            const std::string nom(l.substr(sp + 1));
            if (!permis.count(nom) || !vus.insert(nom).second)
                return abimee;
            note.ecrits.emplace_back(attendue, nom);
        } else if (l.starts_with("Retire ")) {
            const std::string nom(l.substr(7));
            if (!permis.count(nom) || !vus.insert(nom).second)
                return abimee;
            note.retires.push_back(nom);
        } else {
            return abimee;
        }
    }
    // Only the whole note, written once the set replaced is kept, writes or removes anything.
    if (note.garde.empty() && (!note.ecrits.empty() || !note.retires.empty()))
        return "sa note " + std::string(NomNote) + " ne nomme pas la sauvegarde des fichiers remplac\xE9s";
    return {};
}

// Whether the backup named `garde` holds, byte for byte, every file of `retires` that is still
// in the folder: the reason it does not, or empty.
std::string Verifie(const std::string& dossier, const std::string& garde, const std::set<std::string>& permis,
                    const std::vector<std::string>& retires, FinRestauration& fin)
{
    const Sauvegardes sauvegardes(DossierOuPoint(dossier));
    const std::string nom = "sauvegardes/" + garde;
    // Listed: a backup of the exact shape, a regular file with a header of this program's.
    const auto liste = sauvegardes.Liste();
    // `garde` is free text from the note: only a name that the list itself gives goes on to Lit.
    const auto s =
        std::find_if(liste.begin(), liste.end(), [&](const InfoSauvegarde& i) { return i.fichier == garde; });
    if (s == liste.end())
        return "la sauvegarde " + nom + " des fichiers remplac\xE9s est introuvable";
    fin.gardeConnue = true;
    fin.garde = s->instant;
    // With nothing to remove, no content can be lost, and the backup need not be read.
    if (retires.empty())
        return {};
    std::vector<FichierGarde> jeu;
    try {
        jeu = sauvegardes.Lit(garde, {permis.begin(), permis.end()});
    } catch (const std::exception&) {
        return "la sauvegarde " + nom + " des fichiers remplac\xE9s est illisible";
    }
    for (const auto& r : retires) {
        if (!FichierExiste(dossier + r))
            continue; // removed before the stop
        const auto f =
            std::find_if(jeu.begin(), jeu.end(), [&](const FichierGarde& g) { return g.nom == r; });
        // Stays false when the backup lacks the file or the folder's copy cannot be read: in doubt
        // the file is not removed.
        bool pareil = false;
        try {
            pareil = f != jeu.end() && ChargeOctets(dossier + r).Vue() == std::string_view(f->contenu);
        } catch (const ErreurFichier&) {
        }
        if (!pareil)
            return "la sauvegarde " + nom + " ne garde pas " + r + " tel qu'il est dans le dossier";
    }
    return {};
}

std::string Liste(const std::vector<std::string>& noms)
{
    std::string r;
    for (std::size_t i = 0; i < noms.size(); ++i)
        r += (i == 0 ? "" : ", ") + noms[i];
    return r;
}

} // namespace

// A backup of A and B over a folder of A and C writes A and B and removes C. The names are
// compared before `jeu` is moved into the plan; `source` and `instant` are left for the caller to
// fill.
PlanRestauration Planifie(std::vector<FichierGarde> jeu, const std::vector<std::string>& existants)
{
    PlanRestauration p;
    for (const auto& n : existants)
        if (std::none_of(jeu.begin(), jeu.end(), [&](const FichierGarde& f) { return f.nom == n; }))
            p.retires.push_back(n);
    p.ecrits = std::move(jeu);
    return p;
}

std::string NoteRestauration(const std::string& dossier)
{
    return dossier + std::string(NomNote);
}

// Without a Garde line, TermineRestauration takes this note as a restore that did not happen and
// removes nothing.
void EcritNoteDebut(const std::string& dossier, const PlanRestauration& plan)
{
    EcritEntier(NoteRestauration(dossier), Debut(plan) + std::string(Fin));
}

// `garde` must not be empty: Analyse would take a bare "Garde " line as damaged and refuse the
// note. Contents are fingerprinted from the plan, not from the folder, so the note can be written
// before the files are replaced.
void EcritNote(const std::string& dossier, const PlanRestauration& plan, const std::string& garde)
{
    std::string t = Debut(plan) + "Garde " + garde + "\n";
    for (const auto& f : plan.ecrits)
        t += "Ecrit " + std::to_string(Empreinte(f.contenu)) + " " + f.nom + "\n";
    for (const auto& n : plan.retires)
        t += "Retire " + n + "\n";
    t += Fin;
    EcritEntier(NoteRestauration(dossier), t);
}

std::string AcheveRestauration(const std::string& dossier, const PlanRestauration& plan)
{
    std::string echec;
    // A file already gone counts as removed, so that the work can be taken up again after a stop.
    // One failure does not keep the others from being tried.
    for (const auto& n : plan.retires)
        if (::unlink((dossier + n).c_str()) != 0 && errno != ENOENT)
            echec += std::string(echec.empty() ? "" : ", ") + n + " (" + RaisonSysteme(errno) + ")";
    // An empty plan also comes here: this is how TermineRestauration drops a note it does not act
    // on.
    if (echec.empty())
        ::unlink(NoteRestauration(dossier).c_str());
    SynchroniseDossier(dossier);
    if (echec.empty())
        return {};
    return "Ne peut retirer " + echec + " : ce sera refait au prochain d\xE9marrage.";
}

// Each check can only lower the outcome: an unreadable note is Refusee, one without `garde` or
// with a file that does not match is NonFaite, and a backup that fails Verifie is Refusee again.
// Names reach AcheveRestauration only when all of them pass.
FinRestauration TermineRestauration(const std::string& dossier, const std::set<std::string>& permis)
{
    FinRestauration fin;
    const std::string chemin = NoteRestauration(dossier);
    RetireTemporairesNote(dossier);
    struct stat st;
    // No note is the usual start, and `fin` stays Aucune. lstat also sees a link whose target is
    // missing, which is then refused and removed as a note.
    if (::lstat(chemin.c_str(), &st) != 0)
        return fin;
    std::string texte;
    Note note;
    std::string refus = LitNote(chemin, texte)
                            ? Analyse(texte, permis, note)
                            : "sa note " + std::string(NomNote) + " n'est pas un fichier ordinaire \xE0 vous";
    fin.sourceConnue = note.sourceConnue;
    fin.source = note.source;
    fin.etat = FinRestauration::Etat::Terminee;
    if (refus.empty() && note.garde.empty())
        fin.etat = FinRestauration::Etat::NonFaite; // stopped before the set replaced was kept
    // The restored files hold what was restored: the renames went through.
    for (const auto& [attendue, nom] : note.ecrits) {
        if (!refus.empty() || fin.etat != FinRestauration::Etat::Terminee)
            break;
        try {
            // One missing or different file is enough to take the renames as not done; a file that
            // cannot be read counts the same.
            if (!FichierExiste(dossier + nom) || Empreinte(ChargeOctets(dossier + nom).Vue()) != attendue)
                fin.etat = FinRestauration::Etat::NonFaite;
        } catch (const ErreurFichier&) {
            fin.etat = FinRestauration::Etat::NonFaite;
        }
    }
    if (refus.empty() && fin.etat == FinRestauration::Etat::Terminee)
        refus = Verifie(dossier, note.garde, permis, note.retires, fin);
    if (!refus.empty()) {
        fin.etat = FinRestauration::Etat::Refusee;
        fin.refus = std::move(refus);
        fin.retires = note.retires;
        // Emptied so that the plan below removes only the note; `fin.retires` has kept the names
        // for the message.
        note.retires.clear();
    } else if (fin.etat == FinRestauration::Etat::NonFaite) {
        note.retires.clear();
    } else {
        fin.retires = note.retires;
    }
    // Removed even when refused: the user is told once, and the files it named stay.
    PlanRestauration plan;
    plan.retires = std::move(note.retires);
    fin.echec = AcheveRestauration(dossier, plan);
    return fin;
}

std::string MessageRestauration(const FinRestauration& fin)
{
    switch (fin.etat) {
    case FinRestauration::Etat::Terminee: {
        std::string t = "Une restauration interrompue a \xE9t\xE9 termin\xE9"
                        "e : les fichiers de donn\xE9"
                        "es sont ceux de la sauvegarde ";
        t += fin.sourceConnue ? "du " + TexteInstant(fin.source)
                              : std::string("restaur\xE9"
                                            "e");
        t += ".";
        // Left out unless Verifie found the backup in the list, since its date comes from there.
        if (fin.gardeConnue)
            t += " Ceux qu'elle a remplac\xE9s sont gard\xE9s dans la sauvegarde du " +
                 TexteInstant(fin.garde) + ".";
        if (!fin.echec.empty())
            t += " " + fin.echec;
        return t;
    }
    case FinRestauration::Etat::NonFaite:
        return (fin.sourceConnue ? "La restauration de la sauvegarde du " + TexteInstant(fin.source)
                                 : std::string("Une restauration")) +
               " a \xE9t\xE9 interrompue avant de remplacer les fichiers : elle n'a pas eu lieu, les "
               "fichiers "
               "de donn\xE9"
               "es sont rest\xE9s comme avant elle.";
    case FinRestauration::Etat::Refusee: {
        std::string t = "Une restauration interrompue n'a pas \xE9t\xE9 termin\xE9"
                        "e : " +
                        fin.refus + ". Aucun fichier n'a \xE9t\xE9 retir\xE9";
        // After a refusal these are files the note meant to remove, which the user may want to
        // look at.
        if (!fin.retires.empty())
            t += " (" + Liste(fin.retires) + (fin.retires.size() > 1 ? " restent" : " reste") +
                 " dans le dossier)";
        return t + ".";
    }
    case FinRestauration::Etat::Aucune:
        break;
    }
    return {};
}

std::string TexteInstant(const Instant& q)
{
    return TexteDate(q.date) + " \xE0 " + TexteHeure(q.heure);
}

std::string QuestionRestauration(const InfoSauvegarde& s, const PlanRestauration& plan, bool modifie)
{
    std::vector<std::string> remplaces;
    for (const auto& f : plan.ecrits)
        remplaces.push_back(f.nom);
    std::string q = "Restaurer la sauvegarde du ";
    q += TexteInstant(s.instant) + " (" + std::to_string(s.ecritures) +
         (s.ecritures > 1 ? " \xE9"
                            "critures"
                          : " \xE9"
                            "criture") +
         ") ? Ses fichiers " + Liste(remplaces) +
         " remplaceront ceux du dossier, qui seront gard\xE9s dans une nouvelle sauvegarde.";
    // With no file to remove, neither sentence is added.
    if (plan.retires.size() == 1)
        q += " Le fichier " + plan.retires.front() + ", absent de cette sauvegarde, sera retir\xE9.";
    else if (plan.retires.size() > 1)
        q += " Les fichiers " + Liste(plan.retires) + ", absents de cette sauvegarde, seront retir\xE9s.";
    if (modifie)
        q += " Les modifications non enregistr\xE9"
             "es seront perdues.";
    return q + " Le programme red\xE9marrera ensuite.";
}
