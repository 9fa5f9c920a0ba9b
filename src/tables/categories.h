#pragma once

#include "common/data_owner.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A category's first letter is its used mark: the ledger raises it ("A" to "Z") when an entry
// is filed under the category, and a used category cannot be deleted.

class PileAnnulation;

inline constexpr std::string_view PosteDebitDiffere = "D\xE9"
                                                      "bit diff\xE9r\xE9";

// Spaces (character 32 only) removed from both ends.
std::string RognePoste(std::string_view nom);
bool PosteUtilise(std::string_view nom);
// Only "A" to "Z" and "a" to "z" change: an accented first letter is never marked.
std::string MinusculeInitiale(std::string_view nom);
std::string MajusculeInitiale(std::string_view nom);

// The list's order: case and accents left out, so that "Électricité" sits among the E's
// and the used mark never moves a category; names that still tie go by their bytes.
bool AvantPoste(std::string_view a, std::string_view b);
// The place of each text in that order (equal texts share one): each key is made once, not at
// each comparison, for a sort of many texts.
std::vector<std::uint32_t> RangsPostes(const std::vector<std::string_view>& textes);

// The categories table, sorted when loaded and when a name is added; a renamed category keeps
// its place until the next load.
class Postes : public Proprietaire
{
public:
    // The ".pst" file, lines cut at 255 characters and trimmed; a missing file gives an empty
    // table.
    std::string Extension() const override { return ".pst"; }
    void Charge(const std::string& base) override;
    // Writes only when the table changed; the flag stays set.
    void Sauve(const std::string& base) override;
    bool Modifie() const override { return modifie_; }
    void Enregistre() override { modifie_ = false; }

    // The whole table and its flag, for the undo list.
    using Etat = EtatLignes;
    Etat Cliche() const { return {noms_, modifie_}; }
    void Restaure(const Etat& e)
    {
        noms_ = e.lignes;
        modifie_ = e.modifie;
    }
    // Each add, change, deletion and mark becomes a step of this list.
    void Suit(PileAnnulation* pile) { pile_ = pile; }

    const std::vector<std::string>& Noms() const { return noms_; }

    // The typed name, trimmed and with a small first letter, at its sorted place (after equal
    // names). Its position, or nothing when only spaces were typed (nothing changes then).
    std::optional<std::size_t> Ajoute(std::string_view saisie);
    // The ready names not already in the list (their first letter's case aside), added as
    // Ajoute does, all in one step; how many were added.
    std::size_t AjouteAbsents(const std::vector<std::string>& saisies);
    // The typed name, made as for Ajoute, in place of name i. False when nothing changed.
    bool Renomme(std::size_t i, std::string_view saisie);

    // Deleting name i: first the refusal ("Débit différé", then a used category, neither of
    // which Supprime ever removes), else the question; the answer removes the name or keeps
    // it, and either way the table counts as changed.
    // `employe`, when given, says whether a name is in use in fact, as the ledger, the
    // transfers and the forecasts hold it: a small first letter does not make it free.
    using Emploi = std::function<bool(const std::string& nom)>;
    std::optional<std::string> RefusSuppression(std::size_t i, const Emploi& employe = {}) const;
    std::string QuestionSuppression(std::size_t i) const;
    void Supprime(std::size_t i, bool confirme, const Emploi& employe = {});

    // The first name that is this one, its first letter's case aside.
    std::optional<std::size_t> Trouve(std::string_view nom) const;
    // Name i gets its used mark, its first letter raised; nothing happens when it has one.
    void Marque(std::size_t i);
    // Takes back a copy of the list, filled from Noms, with marks raised in it. Only raised
    // first letters come back: a position whose name is not this one's with its first letter
    // raised is left alone, so a copy that no longer matches this list changes nothing else.
    void EcritPostes(const std::vector<std::string>& noms);

private:
    std::size_t Insere(std::string nom);

    std::vector<std::string> noms_;
    bool modifie_ = false;
    PileAnnulation* pile_ = nullptr;
};
