/*
 * Turns TAB-separated record texts into fields and back, and keeps the edited list with its
 * current position and flags. Ouvre starts a card session and Ferme ends it; in between, Champs
 * gives the fields to show, and EcritFiche checks the edited ones and replaces the record.
 * EcritFiche leaves both modified flags alone; MarqueModifie sets them.
 */
#include "recurring/records.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"

#include <algorithm>

std::vector<std::string> LitChamps(std::string_view fiche, std::size_t nombre)
{
    std::vector<std::string> champs;
    // Without this return, the push after the loop would still add one field.
    if (nombre == 0)
        return champs;
    champs.reserve(nombre);
    // With nombre 3, "A", TAB, "B" gives "A", "" and "B": the second search finds no TAB, so "B"
    // is left for the last field. Surplus TABs stay inside the last field.
    for (std::size_t k = 0; k + 1 < nombre; ++k) {
        const auto tab = fiche.find(SeparateurChamps);
        if (tab == std::string_view::npos) {
            champs.emplace_back();
            continue;
        }
        champs.emplace_back(fiche.substr(0, tab));
        fiche.remove_prefix(tab + 1);
    }
    champs.emplace_back(fiche);
    return champs;
}

std::string JointChamps(const std::vector<std::string>& champs)
{
    std::string r;
    for (std::size_t k = 0; k < champs.size(); ++k) {
        if (k > 0)
            r += SeparateurChamps;
        r += champs[k];
    }
    return r;
}

std::string TexteAffichable(std::string_view texte)
{
    std::string r(texte);
    for (char& c : r)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return r;
}

std::optional<std::string> MontantFiche(std::string_view texte, std::string& message)
{
    if (Rogne(texte).empty())
        return std::string(texte);
    std::string t(texte);
    // Only the first point changes: "12.50" becomes "12,50", while "1.234.5" becomes "1,234.5" and
    // is left for the conversion to judge.
    if (const auto point = t.find('.'); point != std::string::npos)
        t[point] = ',';
    double valeur;
    if (!EssaieLitMontant(t, valeur)) {
        // The user's own text, not the one with the comma put in.
        message = ErreurConversion::Flottant(std::string(texte)).what();
        return std::nullopt;
    }
    return t;
}

ListeFiches::ListeFiches(std::string extension, std::vector<SorteChamp> sortes)
    : extension_(std::move(extension)), sortes_(std::move(sortes))
{}

void ListeFiches::Charge(const std::string& base)
{
    const std::string nom = NomFichier(base, extension_);
    // A missing file leaves the records, flags and position as they were, so a new list keeps its
    // one blank record.
    if (FichierExiste(nom)) {
        fiches_ = ChargeListe(nom);
        aSauver_ = false;
        modifieUtilisateur_ = false;
        position_ = 0;
    }
    ApresChargement();
}

void ListeFiches::Sauve(const std::string& base)
{
    if (!aSauver_)
        return;
    SauveListe(NomFichier(base, extension_), fiches_);
}

void ListeFiches::Enregistre()
{
    aSauver_ = false;
    modifieUtilisateur_ = false;
}

void ListeFiches::SetVir(const std::vector<std::string>& source)
{
    fiches_ = source;
    aSauver_ = true;
    // Pulls the position back inside a shorter list: at 4 with three new records it becomes 2, and
    // with none it becomes 0.
    if (position_ >= fiches_.size())
        position_ = fiches_.empty() ? 0 : fiches_.size() - 1;
}

void ListeFiches::Ouvre()
{
    position_ = 0;
    if (fiches_.empty()) {
        fiches_.emplace_back(FicheVide);
        provisoire_ = true;
    }
}

void ListeFiches::Ferme()
{
    // The blank goes only while it is alone and unchanged. MarqueModifie and an accepted
    // EcritFiche clear provisoire_, so a blank the user asked for stays.
    if (provisoire_ && fiches_.size() == 1 && fiches_.front() == FicheVide)
        fiches_.clear();
    provisoire_ = false;
    position_ = 0;
}

