#pragma once

#include <cstddef>

class Appli;

// The frame's commands, in the order of their menus. Each one has its row in the table of
// application.cpp (menu, text, keys, what it does), which the build checks against this list.
enum class Commande {
    Comptes,
    Postes,
    Importer,
    Regles,
    Virements,
    Debits,
    Enregistrer,
    Restaurer,
    RepriseCopie,
    Quitter,
    Annuler,
    Retablir,
    Copier,
    Coller,
    Rechercher,
    Saisie,
    Soldes,
    Repartition,
    Bilan,
    EvolutionSoldes,
    Pointage,
    Tableau,
    Etat,
    Emprunts,
    Placements,
    BlocNotes,
    Calendrier,
    Calculatrice,
    Horloge,
    Euro,
    Sommaire,
    APropos,
    // Commands added later: their rows close the table and join their menus there.
    Rapprocher,
    DepensesParPoste,
    PrevisionsAnnee,
};
inline constexpr std::size_t NbCommandes = static_cast<std::size_t>(Commande::PrevisionsAnnee) + 1;

// A command's row: `menu` starts a new menu (a later row joins its menu where it already
// stands); `separe` puts a separator before the command; `touches` lists its keys, the first
// one shown in the menu; `fait` is what it does.
struct Definition
{
    Commande commande;
    const char* menu;
    bool separe;
    const char* nom; // object name
    const char16_t* texte;
    const char16_t* bulle;
    const char* touches;
    void (*fait)(Appli&);
};

// One row per command, in the order of Commande.
constexpr bool DansLOrdre(const Definition* d, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<std::size_t>(d[i].commande) != i)
            return false;
    return n == NbCommandes;
}

// What the frame asks of the program that runs it.
class PiloteCadre
{
public:
    virtual void Execute(Commande commande) = 0;
    // The frame's first showing: the data are loaded.
    virtual void Charge() = 0;
    // The frame's tick: the recovery of unsaved work follows the changes.
    virtual void SuitReprise() = 0;
    // "Quitter"'s save; false when a file could not be written.
    virtual bool Quitte() = 0;
    // The frame closed with unsaved changes; true when it may close.
    virtual bool FermeAvecChanges() = 0;
    // The frame closes: the data folder is given up.
    virtual void Libere() = 0;

    virtual ~PiloteCadre() = default;
};
