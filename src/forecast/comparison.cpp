#include "forecast/comparison.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "common/text.h"
#include "forecast/forecast_list.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::size_t LargeurPrevu = 22;
constexpr std::size_t LargeurRealise = 20;

__extension__ typedef __int128 Entier128;

// Spending and income in cents, each entry counted as the ledger shows it, so that a sum that
// ends in exactly half a unit rounds as a single entry of that amount would. An amount too
// large for cents (only a damaged file holds one) is added apart, as it reads.
struct Sommes
{
    Entier128 centimes = 0;
    double horsCentimes = 0;

    void Ajoute(double montant, int signe)
    {
        constexpr double Limite = 1e15;
        if (!(std::fabs(montant) < Limite)) {
            horsCentimes += signe * montant;
            return;
        }
        // The ledger's two-decimal form, read back digit by digit.
        long long c = 0;
        for (char ch : FormatMontant(montant))
            if (ch >= '0' && ch <= '9')
                c = c * 10 + (ch - '0');
        centimes += montant < 0 ? -signe * c : signe * c;
    }
    double Net() const { return static_cast<double>(centimes) / 100 + horsCentimes; }
};

// A row whose category cell is line i: its spending two lines further and its income three
// lines further, each only in its own row and column. A spending that does not read ends the
// row; an income that does not read is left out.
void AjouteRangee(const Ecritures& store, std::size_t i, Sommes& sommes)
{
    double valeur;
    const std::string_view depense = CelluleVoisine(store, i, 2, '3');
    if (!depense.empty()) {
        if (!EssaieLitMontant(depense, valeur))
            return;
        sommes.Ajoute(valeur, 1);
    }
    const std::string_view recette = CelluleVoisine(store, i, 3, '4');
    if (!recette.empty() && EssaieLitMontant(recette, valeur))
        sommes.Ajoute(valeur, -1);
}

using ParPoste = std::unordered_map<std::string, Sommes, HachageAZ, EgalAZ>;

// A category cell of the period: characters 4 to 9 are the year and month, character 13 the
// column "1", the cell from character 14. Store years have four digits, so a period of
// another length finds nothing.
void Parcourt(const Ecritures& store, std::string_view periode, ParPoste& postes)
{
    if (periode.size() != 6)
        return;
    const std::size_t n = store.Taille();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view l = store.Ligne(i);
        if (l.size() < 13 || l[12] != '1' || l.compare(3, 6, periode) != 0)
            continue;
        const auto it = postes.find(l.substr(13));
        if (it != postes.end())
            AjouteRangee(store, i, it->second);
    }
}

// The first forecast line of the period for each category, by upper-cased category.
std::unordered_map<std::string, std::string_view, HachageAZ, EgalAZ>
PremieresPrevisions(const std::vector<std::string>& previsions, std::string_view periode)
{
    std::unordered_map<std::string, std::string_view, HachageAZ, EgalAZ> r;
    for (const auto& l : previsions) {
        const std::string_view cle = ClePartie(l);
        if (cle.size() < periode.size() || !EgalAZ{}(cle.substr(0, periode.size()), periode))
            continue;
        r.try_emplace(MajAZ(cle.substr(periode.size())), MontantPartie(l));
    }
    return r;
}

// The planned amount: a 32-bit whole number.
long long LitPrevu(std::string_view texte)
{
    const long long p = LitEntier(texte);
    if (p < INT32_MIN || p > INT32_MAX)
        throw ErreurConversion::Entier(std::string(texte));
    return p;
}

} // namespace

std::string TexteRealise(double net)
{
    if (!std::isfinite(net))
        return {};
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    const double a = std::fabs(std::nearbyint(net));
    if (a == 0)
        return {};
    char tampon[400];
    const auto res = std::to_chars(tampon, tampon + sizeof tampon, a, std::chars_format::fixed, 0);
    return AligneDroite(std::string_view(tampon, static_cast<std::size_t>(res.ptr - tampon)), LargeurRealise);
}

