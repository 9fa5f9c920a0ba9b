#pragma once

#include "common/data_owner.h"
#include "common/list_file.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class Virements;
class DebitsDifferes;

// The day of the month each date of a record comes back to after a shorter month, 0 for the
// date's own day: [0] the transfer's date, or the deferred debit's closing date; [1] the
// deferred debit's debit date.
using JoursFiche = std::array<int, 2>;

// The ".jrs" file: the day the user chose for a date of the 29th, 30th or 31st while the record
// stands on the last day of a shorter month (31/01 posted gives 28/02 in the transfers file and
// 31 here, so that March comes back to the 31st). A record that matches no entry keeps its
// date's own day. See docs/chosen_days.md.
class JoursChoisis : public Proprietaire
{
public:
    JoursChoisis(const Virements& virements, const DebitsDifferes& debits);
    std::string Extension() const override { return ".jrs"; }
    // A file that does not follow the format is refused whole: ErreurFichier, nothing read,
    // and the file is then never written.
    void Charge(const std::string& base) override;
    // Writes the entries that still match a record, when they differ from the file's. No file
    // is made while there is nothing to keep.
    void Sauve(const std::string& base) override;
    void Enregistre() override;
    // Only the postings change it, and the next start redoes them from the same files.
    bool Modifie() const override { return false; }
    // Its file is made once a day is to be kept.
    bool ACreer() const override { return !Lignes().empty(); }
    // Whether a list's file was read; a list that was not keeps its entries as they were.
    void SiLu(std::function<bool(const Proprietaire&)> lu) { lu_ = std::move(lu); }

    // The days of each record of the lists as they stand.
    std::vector<JoursFiche> DesVirements() const;
    std::vector<JoursFiche> DesDebits() const;
    // After a posting: the records as they now stand with their days.
    void NoteVirements(const std::vector<std::string>& fiches, const std::vector<JoursFiche>& jours);
    void NoteDebits(const std::vector<std::string>& fiches, const std::vector<JoursFiche>& jours);

    // The file's lines, as Sauve writes them.
    std::vector<std::string> Lignes() const;
    // Throws ErreurFichier, naming `nom` and the first line that does not read.
    void Lit(const std::vector<std::string>& lignes, const std::string& nom);

    struct Entree
    {
        JoursFiche jours{};
        std::string fiche;
        bool operator==(const Entree&) const = default;
    };

private:
    const Virements& virements_;
    const DebitsDifferes& debits_;
    std::function<bool(const Proprietaire&)> lu_;
    std::vector<Entree> entreesVir_, entreesDdf_;
    FichierLignes fichier_;
};

// For each record, the days of the entry that stands for it, each entry used once: first the
// entries whose record is the same text, then, pass after pass and in order, those whose record
// has the same fields of `cles` (the account, the date and the label, then the account, the
// date and the category), so that an amount or a label changed on the card keeps the day and a
// date changed takes the new date's own day.
std::vector<JoursFiche> Associe(const std::vector<JoursChoisis::Entree>& entrees,
                                const std::vector<std::string>& fiches, std::size_t nbChamps,
                                const std::vector<std::vector<std::size_t>>& cles);
