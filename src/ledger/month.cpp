#include "ledger/month.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

void VerifieNomCompte(const std::string& nom)
{
    if (!CodeCompteTientSurTrois(nom))
        throw std::runtime_error("Le compte " + nom +
                                 " ne peut pas avoir d'\xE9"
                                 "critures : la somme des codes de son nom d\xE9"
                                 "passe trois chiffres hexad\xE9"
                                 "cimaux.");
}

void Mois::SetNomCompte(const std::string& nom)
{
    VerifieNomCompte(nom);
    nomCompte_ = nom;
    code_ = CodeCompte(nom);
}

Mois::Etat Mois::Cliche() const
{
    return {nomCompte_,   code_,     annee_,   mois_,      nbLignes_,
            moisModifie_, cellules_, gardees_, fragments_, rangeesSansDate_};
}

void Mois::Restaure(const Etat& e)
{
    nomCompte_ = e.nomCompte;
    code_ = e.code;
    annee_ = e.annee;
    mois_ = e.mois;
    nbLignes_ = e.nbLignes;
    moisModifie_ = e.moisModifie;
    ++changements_;
    cellules_ = e.cellules;
    hautes_ = NbRangees;
    while (hautes_ > 0 && cellules_[hautes_ - 1] == Rangee{})
        --hautes_;
    gardees_ = e.gardees;
    fragments_ = e.fragments;
    rangeesSansDate_ = e.rangeesSansDate;
    enModif_ = false;
}

void Mois::SetMois(int annee, int mois)
{
    annee_ = annee;
    mois_ = mois;
}

std::string Mois::Titre() const
{
    return nomCompte_ + " - " + NomMois(mois_) + " " + std::to_string(annee_);
}