Etat CalculeEtat(const Ecritures& store, const std::vector<std::string>& postes,
                 const std::vector<std::string>& previsions, int annee, int mois)
{
    char tampon[24];
    std::snprintf(tampon, sizeof tampon, "%d%02d", annee, mois);
    const std::string periode = tampon;

    ParPoste sommes;
    for (const auto& p : postes)
        sommes.try_emplace(MajAZ(p));
    Parcourt(store, periode, sommes);
    const auto prevus = PremieresPrevisions(previsions, periode);

    Etat etat;
    etat.lignes.reserve(postes.size());
    for (const auto& p : postes) {
        std::string_view prevu;
        long long valeur = 0;
        if (const auto it = prevus.find(std::string_view(p)); it != prevus.end()) {
            prevu = it->second;
            try {
                valeur = LitPrevu(prevu);
            } catch (const ErreurConversion& e) {
                etat.erreur = e.what();
                return etat;
            }
        }
        const Sommes& s = sommes.find(std::string_view(p))->second;
        LigneEtat ligne;
        ligne.poste = p;
        if (valeur != 0)
            ligne.prevu = AligneDroite(prevu, LargeurPrevu);
        ligne.realise = TexteRealise(s.Net());
        ligne.net = s.Net();
        etat.lignes.push_back(std::move(ligne));
    }
    return etat;
}

TotauxEtat Totalise(const Etat& etat)
{
    TotauxEtat t;
    for (const auto& l : etat.lignes) {
        const long long prevu = l.prevu.find_first_not_of(' ') == std::string::npos ? 0 : LitEntier(l.prevu);
        const long long realise =
            std::isfinite(l.net) ? static_cast<long long>(std::fabs(std::nearbyint(l.net))) : 0;
        if (l.net < 0) {
            t.prevuRecettes += prevu;
            t.realiseRecettes += realise;
        } else {
            t.prevuDepenses += prevu;
            t.realiseDepenses += realise;
        }
    }
    return t;
}

std::vector<std::vector<std::string>> RangeesTotaux(const Etat& etat)
{
    const TotauxEtat t = Totalise(etat);
    auto texte = [](long long v, std::size_t largeur) { return AligneDroite(std::to_string(v), largeur); };
    return {{"Total des d\xE9penses", texte(t.prevuDepenses, LargeurPrevu),
             texte(t.realiseDepenses, LargeurRealise)},
            {"Total des recettes", texte(t.prevuRecettes, LargeurPrevu),
             texte(t.realiseRecettes, LargeurRealise)}};
}

long long LigneEtatAnnuel::PrevuAnnee() const
{
    long long s = 0;
    for (const long long p : prevus)
        s += p;
    return s;
}

namespace {

long long Arrondi(double net)
{
    return std::isfinite(net) ? static_cast<long long>(std::fabs(std::nearbyint(net))) : 0;
}

double NetAnnee(const LigneEtatAnnuel& l)
{
    // Summed in cents, as each month was.
    Sommes s;
    for (const double n : l.nets)
        s.Ajoute(n, 1);
    return s.Net();
}

} // namespace

long long LigneEtatAnnuel::RealiseAnnee() const
{
    return Arrondi(NetAnnee(*this));
}

bool LigneEtatAnnuel::Recette() const
{
    return NetAnnee(*this) < 0;
}

EtatAnnuel CalculeEtatAnnuel(const Ecritures& store, const std::vector<std::string>& postes,
                             const std::vector<std::string>& previsions, int annee)
{
    EtatAnnuel etat;
    etat.annee = annee;
    char tampon[24];
    std::snprintf(tampon, sizeof tampon, "%d", annee);
    const std::string an = tampon;

    std::unordered_map<std::string, std::size_t, HachageAZ, EgalAZ> index;
    for (const auto& p : postes)
        index.try_emplace(MajAZ(p), index.size());
    std::vector<std::array<Sommes, 12>> sommes(index.size());
    if (an.size() == 4) {
        const std::size_t n = store.Taille();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view l = store.Ligne(i);
            if (l.size() < 13 || l[12] != '1' || l.compare(3, 4, an) != 0 || l[7] < '0' || l[7] > '1' ||
                l[8] < '0' || l[8] > '9')
                continue;
            const int m = (l[7] - '0') * 10 + (l[8] - '0');
            if (m < 1 || m > 12)
                continue;
            const auto it = index.find(l.substr(13));
            if (it != index.end())
                AjouteRangee(store, i, sommes[it->second][static_cast<std::size_t>(m - 1)]);
        }
    }

    std::array<std::unordered_map<std::string, std::string_view, HachageAZ, EgalAZ>, 12> prevus;
    for (int m = 1; m <= 12; ++m) {
        std::snprintf(tampon, sizeof tampon, "%d%02d", annee, m);
        prevus[static_cast<std::size_t>(m - 1)] = PremieresPrevisions(previsions, tampon);
    }
    etat.lignes.reserve(postes.size());
    for (const auto& p : postes) {
        LigneEtatAnnuel ligne;
        ligne.poste = p;
        for (std::size_t m = 0; m < 12; ++m) {
            if (const auto it = prevus[m].find(std::string_view(p)); it != prevus[m].end()) {
                try {
                    ligne.prevus[m] = LitPrevu(it->second);
                } catch (const ErreurConversion& e) {
                    etat.erreur = e.what();
                    return etat;
                }
            }
            ligne.nets[m] = sommes[index.find(std::string_view(p))->second][m].Net();
        }
        etat.lignes.push_back(std::move(ligne));
    }
    return etat;
}

