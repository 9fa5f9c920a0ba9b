#pragma once

#include "common/data_owner.h"
#include "common/list_file.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a report shows as the user last left it: its accounts, its period, its chart.
struct ChoixRapport
{
    // This account (the frame's), every account, or the ones ticked.
    enum class Portee { CeCompte, Tous, Choisis };
    // None: the report's own rule.
    std::optional<Portee> portee;
    // The accounts ticked, with Choisis.
    std::vector<std::string> comptes;
    // The first month shown and how many months; 0: none kept.
    int annee = 0, mois = 0, nombreMois = 0;
    // The chart's choices, as the window names them ("SECTEURS", "LOG").
    std::vector<std::string> graphique;
    bool operator==(const ChoixRapport&) const = default;
};

// The ".rap" file: the choices of each report, by its name. See docs/report_choices.md.
class ChoixRapports : public Proprietaire
{
public:
    std::string Extension() const override { return ".rap"; }
    // A file that does not follow the format is refused whole: ErreurFichier, nothing read,
    // and the file is then never written.
    void Charge(const std::string& base) override;
    // Writes the choices when they differ from the file's. No file is made while there is
    // nothing to keep.
    void Sauve(const std::string& base) override;
    void Enregistre() override;
    // Only looking at the reports changes it: quitting never asks about it, and it goes with
    // the next save.
    bool Modifie() const override { return false; }
    bool ACreer() const override { return !choix_.empty(); }

    // The report's choices; all empty when none are kept.
    const ChoixRapport& De(std::string_view rapport) const;
    void Note(const std::string& rapport, const ChoixRapport& choix);

    // The file's lines, as Sauve writes them.
    std::vector<std::string> Lignes() const;
    // Throws ErreurFichier, naming `nom` and the first line that does not read.
    void Lit(const std::vector<std::string>& lignes, const std::string& nom);

private:
    std::map<std::string, ChoixRapport, std::less<>> choix_;
    FichierLignes fichier_;
};