namespace {

bool Chiffres(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Emptied in place: each text keeps its buffer for the next read, and a month change does not
// pay one assignment per cell.
void Vide(std::array<std::string, NbColonnes>& rangee)
{
    for (auto& texte : rangee)
        texte.clear();
}

std::string MontantAttente(const std::string& texte)
{
    double valeur;
    if (texte.empty() || !EssaieLitMontant(texte, valeur))
        return texte; // shown as it stands rather than stopping the read
    return AligneDroite(FormatMontant(valeur), LargeurAttente);
}

} // namespace

void Mois::LitMois(const Ecritures& store)
{
    const std::string cle = Cle();
    for (int r = 0; r < hautes_; ++r)
        Vide(cellules_[r]);
    hautes_ = 0;
    gardees_.clear();
    fragments_.clear();
    rangeesSansDate_.clear();

    // Pending postings: five texts each, with their raw lines for those that are not shown.
    struct Groupe
    {
        std::array<std::string, 5> textes;
        std::vector<std::string_view> brutes;
    };
    std::vector<Groupe> attente;
    Groupe courant;
    int derniereCol = -1;
    auto garde = [this](const std::vector<std::string_view>& brutes) {
        for (auto b : brutes)
            gardees_.emplace_back(b);
    };
    // A group cut short before its column 4: kept apart, so that written back it cannot join
    // the pieces of another group into one that would then be shown.
    auto gardeFragment = [this](const std::vector<std::string_view>& brutes) {
        for (auto b : brutes)
            fragments_.emplace_back(b);
    };
    // The raw lines of the stored rows in the store's order, so that a row that cannot be shown
    // goes back whole; one list, not one per row, as most rows are never looked at again.
    std::vector<std::pair<int, std::string_view>> brutesRangees;
    std::array<bool, NbRangees> rangeeVue{};

    store.PourMois(cle, [&](std::string_view l) {
        if (l.size() < 13 || !Chiffres(l.substr(9, 4))) {
            gardees_.emplace_back(l); // unreadable positions: never shown, written back as they are
            return;
        }
        const int rangee = (l[9] - '0') * 100 + (l[10] - '0') * 10 + (l[11] - '0');
        const int col = l[12] - '0';
        const std::string_view texte = l.substr(13);
        if (rangee == 999 && col <= 4) {
            if (col <= derniereCol) { // a new group begins before the last one was complete
                gardeFragment(courant.brutes);
                courant = {};
            }
            courant.textes[static_cast<std::size_t>(col)] = texte;
            courant.brutes.push_back(l);
            derniereCol = col;
            if (col == 4) {
                if (courant.textes[0].empty())
                    garde(courant.brutes); // no date: no row to show it in
                else
                    attente.push_back(std::move(courant));
                courant = {};
                derniereCol = -1;
            }
        } else if (rangee < NbRangees && col < NbColonnes) {
            cellules_[rangee][col] = texte;
            Touche(rangee);
            brutesRangees.emplace_back(rangee, l);
            rangeeVue[static_cast<std::size_t>(rangee)] = true;
        } else {
            gardees_.emplace_back(l);
        }
    });
    gardeFragment(courant.brutes);

    // Every dated stored row is shown, gaps closed; a stored row without a date goes aside.
    int n = 0;
    for (int r = 0; r < NbRangees; ++r) {
        if (!rangeeVue[static_cast<std::size_t>(r)])
            continue;
        if (cellules_[r][ColDate].empty()) {
            auto& sansDate = rangeesSansDate_.emplace_back();
            for (const auto& [k, l] : brutesRangees)
                if (k == r)
                    sansDate.emplace_back(l);
            Vide(cellules_[r]);
        } else if (r != n) {
            cellules_[n] = std::move(cellules_[r]);
            Vide(cellules_[r]);
            ++n;
        } else {
            ++n;
        }
    }

    CompteLignes();
    std::size_t i = 0;
    for (; i < attente.size() && nbLignes_ < NbRangees; ++i) {
        auto& r = cellules_[nbLignes_];
        for (int c = 0; c < 3; ++c)
            r[c] = attente[i].textes[c];
        r[ColDepenses] = MontantAttente(attente[i].textes[3]);
        r[ColRecettes] = MontantAttente(attente[i].textes[4]);
        ++nbLignes_;
    }
    for (; i < attente.size(); ++i)
        garde(attente[i].brutes);
    // The rows moved up were emptied behind them: nothing stands below the last one shown.
    hautes_ = nbLignes_;
    // Postings show at their day among the rows at once, as a validation would sort them; the
    // month is not changed by it, so that the files stay as they are until the user changes it.
    if (i > 0)
        Tri();

    moisModifie_ = false;
    enModif_ = false;
    ++lectures_;
}

bool Mois::EcritMois(Ecritures& store) const
{
    if (!moisModifie_)
        return false;
    const std::string cle = Cle();
    // Rows set aside take the numbers after the entries, clear of any number a kept line holds,
    // so that no later read merges them into a shown row.
    std::vector<bool> pris(1000, false);
    pris[999] = true;
    for (const auto& l : gardees_)
        if (l.size() >= 13 && Chiffres(std::string_view(l).substr(9, 4)))
            pris[static_cast<std::size_t>((l[9] - '0') * 100 + (l[10] - '0') * 10 + (l[11] - '0'))] = true;

    store.RetireMois(cle);
    // One buffer for every line: the store copies what it is handed.
    std::string ligne;
    for (int r = 0; r < nbLignes_; ++r) {
        ligne = cle;
        ligne += NumeroRangee(r);
        const std::size_t prefixe = ligne.size();
        for (int c = 0; c < NbColonnes; ++c) {
            ligne.resize(prefixe);
            ligne += static_cast<char>('0' + c);
            ligne += cellules_[r][c];
            store.Ajoute(ligne);
        }
    }
    std::size_t suivante = static_cast<std::size_t>(nbLignes_);
    for (const auto& rangee : rangeesSansDate_) {
        while (suivante < pris.size() && pris[suivante])
            ++suivante;
        const std::string numero = NumeroRangee(static_cast<int>(suivante++));
        for (std::string l : rangee) {
            l.replace(9, 3, numero);
            store.Ajoute(l);
        }
    }
    for (const auto& l : gardees_)
        store.Ajoute(l);
    // Last: no column 4 follows them, so they stay fragments at the next read.
    for (const auto& l : fragments_)
        store.Ajoute(l);
    return true;
}

void Mois::CompteLignes()
{
    nbLignes_ = 0;
    while (nbLignes_ < NbRangees && !cellules_[nbLignes_][ColDate].empty())
        ++nbLignes_;
}

std::string MontantSaisi(const std::string& texte)
{
    if (texte.empty())
        return {};
    std::string t = texte;
    if (const auto point = t.find('.'); point != std::string::npos)
        t[point] = ',';
    const std::string montant = FormatMontant(LitMontant(t));
    // A double keeps 15 significant digits: beyond them the amount stored would not be the one
    // typed, and nobody would be told.
    if (MontantDecimal(t) != montant)
        throw ErreurConversion(
            "Le montant " + texte +
            " a trop de chiffres pour \xEAtre enregistr\xE9 tel quel : 15 chiffres au plus.");
    return AligneDroite(montant, LargeurMontant);
}

bool Mois::Valide(const Saisie& saisie)
{
    return Valide(saisie, nullptr);
}

bool Mois::Valide(const Saisie& saisie, const std::string& pointage)
{
    return !enModif_ && Valide(saisie, &pointage);
}

bool Mois::Valide(const Saisie& saisie, const std::string* pointage)
{
    if (saisie.depense.empty() && saisie.recette.empty())
        return false;
    // An amount left as the correction offered it keeps the row's own text, read or not.
    auto montant = [this](const std::string& texte, const std::string& offert, int col) {
        return enModif_ && texte == offert ? corrigee_[col] : MontantSaisi(texte);
    };
    const std::string depense = montant(saisie.depense, offerte_.depense, ColDepenses);
    const std::string recette = montant(saisie.recette, offerte_.recette, ColRecettes);
    if (!enModif_ && nbLignes_ >= NbRangees)
        throw std::runtime_error("Le mois est complet : il ne peut pas recevoir plus de " +
                                 std::to_string(NbRangees) +
                                 " \xE9"
                                 "critures.");
    const int cible = enModif_ ? ligneModif_ : nbLignes_;
    auto& r = cellules_[cible];
    Touche(cible);
    r[ColDate] = saisie.date;
    r[ColPoste] = saisie.poste;
    r[ColDescription] = saisie.description;
    r[ColDepenses] = depense;
    r[ColRecettes] = recette;
    if (pointage)
        r[ColPointage] = *pointage;
    if (!enModif_)
        ++nbLignes_;
    Tri();
    moisModifie_ = true;
    ++changements_;
    enModif_ = false;
    return true;
}

std::optional<Saisie> Mois::Corrige(int rangee)
{
    if (rangee < 0 || rangee >= nbLignes_)
        return std::nullopt;
    enModif_ = true;
    ligneModif_ = rangee;
    const auto& r = cellules_[rangee];
    corrigee_ = r;
    offerte_ = Saisie{r[ColDate], r[ColPoste], r[ColDescription], std::string(Rogne(r[ColDepenses])),
                      std::string(Rogne(r[ColRecettes]))};
    return offerte_;
}

void Mois::ReprendCorrection(int rangee, const std::array<std::string, NbColonnes>& avant)
{
    if (rangee >= 0 && rangee < nbLignes_ && cellules_[rangee] == avant) {
        enModif_ = true;
        ligneModif_ = rangee;
        return;
    }
    for (int r = 0; r < nbLignes_; ++r)
        if (cellules_[r] == avant) {
            enModif_ = true;
            ligneModif_ = r;
            return;
        }
}

bool Mois::Supprime(int rangee)
{
    bool finCorrection = false;
    if (rangee >= 0 && rangee < nbLignes_) {
        for (int r = rangee; r < nbLignes_; ++r)
            cellules_[r] = r + 1 < NbRangees ? cellules_[r + 1] : Rangee{};
        --nbLignes_;
        if (enModif_) {
            if (rangee == ligneModif_) {
                enModif_ = false;
                finCorrection = true;
            } else if (rangee < ligneModif_) {
                --ligneModif_;
            }
        }
    }
    moisModifie_ = true;
    ++changements_;
    return finCorrection;
}

void Mois::Tri()
{
    // By the day, the first two characters compared as bytes, shorter first. The order within a
    // day is the exchange sort's own, which the months already saved keep: it runs on the days
    // as numbers over row numbers, then each row moves once. A month in order is left as it is.
    // Never above NbRangees; said so that the optimiser sees the arrays' bound too.
    const auto n = std::min(static_cast<std::size_t>(nbLignes_), std::size_t{NbRangees});
    std::array<std::uint32_t, NbRangees> jour{};
    bool enOrdre = true;
    for (std::size_t r = 0; r < n; ++r) {
        const std::string& d = cellules_[r][ColDate];
        const auto octet = [&d](std::size_t k) {
            return k < d.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(d[k])) + 1 : 0;
        };
        jour[r] = octet(0) * 257 + octet(1);
        enOrdre = enOrdre && (r == 0 || jour[r - 1] <= jour[r]);
    }
    if (enOrdre)
        return;
    std::array<std::uint8_t, NbRangees> ordre{};
    for (std::size_t r = 0; r < n; ++r)
        ordre[r] = static_cast<std::uint8_t>(r);
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (jour[i] > jour[j]) {
                std::swap(jour[i], jour[j]);
                std::swap(ordre[i], ordre[j]);
            }
    std::vector<Rangee> triees(n);
    for (std::size_t r = 0; r < n; ++r)
        triees[r] = std::move(cellules_[ordre[r]]);
    for (std::size_t r = 0; r < n; ++r)
        cellules_[r] = std::move(triees[r]);
}