std::vector<std::string> ListeFiches::Champs() const
{
    // A blank record has no TAB, so its single space lands in the last field and the others are
    // empty.
    return LitChamps(position_ < fiches_.size() ? std::string_view(fiches_[position_]) : FicheVide,
                     sortes_.size());
}

std::optional<Refus> ListeFiches::EcritFiche(const std::vector<std::string>& carte,
                                             const std::vector<std::string>& lue)
{
    if (position_ >= fiches_.size() || carte.size() != sortes_.size() || lue.size() != sortes_.size())
        return std::nullopt;
    if (carte == lue)
        return std::nullopt;
    // Checks work on this copy, and fiches_ is assigned only after the last of them, so a refusal
    // halfway leaves the record whole.
    std::vector<std::string> champs = Champs();
    for (std::size_t k = 0; k < carte.size(); ++k) {
        if (carte[k] == lue[k])
            continue;
        std::string message;
        switch (sortes_[k]) {
        case SorteChamp::Texte:
            champs[k] = carte[k];
            break;
        case SorteChamp::Date:
            // An emptied field and the bare mask both count as no date, and each is stored as it
            // stands.
            if (!carte[k].empty() && carte[k] != DateVide && !DateValide(carte[k]))
                return Refus{k, "Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, "
                                "ou laissez le champ vide."};
            champs[k] = carte[k];
            break;
        case SorteChamp::Montant:
            if (auto montant = MontantFiche(carte[k], message))
                champs[k] = std::move(*montant);
            else
                return Refus{k, message};
            break;
        }
    }
    if (auto refus = RefusFiche(champs))
        return refus;
    std::string fiche = JointChamps(champs);
    // The size includes the separators: six fields carry five TABs, which leaves 250 characters
    // for their texts.
    if (fiche.size() > LongueurMaxFiche) {
        // The longest changed field is the one to shorten.
        std::size_t plusLong = 0;
        // Field 0 is only a starting value: if it is unchanged, the first changed field replaces
        // it even when shorter. After that only a strictly longer one does, so a tie keeps the
        // earlier field.
        for (std::size_t k = 0; k < carte.size(); ++k)
            if (carte[k] != lue[k] &&
                (carte[plusLong] == lue[plusLong] || carte[k].size() > carte[plusLong].size()))
                plusLong = k;
        return Refus{plusLong,
                     "La fiche ne tient pas sur " + std::to_string(LongueurMaxFiche) + " caract\xE8res"};
    }
    fiches_[position_] = std::move(fiche);
    provisoire_ = false;
    return std::nullopt;
}

void ListeFiches::Suivant()
{
    // Adding to the position keeps the test right for an empty list, where size() - 1 would wrap
    // round.
    if (position_ + 1 < fiches_.size())
        ++position_;
}

void ListeFiches::Precedent()
{
    if (position_ > 0)
        --position_;
}

void ListeFiches::Ajoute()
{
    fiches_.emplace_back(FicheVide);
    position_ = fiches_.size() - 1;
    MarqueModifie();
}

void ListeFiches::Supprime(bool confirme)
{
    if (confirme && position_ < fiches_.size())
        fiches_.erase(fiches_.begin() + static_cast<std::ptrdiff_t>(position_));
    // Must come before the blank is added: MarqueModifie clears provisoire_, which would make the
    // replacement blank permanent.
    MarqueModifie();
    if (fiches_.empty()) {
        fiches_.emplace_back(FicheVide);
        provisoire_ = true;
    }
    // Only removing the last record gets here; elsewhere the position already designates the
    // record that followed.
    if (position_ >= fiches_.size())
        position_ = fiches_.size() - 1;
}

void ListeFiches::MarqueModifie()
{
    aSauver_ = true;
    modifieUtilisateur_ = true;
    provisoire_ = false;
}

std::vector<std::string> ListeFiches::Lignes() const
{
    std::vector<std::string> lignes;
    lignes.reserve(fiches_.size());
    for (const auto& f : fiches_)
        lignes.push_back(TexteAffichable(LigneListe(f)));
    return lignes;
}
