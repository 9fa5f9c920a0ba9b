#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One save of several data files, all or nothing. Every file is first written to a temporary
// file of its own and flushed; then a journal naming the temporaries and their targets is
// written and flushed; only then are the temporaries renamed over their targets, in order, and
// the journal removed. A save killed at any moment is completed (every temporary was whole) or
// undone (one was missing) by RecupereSauvegarde at the next start.
class LotSauvegarde
{
public:
    explicit LotSauvegarde(std::string journal) : journal_(std::move(journal)) {}
    // A batch that was not carried out removes its temporaries: the files stay as they were.
    ~LotSauvegarde();
    LotSauvegarde(const LotSauvegarde&) = delete;
    LotSauvegarde& operator=(const LotSauvegarde&) = delete;

    // A complete, flushed temporary file that is to replace `cible`; `nom` is the data file's
    // name as the user knows it, for the error message.
    void Ajoute(const std::string& temporaire, const std::string& cible, const std::string& nom,
                std::uint64_t taille);
    // Throws ErreurFichier::Creation. Before the journal is written every file stays as it
    // was; after, the renames are completed from the journal at once (and, failing that, at
    // the next start), and the error is still reported.
    void Valide();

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
        std::string temporaire, cible, nom;
        std::uint64_t taille;
    };
    std::string journal_;
    std::vector<Remplacement> remplacements_;
    bool fait_ = false;
};

// Impossible: a rename failed again; the journal stays for the next start.
enum class Recuperation { Aucune, Terminee, Annulee, Impossible };

// What an interrupted save left behind, put right before anything is loaded: the journal's
// renames completed or its temporaries removed, and the temporaries of a save that stopped
// before its journal (named from `base` with the data files' pattern) removed.
Recuperation RecupereSauvegarde(const std::string& journal, const std::string& base);
// The text the user is told, empty for Aucune.
std::string MessageRecuperation(Recuperation r);
