#include "import/memory.h"

#include "common/list_file.h"
#include "common/text.h"

#include <charconv>

namespace {

constexpr std::string_view Entete = "VARNEL IMPORT 1";

std::vector<std::string> Champs(const std::string& ligne)
{
    std::vector<std::string> champs;
    std::size_t debut = 0;
    while (true) {
        const auto fin = ligne.find('\t', debut);
        champs.push_back(ligne.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
        if (fin == std::string::npos)
            return champs;
        debut = fin + 1;
    }
}

bool Colonne(const std::string& t, int& c)
{
    const auto r = std::from_chars(t.data(), t.data() + t.size(), c);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && c >= -1 && c < 1000;
}

// Texts kept here never hold a TAB or a line end: the readers turn them into spaces.
std::string Propre(const std::string& t)
{
    std::string r = t;
    for (char& c : r)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return r;
}

} // namespace

std::string FichierImport(const std::string& base)
{
    return NomFichier(base, ".imp");
}

void MemoireImport::Lit(const std::vector<std::string>& lignes)
{
    ids_.clear();
    comptes_.clear();
    colonnes_.clear();
    postes_.clear();
    regles_.clear();
    inconnues_.clear();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const std::string& l = lignes[i];
        if (i == 0 && l == Entete)
            continue;
        const auto c = Champs(l);
        ColonnesCsv col;
        if (c[0] == "ID" && c.size() == 3)
            ids_.emplace(c[1], c[2]);
        else if (c[0] == "COMPTE" && c.size() == 3)
            comptes_[c[1]] = c[2];
        else if (c[0] == "POSTE" && c.size() == 3)
            postes_[c[1]] = c[2];
        else if (c[0] == "REGLE" && c.size() == 3 && !c[1].empty() && !c[2].empty())
            regles_.push_back({c[1], c[2]});
        else if (c[0] == "COLONNES" && c.size() == 7 && Colonne(c[2], col.date) &&
                 Colonne(c[3], col.libelle) && Colonne(c[4], col.montant) && Colonne(c[5], col.debit) &&
                 Colonne(c[6], col.credit))
            colonnes_[c[1]] = col;
        else if (!l.empty())
            inconnues_.push_back(l);
    }
}

std::vector<std::string> MemoireImport::Lignes() const
{
    std::vector<std::string> r{std::string(Entete)};
    for (const auto& [banque, compte] : comptes_)
        r.push_back("COMPTE\t" + banque + "\t" + compte);
    for (const auto& [entete, c] : colonnes_)
        r.push_back("COLONNES\t" + entete + "\t" + std::to_string(c.date) + "\t" + std::to_string(c.libelle) +
                    "\t" + std::to_string(c.montant) + "\t" + std::to_string(c.debit) + "\t" +
                    std::to_string(c.credit));
    for (const auto& [libelle, poste] : postes_)
        r.push_back("POSTE\t" + libelle + "\t" + poste);
    // In the order they are tried.
    for (const auto& regle : regles_)
        r.push_back("REGLE\t" + regle.contient + "\t" + regle.poste);
    for (const auto& [banque, id] : ids_)
        r.push_back("ID\t" + banque + "\t" + id);
    r.insert(r.end(), inconnues_.begin(), inconnues_.end());
    return r;
}

void MemoireImport::Charge(const std::string& base)
{
    modifie_ = ecritures_ = false;
    const std::string nom = FichierImport(base);
    Lit(FichierExiste(nom) ? ChargeListe(nom) : std::vector<std::string>{});
}

void MemoireImport::Sauve(const std::string& base)
{
    if (!modifie_)
        return;
    SauveListe(FichierImport(base), Lignes());
}

bool MemoireImport::DejaImporte(const std::string& compteBanque, const std::string& id) const
{
    return ids_.contains({Propre(compteBanque), Propre(id)});
}

void MemoireImport::NoteImporte(const std::string& compteBanque, const std::string& id)
{
    if (ids_.emplace(Propre(compteBanque), Propre(id)).second)
        modifie_ = true;
}

std::string MemoireImport::Compte(const std::string& compteBanque) const
{
    const auto t = comptes_.find(Propre(compteBanque));
    return t == comptes_.end() ? std::string() : t->second;
}

void MemoireImport::NoteCompte(const std::string& compteBanque, const std::string& compte)
{
    auto& c = comptes_[Propre(compteBanque)];
    if (c != Propre(compte)) {
        c = Propre(compte);
        modifie_ = true;
    }
}

const ColonnesCsv* MemoireImport::Colonnes(const std::string& entete) const
{
    const auto t = colonnes_.find(Propre(entete));
    return t == colonnes_.end() ? nullptr : &t->second;
}

void MemoireImport::NoteColonnes(const std::string& entete, const ColonnesCsv& colonnes)
{
    auto [t, nouveau] = colonnes_.try_emplace(Propre(entete), colonnes);
    if (nouveau || !(t->second == colonnes)) {
        t->second = colonnes;
        modifie_ = true;
    }
}

std::string MemoireImport::Poste(const std::string& normalise) const
{
    const auto t = postes_.find(normalise);
    return t == postes_.end() ? std::string() : t->second;
}

void MemoireImport::NotePoste(const std::string& normalise, const std::string& poste)
{
    if (normalise.empty())
        return;
    auto& p = postes_[Propre(normalise)];
    if (p != Propre(poste)) {
        p = Propre(poste);
        modifie_ = true;
    }
}

void MemoireImport::FixeRegles(const std::vector<RegleImport>& regles)
{
    std::vector<RegleImport> propres;
    for (const auto& r : regles)
        if (RegleImport p{Propre(r.contient), Propre(r.poste)};
            p.contient.find_first_not_of(' ') != std::string::npos && !p.poste.empty())
            propres.push_back(std::move(p));
    if (propres != regles_) {
        regles_ = std::move(propres);
        modifie_ = true;
    }
}
