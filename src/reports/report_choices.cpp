#include "reports/report_choices.h"

#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"

namespace {

constexpr std::string_view Entete = "VARNEL RAPPORTS 1";

constexpr std::string_view NomsPortee[] = {"CE COMPTE", "TOUS", "CHOISIS"};

std::vector<std::string_view> Champs(std::string_view ligne)
{
    std::vector<std::string_view> r;
    for (;;) {
        const auto tab = ligne.find('\t');
        r.push_back(ligne.substr(0, tab));
        if (tab == std::string_view::npos)
            return r;
        ligne.remove_prefix(tab + 1);
    }
}

// A whole number of at most four digits within [bas, haut].
bool LitNombre(std::string_view t, int bas, int haut, int& n)
{
    if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    n = 0;
    for (const char c : t)
        n = n * 10 + (c - '0');
    return n >= bas && n <= haut;
}

bool LitLigne(const std::vector<std::string_view>& c, ChoixRapport& choix)
{
    if (c.size() < 3 || c[0].empty())
        return false;
    for (std::size_t k = 2; k < c.size(); ++k)
        if (c[k].empty() || c[k].size() > 255)
            return false;
    if (c[1] == "COMPTES") {
        for (std::size_t p = 0; p < std::size(NomsPortee); ++p)
            if (c[2] == NomsPortee[p])
                choix.portee = static_cast<ChoixRapport::Portee>(p);
        if (!choix.portee || (choix.portee != ChoixRapport::Portee::Choisis && c.size() > 3))
            return false;
        choix.comptes.assign(c.begin() + 3, c.end());
        return true;
    }
    if (c[1] == "PERIODE")
        return (c.size() == 4 || c.size() == 5) && LitNombre(c[2], 1000, 9999, choix.annee) &&
               LitNombre(c[3], 1, 12, choix.mois) &&
               (c.size() == 4 || LitNombre(c[4], 1, 600, choix.nombreMois));
    if (c[1] == "GRAPHIQUE") {
        choix.graphique.assign(c.begin() + 2, c.end());
        return true;
    }
    return false;
}

std::string Deux(int n)
{
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

} // namespace

void ChoixRapports::Charge(const std::string& base)
{
    choix_.clear();
    const std::string nom = NomFichier(base, Extension());
    fichier_.Charge(nom, [&](const std::vector<std::string>& lignes) { Lit(lignes, nom); });
}

void ChoixRapports::Lit(const std::vector<std::string>& lignes, const std::string& nom)
{
    std::map<std::string, ChoixRapport, std::less<>> lus;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (i == 0 && lignes[i] == Entete)
            continue;
        if (i > 0 && lignes[i].empty())
            continue;
        const auto champs = Champs(lignes[i]);
        if (i == 0 || champs.empty() || !LitLigne(champs, lus[std::string(champs[0])]))
            throw ErreurFichier("Le fichier " + nom + " est ab\xEEm\xE9 (ligne " + std::to_string(i + 1) +
                                    ") : il n'est pas lu, et il ne sera pas enregistr\xE9. Les rapports "
                                    "s'ouvrent sur leurs choix ordinaires.",
                                nom);
    }
    choix_ = std::move(lus);
}

const ChoixRapport& ChoixRapports::De(std::string_view rapport) const
{
    static const ChoixRapport Aucun;
    const auto c = choix_.find(rapport);
    return c == choix_.end() ? Aucun : c->second;
}

void ChoixRapports::Note(const std::string& rapport, const ChoixRapport& choix)
{
    // What a line cannot hold is not kept: the file always reads back.
    ChoixRapport c = choix;
    if (rapport.empty() || rapport.find_first_of("\t\r\n") != std::string::npos)
        return;
    auto propre = [](const std::string& t) {
        return !t.empty() && t.size() <= 255 && t.find_first_of("\t\r\n") == std::string::npos;
    };
    std::erase_if(c.comptes, [&](const std::string& t) { return !propre(t); });
    std::erase_if(c.graphique, [&](const std::string& t) { return !propre(t); });
    if (c.portee != ChoixRapport::Portee::Choisis)
        c.comptes.clear();
    if (c.annee < 1000 || c.annee > 9999 || c.mois < 1 || c.mois > 12)
        c.annee = c.mois = 0;
    if (c.annee == 0 || c.nombreMois < 1 || c.nombreMois > 600)
        c.nombreMois = 0;
    choix_[rapport] = std::move(c);
}

std::vector<std::string> ChoixRapports::Lignes() const
{
    std::vector<std::string> r;
    if (choix_.empty() && !fichier_.Existe())
        return r;
    r.emplace_back(Entete);
    for (const auto& [nom, c] : choix_) {
        if (c.portee) {
            std::string l =
                nom + "\tCOMPTES\t" + std::string(NomsPortee[static_cast<std::size_t>(*c.portee)]);
            for (const auto& compte : c.comptes)
                l += '\t' + compte;
            r.push_back(std::move(l));
        }
        if (c.annee != 0)
            r.push_back(nom + "\tPERIODE\t" + std::to_string(c.annee) + '\t' + Deux(c.mois) +
                        (c.nombreMois != 0 ? '\t' + std::to_string(c.nombreMois) : std::string()));
        if (!c.graphique.empty()) {
            std::string l = nom + "\tGRAPHIQUE";
            for (const auto& g : c.graphique)
                l += '\t' + g;
            r.push_back(std::move(l));
        }
    }
    return r;
}

void ChoixRapports::Sauve(const std::string& base)
{
    fichier_.Sauve(NomFichier(base, Extension()), Lignes());
}

void ChoixRapports::Enregistre()
{
    fichier_.Enregistre();
}
