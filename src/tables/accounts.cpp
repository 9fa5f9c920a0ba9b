#include "tables/accounts.h"

#include "undo/history.h"

#include "common/amount.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"

namespace {

constexpr std::size_t LongueurLigne = 27;
constexpr std::size_t LongueurMax = 255;

} // namespace

std::string LigneCompte(std::string_view nom, std::string_view solde)
{
    std::string ligne(nom);
    const std::size_t occupe = nom.size() + solde.size();
    ligne.append(occupe < LongueurLigne ? LongueurLigne - occupe : 1, EspaceInsecable);
    ligne += solde;
    return ligne;
}

void DecoupeCompte(std::string_view ligne, std::string& nom, std::string& solde)
{
    const auto p = ligne.find(EspaceInsecable);
    if (p == std::string_view::npos) {
        nom = ligne;
        solde.clear();
        return;
    }
    nom = ligne.substr(0, p);
    const auto q = ligne.find_first_not_of(EspaceInsecable, p);
    solde = q == std::string_view::npos ? std::string_view{} : ligne.substr(q);
}

std::string CompleteSolde(std::string_view solde)
{
    std::string r(solde);
    const auto c = r.find(',');
    if (c == std::string::npos)
        r += ",00";
    else if (r.size() - c == 2)
        r += '0';
    return r;
}

std::optional<std::string> RefusSolde(std::string_view nom, std::string_view solde)
{
    double valeur;
    if (!EssaieLitMontant(solde, valeur))
        return ErreurConversion::Flottant(std::string(solde)).what();
    if (LigneCompte(nom, solde).size() > LongueurMax)
        return "L'intitul\xE9 et le solde ne tiennent pas sur 255 caract\xE8res";
    return std::nullopt;
}

std::optional<std::string> RefusCompte(std::string_view nom, std::string_view solde,
                                       const std::vector<std::string>& lignes)
{
    if (nom.empty())
        return std::nullopt;
    if (nom.find(EspaceInsecable) != std::string_view::npos)
        return "L'intitul\xE9 ne peut pas contenir d'espace ins\xE9"
               "cable";
    if (!CodeCompteTientSurTrois(nom))
        return "L'intitul\xE9 est trop long : son code de compte (" + CodeCompte(nom) +
               ") ne tient pas sur trois chiffres";
    const std::string code = CodeCompte(nom);
    std::string autre, autreSolde;
    for (const auto& ligne : lignes) {
        DecoupeCompte(ligne, autre, autreSolde);
        if (autre == nom)
            return "Le compte " + autre + " existe d\xE9j\xE0";
        if (CodeCompte(autre) == code)
            return "Cet intitul\xE9 a le m\xEAme code de compte (" + code + ") que le compte " + autre +
                   " : leurs \xE9"
                   "critures seraient confondues";
    }
    return RefusSolde(nom, solde);
}

void Comptes::Charge(const std::string& base)
{
    const std::string nom = NomFichier(base, ".cpt");
    std::vector<std::string> lignes;
    if (FichierExiste(nom))
        lignes = ChargeListe(nom);
    for (auto& l : lignes)
        if (l.size() > LongueurMax)
            l.resize(LongueurMax);
    lignes_ = std::move(lignes);
    modifie_ = false;
}

void Comptes::Sauve(const std::string& base)
{
    if (modifie_)
        SauveListe(NomFichier(base, ".cpt"), lignes_);
}

std::vector<std::string> Comptes::Noms() const
{
    std::vector<std::string> noms;
    noms.reserve(lignes_.size());
    std::string nom, solde;
    for (const auto& l : lignes_) {
        DecoupeCompte(l, nom, solde);
        noms.push_back(nom);
    }
    return noms;
}

std::string Comptes::SoldeTot() const
{
    double total = 0;
    std::string nom, solde;
    for (const auto& l : lignes_) {
        DecoupeCompte(l, nom, solde);
        total += LitMontant(solde);
    }
    return AligneDroite(FormatMontant(total), 15);
}

void Comptes::Ajoute(std::string_view nom, std::string_view solde)
{
    Pas pas(pile_, "l'ajout du compte");
    GardeTable(pas, *this);
    lignes_.push_back(LigneCompte(nom, solde));
    modifie_ = true;
    pas.Termine();
}

void Comptes::ModifieSolde(std::size_t i, std::string_view solde)
{
    if (i >= lignes_.size())
        return;
    Pas pas(pile_, "la modification du solde");
    GardeTable(pas, *this);
    std::string nom, ancien;
    DecoupeCompte(lignes_[i], nom, ancien);
    lignes_[i] = LigneCompte(nom, solde);
    modifie_ = true;
    pas.Termine();
}

std::optional<std::string> Comptes::RefusSuppression(std::size_t i, const Emploi& employe) const
{
    if (i >= lignes_.size())
        return std::nullopt;
    std::string nom, solde;
    DecoupeCompte(lignes_[i], nom, solde);
    if (employe && employe(nom))
        return "Ce compte est d\xE9j\xE0 utilis\xE9";
    return std::nullopt;
}

std::string Comptes::QuestionSuppression(std::size_t i) const
{
    return "Supprimer le compte " + (i < lignes_.size() ? lignes_[i] : std::string()) + " ?";
}

void Comptes::Supprime(std::size_t i, bool confirme, const Emploi& employe)
{
    if (i >= lignes_.size() || RefusSuppression(i, employe))
        return;
    // A deletion given up only marks the table: it is no step of its own.
    Pas pas(confirme ? pile_ : nullptr, "la suppression du compte");
    GardeTable(pas, *this);
    if (confirme)
        lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(i));
    modifie_ = true;
    pas.Termine();
}