TableauExport TableauEtatAnnuel(const EtatAnnuel& etat)
{
    TableauExport t;
    t.entetes = {"Poste", ""};
    for (int m = 1; m <= 12; ++m)
        t.entetes.push_back(AbregeMois(m));
    t.entetes.push_back("Ann\xE9"
                        "e");
    t.entetes.push_back("\xC9"
                        "cart");
    auto entier = [](long long v) { return v == 0 ? std::string() : std::to_string(v); };
    std::array<long long, 14> depensesPrevues{}, depensesRealisees{}, recettesPrevues{}, recettesRecues{};
    for (const auto& l : etat.lignes) {
        std::vector<std::string> prevu{l.poste, "Pr\xE9vu"}, realise{"", "R\xE9"
                                                                         "alis\xE9"};
        const bool recette = l.Recette();
        auto& totalPrevu = recette ? recettesPrevues : depensesPrevues;
        auto& totalRealise = recette ? recettesRecues : depensesRealisees;
        for (std::size_t m = 0; m < 12; ++m) {
            prevu.push_back(entier(l.prevus[m]));
            realise.push_back(entier(Arrondi(l.nets[m])));
            totalPrevu[m] += l.prevus[m];
            totalRealise[m] += Arrondi(l.nets[m]);
        }
        prevu.push_back(entier(l.PrevuAnnee()));
        realise.push_back(entier(l.RealiseAnnee()));
        totalPrevu[12] += l.PrevuAnnee();
        totalRealise[12] += l.RealiseAnnee();
        prevu.emplace_back();
        const long long ecart = l.RealiseAnnee() - l.PrevuAnnee();
        realise.push_back(ecart == 0 ? std::string() : std::to_string(ecart));
        t.rangees.push_back(std::move(prevu));
        t.rangees.push_back(std::move(realise));
    }
    auto total = [&](const char* poste, const char* quoi, const std::array<long long, 14>& v,
                     const std::array<long long, 14>* prevu) {
        std::vector<std::string> r{poste, quoi};
        for (std::size_t m = 0; m < 13; ++m)
            r.push_back(std::to_string(v[m]));
        r.push_back(prevu ? std::to_string(v[12] - (*prevu)[12]) : std::string());
        t.totaux.push_back(std::move(r));
    };
    total("Total des d\xE9penses", "Pr\xE9vu", depensesPrevues, nullptr);
    total("",
          "R\xE9"
          "alis\xE9",
          depensesRealisees, &depensesPrevues);
    total("Total des recettes", "Pr\xE9vu", recettesPrevues, nullptr);
    total("",
          "R\xE9"
          "alis\xE9",
          recettesRecues, &recettesPrevues);
    t.chiffres.assign(t.entetes.size(), true);
    t.chiffres[0] = t.chiffres[1] = false;
    return t;
}

std::optional<DetailRapport> DetailEtatAnnuel(const EtatAnnuel& etat, std::size_t rangee, std::size_t colonne)
{
    // Two rows per category, then the planned and actual totals of spending and of income.
    const std::size_t paires = etat.lignes.size() * 2;
    if (rangee >= paires + 4 || colonne > 15 || etat.annee < 1000 || etat.annee > 9999)
        return std::nullopt;
    DetailRapport detail{{},
                         rangee < paires ? etat.lignes[rangee / 2].poste : std::string(TousLesPostes),
                         Periode(etat.annee, 1),
                         12,
                         true};
    if (colonne >= 2 && colonne <= 13) {
        detail.debut = Periode(etat.annee, static_cast<int>(colonne) - 1);
        detail.nombreMois = 1;
    }
    return detail;
}
