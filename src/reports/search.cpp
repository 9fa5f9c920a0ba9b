#include "reports/search.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>

std::string_view ResultatsRecherche::Ligne(std::size_t i) const
{
    const std::size_t debut = i == 0 ? 0 : fins_[i - 1];
    return std::string_view(texte_).substr(debut, fins_[i] - debut);
}

namespace {

// An empty text reads as 0; false when a text does not read.
bool LitCellule(std::string_view texte, double& valeur, std::optional<std::string>& fautif)
{
    valeur = 0;
    if (texte.empty() || EssaieLitMontant(texte, valeur))
        return true;
    if (!fautif)
        fautif.emplace(texte);
    return false;
}

} // namespace

TextesRecherche CompleteTextes(TextesRecherche textes, const Date& aujourdhui)
{
    for (std::string* date : {&textes.du, &textes.au})
        if (date->starts_with(' '))
            *date = TexteDate(aujourdhui);
    if (textes.bas.empty())
        textes.bas = "0";
    if (textes.haut.empty())
        textes.haut = "9999999";
    return textes;
}

CriteresRecherche LitCriteres(const TextesRecherche& textes, std::string poste)
{
    CriteresRecherche criteres;
    criteres.du = CleDate(textes.du);
    criteres.au = CleDate(textes.au);
    criteres.bas = LitMontant(textes.bas);
    criteres.haut = LitMontant(textes.haut);
    criteres.poste = std::move(poste);
    criteres.description = TexteSansAccents(textes.description);
    return criteres;
}

ResultatsRecherche Recherche(const Ecritures& store, const CriteresRecherche& criteres)
{
    ResultatsRecherche r;
    // Room for a line per row at once: untouched pages cost nothing, and the text is never
    // copied as it grows (hundreds of thousands of results are tens of megabytes).
    const std::size_t rangeesMax = store.Taille() / 5 + 1;
    r.texte_.reserve(rangeesMax * 64);
    r.fins_.reserve(rangeesMax);
    r.positions_.reserve(rangeesMax);
    r.depenses_.reserve(rangeesMax);
    r.recettes_.reserve(rangeesMax);
    std::string plie;
    const bool tousLesPostes = criteres.poste == TousLesPostes;
    auto dansLaFourchette = [&](double v) { return v > 0 && criteres.bas <= v && v <= criteres.haut; };

    for (std::size_t i = 0; i < store.Taille(); ++i) {
        const std::string_view l = store.Ligne(i);
        if (l.size() < 13 || l[12] != '0')
            continue;
        const std::string_view date = l.substr(13, 10);
        char tampon[8];
        std::string cleCourte;
        std::string_view cle;
        if (date.size() == 10) {
            // yyyymmdd read in place, as CleDate gives it, for the common full date.
            std::memcpy(tampon, date.data() + 6, 4);
            std::memcpy(tampon + 4, date.data() + 3, 2);
            std::memcpy(tampon + 6, date.data(), 2);
            cle = std::string_view(tampon, 8);
        } else {
            cleCourte = CleDate(date);
            cle = cleCourte;
        }
        if (!(criteres.du <= cle && cle <= criteres.au))
            continue;
        const std::string_view poste = CelluleVoisine(store, i, 1, '1');
        if (!tousLesPostes && poste != criteres.poste)
            continue;
        const std::string_view depense = CelluleVoisine(store, i, 3, '3');
        const std::string_view recette = CelluleVoisine(store, i, 4, '4');
        double s, e;
        if (!LitCellule(depense, s, r.fautif_) || !LitCellule(recette, e, r.fautif_))
            continue;
        if (!dansLaFourchette(s) && !dansLaFourchette(e))
            continue;
        if (!criteres.description.empty()) {
            plie = TexteSansAccents(CelluleVoisine(store, i, 2, '2'));
            if (plie.find(criteres.description) == std::string::npos)
                continue;
        }

        const std::size_t colonne = std::min<std::size_t>(poste.size() + 21, 25);
        std::string& t = r.texte_;
        t += date;
        t += ' ';
        t += poste.substr(0, colonne);
        t.append(colonne - std::min(colonne, poste.size()), ' ');
        if (depense.empty())
            t.append(15, ' ');
        else
            t += depense;
        t += recette;
        r.fins_.push_back(r.texte_.size());
        r.positions_.push_back(i);
        r.depenses_.push_back(s);
        r.recettes_.push_back(e);
        r.totalDepenses_ += s;
        r.totalRecettes_ += e;
    }
    return r;
}

