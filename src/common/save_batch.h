#pragma once

#include "common/gathered_write.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// The shapes of the files a save makes beside a data file: "Budget.bgt.~varnel-N-Ab12Cd" for
// the new content, "Budget.bgt.~varnel-A-Ab12Cd" for the link that keeps the old one while the
// renames run, "Budget.jnl.~varnel-N-Ab12Cd" for the journal on its way. No person names a
// file so, and a file manager's copy never ends so: recovery and clean-up act on nothing else.
enum class SorteTemporaire : char { Nouveau = 'N', Ancien = 'A' };
// The template for mkstemp: the shape with "XXXXXX" in place of its six last characters.
std::string ModeleTemporaire(const std::string& chemin, SorteTemporaire sorte);
// Whether `nom` (a bare name) is a temporary of that sort for the file named `de` (a bare name).
bool EstTemporaireDe(const std::string& nom, const std::string& de, SorteTemporaire sorte);

// The commands a save is made for, as the message after an interrupted one names them: what
// LotSauvegarde takes as `commande`.
inline constexpr const char* CommandeEnregistrer = "\xAB Enregistrer \xBB";
inline constexpr const char* CommandeQuitter = "\xAB Quitter \xBB";
inline constexpr const char* CommandeReprise = "la reprise des modifications non enregistr\xE9"
                                               "es";
inline constexpr const char* CommandeRestauration = "une restauration";

// One save of several data files, all or nothing. Every file is first written to a temporary
// file of its own and flushed; the old files are kept under a second name (a hard link); then a
// journal naming the temporaries and their targets is written and flushed; only then are the
// temporaries renamed over their targets, and the journal removed. A rename that fails is
// retried, and failing again the renamed files get their old content back: the set is the new
// one or the old one, never a mixture. A save killed at any moment is put right the same way by
// RecupereSauvegarde at the next start.
class LotSauvegarde
{
public:
    // `dossier`: the data folder, ending with "/" ("" for the current one); `journal`: the
    // journal's bare name; `cibles`: the bare names of the files the save may replace;
    // `commande`: what the save is for, as a message names it ("\xAB Quitter \xBB", "une
    // restauration"; empty when unknown), kept in the journal.
    LotSauvegarde(std::string dossier, std::string journal, std::set<std::string> cibles,
                  std::string commande = {});
    // A batch that was not carried out removes its temporaries: the files stay as they were.
    ~LotSauvegarde();
    LotSauvegarde(const LotSauvegarde&) = delete;
    LotSauvegarde& operator=(const LotSauvegarde&) = delete;

    // A complete, flushed temporary file that is to replace `cible` (the file itself, past any
    // link); `nom` is the data file's path as the owner gave it (in the data folder); `taille`
    // and `empreinte` (Empreinte64) those of its bytes.
    // `sceau`: the bytes' XXH3-128, for the seal of the set.
    void Ajoute(const std::string& temporaire, const std::string& cible, const std::string& nom,
                std::uint64_t taille, std::uint64_t empreinte, Empreinte128 sceau = {});
    // Throws ErreurFichier::Creation with the system's reason. When it throws, every file is as
    // it was before the save and nothing of the save is left (or, if even putting the old files
    // back failed, the journal stays for the next start).
    void Valide();

    // The files handed over so far: bare name, size and digest of the new content.
    struct Ecrit
    {
        std::string nom;
        std::uint64_t taille, empreinte;
        Empreinte128 sceau;
    };
    std::vector<Ecrit> Ecrits() const;

    // The batch that the file layer hands its finished temporaries to while one is open.
    static LotSauvegarde* Actif();
    class Portee
    {
    public:
        explicit Portee(LotSauvegarde& lot);
        ~Portee();
        Portee(const Portee&) = delete;
        Portee& operator=(const Portee&) = delete;

    private:
        LotSauvegarde* ancien_;
    };

private:
    struct Remplacement
    {
        std::string temporaire, cible, nom, ancien;
        std::uint64_t taille, empreinte;
        Empreinte128 sceau;
    };
    std::string dossier_, journal_;
    std::set<std::string> cibles_;
    std::string commande_;
    std::vector<Remplacement> remplacements_;
    bool fait_ = false;
};

// What a save leaves to do once its new set is durable, none of which can lose data: the
// journal's removal, the old content's second names, the pruning of the backups. Killed before
// it is done, the next start finishes it (a journal whose renames are all done is completed, the
// temporaries are removed). While one is open (Portee), the batches and the backups hand it
// their clean-up instead of doing it at once, so that "Quitter" hides the window first; Execute
// runs it in order, and the destructor runs what is left.
class NettoyageDiffere
{
public:
    NettoyageDiffere() = default;
    ~NettoyageDiffere();
    NettoyageDiffere(const NettoyageDiffere&) = delete;
    NettoyageDiffere& operator=(const NettoyageDiffere&) = delete;

    void Ajoute(std::function<void()> tache);
    // Runs every task handed over, in order; what one throws is ignored (a clean-up that
    // fails is done again at the next start or save).
    void Execute();
    bool Vide() const { return taches_.empty(); }

    // The clean-up open, or none: then the tasks run at once.
    static NettoyageDiffere* Actif();
    class Portee
    {
    public:
        explicit Portee(NettoyageDiffere& n);
        ~Portee();
        Portee(const Portee&) = delete;
        Portee& operator=(const Portee&) = delete;

    private:
        NettoyageDiffere* ancien_;
    };

private:
    std::vector<std::function<void()>> taches_;
};

// Runs `tache` now, or hands it to the clean-up open.
void NettoieOuDiffere(std::function<void()> tache);

// Aucune: no journal. Terminee: the save was completed. Annulee: it was undone. Impossible: a
// rename failed again, the journal stays for the next start. Refusee: the journal is not one
// this program wrote; nothing was touched.
enum class Recuperation { Aucune, Terminee, Annulee, Impossible, Refusee };

struct BilanRecuperation
{
    Recuperation etat = Recuperation::Aucune;
    // For Impossible: the data files that hold their new content, and the others.
    std::vector<std::string> nouveaux, anciens;
    // What the interrupted save was for, as LotSauvegarde took it; empty when its journal does
    // not say (one of an earlier version).
    std::string commande;
    // For Refusee: what was refused.
    std::string refus;
};

// What an interrupted save left behind, put right before anything is loaded: the journal's
// renames completed or undone, then the temporaries of the data files (named from `cibles`)
// and of the journal removed, and nothing else. `dossier` and `cibles` as for LotSauvegarde.
BilanRecuperation RecupereSauvegarde(const std::string& dossier, const std::string& journal,
                                     const std::set<std::string>& cibles);
// The text the user is told, empty for Aucune.
std::string MessageRecuperation(const BilanRecuperation& bilan);
