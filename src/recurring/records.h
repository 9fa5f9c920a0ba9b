#pragma once

#include "common/data_owner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A record of the transfer and deferred-debit lists: fields joined by TAB characters.

inline constexpr char SeparateurChamps = '\t';
// What "Ajouter" appends, and the transfers list when there is no file.
inline constexpr std::string_view FicheVide = " ";
inline constexpr std::size_t LongueurMaxFiche = 255;
// The date field's text when nothing is typed in it.
inline constexpr std::string_view DateVide = "  /  /    ";

// Each field but the last is the text up to the next TAB, and reading goes on after it; when
// no TAB is left the field is empty and nothing is consumed. The last field is the rest.
// Nothing is trimmed.
std::vector<std::string> LitChamps(std::string_view fiche, std::size_t nombre);
std::string JointChamps(const std::vector<std::string>& champs);
// A stored text as a one-line field can show it: each TAB, CR or LF a space. What the card
// shows this way goes back as it was stored unless the user edits that field.
std::string TexteAffichable(std::string_view texte);

enum class SorteChamp { Texte, Date, Montant };

// A card written back that cannot be kept: the field to correct and why.
struct Refus
{
    std::size_t champ;
    std::string message;
};

// The ordered list of records edited on a card, with its data file. Two flags: `ASauver` is the
// list's modified flag, which gates the save and is also set by the load check and the
// postings; `Modifie` counts only the user's changes, since the next start redoes the others
// from the same files.
class ListeFiches : public Proprietaire
{
public:
    void Charge(const std::string& base) override;
    std::string Extension() const override { return extension_; }
    // The flags stay set until the batch went through (Enregistre).
    void Sauve(const std::string& base) override;
    void Enregistre() override;
    bool Modifie() const override { return modifieUtilisateur_; }
    bool ASauver() const { return aSauver_; }

    const std::vector<std::string>& Fiches() const { return fiches_; }
    void GetVir(std::vector<std::string>& dest) const { dest = fiches_; }
    // The records become the given ones; the position is left alone.
    void SetVir(const std::vector<std::string>& source);

    // --- the card, while the window is open
    // The first record becomes current. An empty list gets a blank record for the card, which
    // marks nothing and goes again at Ferme if the user leaves it as it is.
    void Ouvre();
    void Ferme();
    std::size_t Position() const { return position_; }
    // The fields of the current record.
    std::vector<std::string> Champs() const;
    // Writes the card back in place of the current record. `lue` is what the card showed when
    // it was read: a field the user did not change keeps the record's own text, and a card
    // with no change at all leaves the record byte for byte, so that old records are kept as
    // they stand. A changed date or amount that does not read, or a record that would not
    // fit, refuses the card and changes nothing.
    std::optional<Refus> EcritFiche(const std::vector<std::string>& carte,
                                    const std::vector<std::string>& lue);
    void Suivant();
    void Precedent();
    // A blank record after the last, made current.
    void Ajoute();
    // Either answer marks the list; only OK removes the record.
    void Supprime(bool confirme);
    void MarqueModifie();

    // The list's lines, as the list box shows them (TexteAffichable).
    std::vector<std::string> Lignes() const;
    virtual std::string LigneListe(std::string_view fiche) const = 0;

protected:
    ListeFiches(std::string extension, std::vector<SorteChamp> sortes);
    // After every load, whether the file exists or not.
    virtual void ApresChargement() {}
    // A card whose fields each read but do not make a record together.
    virtual std::optional<Refus> RefusFiche(const std::vector<std::string>&) const { return std::nullopt; }

    std::vector<std::string> fiches_{std::string(FicheVide)};
    bool aSauver_ = false;

private:
    std::string extension_;
    std::vector<SorteChamp> sortes_;
    std::size_t position_ = 0;
    bool modifieUtilisateur_ = false;
    bool provisoire_ = false;
};

// A typed amount as it is kept: empty or all spaces stay as typed; otherwise its first "."
// becomes "," and the text must read as an amount (else the conversion message, which quotes
// the text as typed).
std::optional<std::string> MontantFiche(std::string_view texte, std::string& message);