std::string TexteSansAccents(std::string_view texte)
{
    // Windows-1252 from 0xC0: each letter's base letter, lower case.
    static constexpr char Base[] = "aaaaaaaceeeeiiii"
                                   "dnooooo\xD7ouuuuyts"
                                   "aaaaaaaceeeeiiii"
                                   "dnooooo\xF7ouuuuyty";
    std::string r(texte);
    for (char& c : r) {
        const auto o = static_cast<unsigned char>(c);
        if (o >= 'A' && o <= 'Z')
            c = static_cast<char>(o - 'A' + 'a');
        else if (o >= 0xC0)
            c = Base[o - 0xC0];
        else if (o == 0x8A || o == 0x9A)
            c = 's';
        else if (o == 0x8E || o == 0x9E)
            c = 'z';
        else if (o == 0x9F)
            c = 'y';
    }
    return r;
}

ColonnesResultat Colonnes(const Ecritures& store, std::size_t position)
{
    const std::string_view l = store.Ligne(position);
    return {l.substr(0, 3),
            l.size() > 13 ? l.substr(13, 10) : std::string_view{},
            CelluleVoisine(store, position, 1, '1'),
            CelluleVoisine(store, position, 2, '2'),
            CelluleVoisine(store, position, 3, '3'),
            CelluleVoisine(store, position, 4, '4')};
}

TableResultats::TableResultats(const Ecritures& store, const std::vector<std::string>& comptes)
    : store_(&store)
{
    for (const auto& nom : comptes)
        noms_.emplace_back(CodeCompte(nom), nom);
    // The first account of a code names it, as the ledger shows its lines.
    std::stable_sort(noms_.begin(), noms_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::string_view TableResultats::Compte(std::string_view code) const
{
    const auto it = std::lower_bound(noms_.begin(), noms_.end(), code,
                                     [](const auto& n, std::string_view c) { return n.first < c; });
    return it != noms_.end() && it->first == code ? std::string_view(it->second) : code;
}

std::string TableResultats::Cellule(const ResultatsRecherche& r, std::size_t i, int colonne) const
{
    const ColonnesResultat c = Colonnes(*store_, r.Position(i));
    switch (colonne) {
    case 0:
        return std::string(Compte(c.code));
    case 1:
        return std::string(c.date);
    case 2:
        return std::string(c.poste);
    case 3:
        return std::string(c.description);
    case 4:
        return std::string(c.depense);
    case 5:
        return std::string(c.recette);
    default:
        return {};
    }
}

std::vector<std::size_t> TableResultats::Ordre(const ResultatsRecherche& r, int colonne, bool croissant) const
{
    std::vector<std::size_t> ordre(r.Taille());
    for (std::size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    auto trie = [&](auto cle) {
        using Cle = decltype(cle(std::size_t{}));
        std::vector<Cle> cles(ordre.size());
        for (std::size_t i = 0; i < ordre.size(); ++i)
            cles[i] = cle(i);
        std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
            return croissant ? cles[a] < cles[b] : cles[b] < cles[a];
        });
    };
    switch (colonne) {
    case 0:
        trie([&](std::size_t i) { return Compte(Colonnes(*store_, r.Position(i)).code); });
        break;
    case 1:
        trie([&](std::size_t i) { return CleDate(Colonnes(*store_, r.Position(i)).date); });
        break;
    case 2:
        trie([&](std::size_t i) { return Colonnes(*store_, r.Position(i)).poste; });
        break;
    case 3:
        trie([&](std::size_t i) { return Colonnes(*store_, r.Position(i)).description; });
        break;
    case 4:
        trie([&](std::size_t i) { return r.Depense(i); });
        break;
    case 5:
        trie([&](std::size_t i) { return r.Recette(i); });
        break;
    default:
        break;
    }
    return ordre;
}

TableauExport TableResultats::Tableau(const ResultatsRecherche& r,
                                      const std::vector<std::size_t>& ordre) const
{
    TableauExport t;
    t.entetes = {"Compte", "Date", "Poste", "Description", "D\xE9penses", "Recettes"};
    t.chiffres = {false, false, false, false, true, true};
    t.rangees.reserve(ordre.size());
    for (const std::size_t i : ordre) {
        const ColonnesResultat c = Colonnes(*store_, r.Position(i));
        t.rangees.push_back({std::string(Compte(c.code)), std::string(c.date), std::string(c.poste),
                             std::string(c.description), std::string(c.depense), std::string(c.recette)});
    }
    return t;
}
