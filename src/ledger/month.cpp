#include "ledger/month.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/text.h"

#include <stdexcept>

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
    for (auto& r : cellules_)
        r.fill(std::string());
    attenteCachee_.clear();

    // Pending postings: five texts each, and the raw lines to keep those that find no row.
    std::vector<std::array<std::string, 5>> attente;
    std::vector<std::vector<std::string_view>> brutes;
    std::array<std::string, 5> courante;
    std::vector<std::string_view> brutesCourantes;

    store.PourMois(cle, [&](std::string_view l) {
        if (l.size() < 13 || !Chiffres(l.substr(9, 4)))
            return; // unreadable positions: never shown, gone at the next write-back
        const int rangee = (l[9] - '0') * 100 + (l[10] - '0') * 10 + (l[11] - '0');
        const int col = l[12] - '0';
        const std::string_view texte = l.substr(13);
        if (rangee == 999) {
            if (col > 4)
                return;
            courante[static_cast<std::size_t>(col)] = texte;
            brutesCourantes.push_back(l);
            if (col == 4) {
                attente.push_back(courante);
                brutes.push_back(std::move(brutesCourantes));
                courante = {};
                brutesCourantes.clear();
            }
        } else if (rangee < NbRangees && col < NbColonnes) {
            cellules_[rangee][col] = texte;
        }
    });

    CompteLignes();
    std::size_t i = 0;
    for (; i < attente.size() && nbLignes_ < NbRangees; ++i) {
        auto& r = cellules_[nbLignes_];
        for (int c = 0; c < 3; ++c)
            r[c] = attente[i][c];
        r[ColDepenses] = MontantAttente(attente[i][3]);
        r[ColRecettes] = MontantAttente(attente[i][4]);
        ++nbLignes_;
    }
    for (; i < brutes.size(); ++i)
        for (auto b : brutes[i])
            attenteCachee_.emplace_back(b);
    for (auto b : brutesCourantes)
        attenteCachee_.emplace_back(b);

    moisModifie_ = false;
    enModif_ = false;
}

bool Mois::EcritMois(Ecritures& store) const
{
    if (!moisModifie_)
        return false;
    const std::string cle = Cle();
    store.RetireMois(cle);
    for (int r = 0; r < nbLignes_; ++r) {
        const std::string prefixe = cle + NumeroRangee(r);
        for (int c = 0; c < NbColonnes; ++c)
            store.Ajoute(prefixe + static_cast<char>('0' + c) + cellules_[r][c]);
    }
    for (const auto& l : attenteCachee_)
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
    return AligneDroite(FormatMontant(LitMontant(t)), LargeurMontant);
}

bool Mois::Valide(const Saisie& saisie)
{
    if (saisie.depense.empty() && saisie.recette.empty())
        return false;
    const std::string depense = MontantSaisi(saisie.depense);
    const std::string recette = MontantSaisi(saisie.recette);
    if (!enModif_ && nbLignes_ >= NbRangees)
        throw std::runtime_error("Le mois est complet : il ne peut pas recevoir plus de " +
                                 std::to_string(NbRangees) +
                                 " \xE9"
                                 "critures.");
    const int cible = enModif_ ? ligneModif_ : nbLignes_;
    auto& r = cellules_[cible];
    r[ColDate] = saisie.date;
    r[ColPoste] = saisie.poste;
    r[ColDescription] = saisie.description;
    r[ColDepenses] = depense;
    r[ColRecettes] = recette;
    if (!enModif_)
        ++nbLignes_;
    Tri();
    moisModifie_ = true;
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
    return Saisie{r[ColDate], r[ColPoste], r[ColDescription], std::string(Rogne(r[ColDepenses])),
                  std::string(Rogne(r[ColRecettes]))};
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
    return finCorrection;
}

void Mois::Tri()
{
    auto jour = [this](int r) { return std::string_view(cellules_[r][ColDate]).substr(0, 2); };
    for (int i = 0; i + 1 < nbLignes_; ++i)
        for (int j = i + 1; j < nbLignes_; ++j)
            if (jour(i) > jour(j))
                std::swap(cellules_[i], cellules_[j]);
}

std::pair<std::string, std::string> Mois::Total() const
{
    double depenses = 0, recettes = 0;
    for (const auto& r : cellules_) {
        if (const auto d = Rogne(r[ColDepenses]); !d.empty())
            depenses += LitMontant(d);
        if (const auto c = Rogne(r[ColRecettes]); !c.empty())
            recettes += LitMontant(c);
    }
    return {AligneDroite(FormatMontant(depenses), LargeurMontant),
            AligneDroite(FormatMontant(recettes), LargeurMontant)};
}

void Mois::Marque(int col, int rangee)
{
    if (!pointage_ || col != ColPointage || rangee < 0 || rangee >= NbRangees)
        return;
    auto& cellule = cellules_[rangee][ColPointage];
    cellule = cellule == std::string(1, MarquePointage) ? std::string() : std::string(1, MarquePointage);
    moisModifie_ = true;
}