std::pair<std::string, std::string> Mois::Total(std::string* illisible) const
{
    double sommes[2] = {0, 0};
    bool marques[2] = {false, false};
    for (int rangee = 0; rangee < hautes_; ++rangee) {
        const auto& r = cellules_[rangee];
        for (int k = 0; k < 2; ++k) {
            if (r[ColDepenses + k].empty())
                continue; // most of the grid: no trimming to do
            const auto texte = Rogne(r[ColDepenses + k]);
            if (texte.empty())
                continue;
            try {
                sommes[k] += LitMontant(texte);
            } catch (const ErreurConversion& e) {
                if (illisible && !marques[0] && !marques[1])
                    *illisible = e.what();
                marques[k] = true;
            }
        }
    }
    auto texte = [&](int k) {
        return AligneDroite(FormatMontant(sommes[k]), LargeurMontant) + (marques[k] ? " ?" : "");
    };
    return {texte(0), texte(1)};
}

void Mois::Marque(int col, int rangee)
{
    if (!pointage_ || col != ColPointage || rangee < 0 || rangee >= NbRangees)
        return;
    auto& cellule = cellules_[rangee][ColPointage];
    Touche(rangee);
    cellule = cellule == std::string(1, MarquePointage) ? std::string() : std::string(1, MarquePointage);
    moisModifie_ = true;
    ++changements_;
}
