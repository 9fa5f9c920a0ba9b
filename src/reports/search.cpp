#include "reports/search.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/text.h"
#include "ledger/balances.h"
#include "tables/categories.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// An empty text reads as 0; false when a text does not read.
bool LitCellule(std::string_view texte, double& valeur, std::optional<std::string>& fautif)
{
    valeur = 0;
    if (texte.empty() || LitMontantLedger(texte, valeur))
        return true;
    if (!fautif)
        fautif.emplace(texte);
    return false;
}

// Eight key characters as a number that orders as they do, byte by byte.
std::uint64_t CleEnNombre(const char* cle)
{
    std::uint64_t v;
    std::memcpy(&v, cle, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

// Windows-1252 from 0xC0: each letter's base letter, lower case.
constexpr char Base[] = "aaaaaaaceeeeiiii"
                        "dnooooo\xD7ouuuuyts"
                        "aaaaaaaceeeeiiii"
                        "dnooooo\xF7ouuuuyty";

char SansAccent(char c)
{
    const auto o = static_cast<unsigned char>(c);
    if (o >= 'A' && o <= 'Z')
        return static_cast<char>(o - 'A' + 'a');
    if (o >= 0xC0)
        return Base[o - 0xC0];
    if (o == 0x8A || o == 0x9A)
        return 's';
    if (o == 0x8E || o == 0x9E)
        return 'z';
    if (o == 0x9F)
        return 'y';
    return c;
}

// Whether `texte` holds `motif` (already without accents), compared letter by letter without
// accents: no copy of the text.
bool ContientSansAccents(std::string_view texte, std::string_view motif)
{
    if (motif.size() > texte.size())
        return false;
    for (std::size_t debut = 0; debut + motif.size() <= texte.size(); ++debut) {
        std::size_t k = 0;
        while (k < motif.size() && SansAccent(texte[debut + k]) == motif[k])
            ++k;
        if (k == motif.size())
            return true;
    }
    return false;
}

// CelluleVoisine for line i already read as `ligne`: the same rule, with the row's key
// compared in two loads.
std::string_view CelluleSuivante(const Ecritures& store, std::string_view ligne, std::size_t i,
                                 std::size_t decalage, char colonne)
{
    if (decalage >= store.Taille() - i)
        return {};
    const std::string_view voisine = store.Ligne(i + decalage);
    if (voisine.size() < 13 || voisine[12] != colonne)
        return {};
    std::uint64_t a, b;
    std::uint32_t c, d;
    std::memcpy(&a, ligne.data(), 8);
    std::memcpy(&b, voisine.data(), 8);
    std::memcpy(&c, ligne.data() + 8, 4);
    std::memcpy(&d, voisine.data() + 8, 4);
    if (a != b || c != d)
        return {};
    return voisine.substr(13);
}

// Three hexadecimal digits as a number, -1 for any other text.
int NumeroCode(std::string_view code)
{
    if (code.size() != 3)
        return -1;
    int v = 0;
    for (const char c : code) {
        const int h = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

} // namespace

CriteresRecherche CriteresDuDetail(const DetailRapport& d)
{
    CriteresRecherche c;
    Periode fin = d.debut;
    for (int k = 1; k < d.nombreMois; ++k)
        fin.MoisSuivant();
    c.du = d.debut.TexteAnnee() + d.debut.TexteMois() + "01";
    c.au = fin.TexteAnnee() + fin.TexteMois() + "31";
    c.poste = d.poste;
    c.posteSansCasse = d.posteSansCasse;
    c.toutMontant = true;
    for (const auto& nom : d.comptes)
        c.codes.push_back(CodeCompte(nom));
    // An account list that names no code lets nothing pass, rather than every account.
    if (!d.comptes.empty() && c.codes.empty())
        c.codes.push_back("---");
    return c;
}

TextesRecherche CompleteTextes(TextesRecherche textes, const Date& aujourdhui)
{
    for (std::string* date : {&textes.du, &textes.au})
        if (date->starts_with(' '))
            *date = TexteDate(aujourdhui);
    if (textes.bas.empty())
        textes.bas.assign(1, '0'); // not = "0": a false -Wrestrict in GCC 12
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
    r.store_ = &store;
    const std::size_t taille = store.Taille();
    // Room for a result per row at once: untouched pages cost nothing, and nothing is copied
    // as the results grow (there may be hundreds of thousands).
    r.trouves_.reserve(taille / 5 + 1);
    const bool tousLesPostes = criteres.poste == TousLesPostes;
    auto memePoste = [&](std::string_view poste) {
        if (!criteres.posteSansCasse)
            return poste == criteres.poste;
        return poste.size() == criteres.poste.size() &&
               std::equal(poste.begin(), poste.end(), criteres.poste.begin(),
                          [](char a, char b) { return MajAZ(a) == MajAZ(b); });
    };
    std::vector<bool> codes;
    if (!criteres.codes.empty()) {
        codes.assign(4096, false);
        for (const auto& c : criteres.codes)
            if (const int k = NumeroCode(c); k >= 0)
                codes[static_cast<std::size_t>(k)] = true;
    }
    auto dansLaFourchette = [&](double v) {
        return criteres.toutMontant ? v != 0 : v > 0 && criteres.bas <= v && v <= criteres.haut;
    };
    // Keys of eight characters compare as numbers, in one instruction.
    const bool bornesEnNombres = criteres.du.size() == 8 && criteres.au.size() == 8;
    const std::uint64_t du = bornesEnNombres ? CleEnNombre(criteres.du.data()) : 0;
    const std::uint64_t au = bornesEnNombres ? CleEnNombre(criteres.au.data()) : 0;

    for (std::size_t i = 0; i < taille; ++i) {
        const std::string_view l = store.Ligne(i);
        if (l.size() < 13 || l[12] != '0')
            continue;
        if (!codes.empty()) {
            const int k = NumeroCode(l.substr(0, 3));
            if (k < 0 || !codes[static_cast<std::size_t>(k)])
                continue;
        }
        const std::string_view date = l.substr(13, 10);
        if (date.size() == 10 && bornesEnNombres) {
            // yyyymmdd read in place, as CleDate gives it, for the common full date.
            char tampon[8];
            std::memcpy(tampon, date.data() + 6, 4);
            std::memcpy(tampon + 4, date.data() + 3, 2);
            std::memcpy(tampon + 6, date.data(), 2);
            const std::uint64_t cle = CleEnNombre(tampon);
            if (cle < du || au < cle)
                continue;
        } else if (const std::string cle = CleDate(date); !(criteres.du <= cle && cle <= criteres.au))
            continue;
        // The row's other cells are the next lines, read once each.
        const std::string_view poste = CelluleSuivante(store, l, i, 1, '1');
        if (!tousLesPostes && !memePoste(poste))
            continue;
        const std::string_view depense = CelluleSuivante(store, l, i, 3, '3');
        const std::string_view recette = CelluleSuivante(store, l, i, 4, '4');
        double s, e;
        if (!LitCellule(depense, s, r.fautif_) || !LitCellule(recette, e, r.fautif_))
            continue;
        if (!dansLaFourchette(s) && !dansLaFourchette(e))
            continue;
        if (!criteres.description.empty() &&
            !ContientSansAccents(CelluleSuivante(store, l, i, 2, '2'), criteres.description))
            continue;
        r.trouves_.push_back({i, s, e});
        r.totalDepenses_ += s;
        r.totalRecettes_ += e;
    }
    return r;
}

std::string ResultatsRecherche::Ligne(std::size_t i) const
{
    const ColonnesResultat c = Colonnes(*store_, Position(i));
    const std::size_t colonne = std::min<std::size_t>(c.poste.size() + 21, 25);
    std::string t;
    t.reserve(c.date.size() + 1 + colonne + 15 + c.recette.size());
    t += c.date;
    t += ' ';
    t += c.poste.substr(0, colonne);
    t.append(colonne - std::min(colonne, c.poste.size()), ' ');
    if (c.depense.empty())
        t.append(15, ' ');
    else
        t += c.depense;
    t += c.recette;
    return t;
}

std::string TexteSansAccents(std::string_view texte)
{
    std::string r(texte);
    for (char& c : r)
        c = SansAccent(c);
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

std::string_view TableResultats::Cellule(const ResultatsRecherche& r, std::size_t i, int colonne) const
{
    const ColonnesResultat c = Colonnes(*store_, r.Position(i));
    switch (colonne) {
    case 0:
        return Compte(c.code);
    case 1:
        return c.date;
    case 2:
        return c.poste;
    case 3:
        return c.description;
    case 4:
        return c.depense;
    case 5:
        return c.recette;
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
    // Texts in the category list's order (case and accents left out): each distinct text is
    // ranked once, and the results sort on their ranks, as there are far fewer texts than
    // results.
    auto parTexte = [&](auto texte) {
        std::unordered_map<std::string_view, std::uint32_t> numeros;
        std::vector<std::string_view> distincts;
        std::vector<std::uint32_t> numero(ordre.size());
        for (std::size_t i = 0; i < ordre.size(); ++i) {
            const auto [it, nouveau] =
                numeros.try_emplace(texte(i), static_cast<std::uint32_t>(distincts.size()));
            if (nouveau)
                distincts.push_back(it->first);
            numero[i] = it->second;
        }
        const std::vector<std::uint32_t> rang = RangsPostes(distincts);
        trie([&](std::size_t i) { return rang[numero[i]]; });
    };
    switch (colonne) {
    case 0:
        parTexte([&](std::size_t i) { return Compte(Colonnes(*store_, r.Position(i)).code); });
        break;
    case 1:
        trie([&](std::size_t i) { return CleDate(Colonnes(*store_, r.Position(i)).date); });
        break;
    case 2:
        parTexte([&](std::size_t i) { return Colonnes(*store_, r.Position(i)).poste; });
        break;
    case 3:
        parTexte([&](std::size_t i) { return Colonnes(*store_, r.Position(i)).description; });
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

EcritureTrouvee Ecriture(const Ecritures& store, std::size_t position)
{
    const ColonnesResultat c = Colonnes(store, position);
    const std::string_view l = store.Ligne(position);
    int rangee = -1;
    if (l.size() >= 12 &&
        std::all_of(l.begin() + 9, l.begin() + 12, [](char ch) { return ch >= '0' && ch <= '9'; }))
        rangee = (l[9] - '0') * 100 + (l[10] - '0') * 10 + (l[11] - '0');
    return {rangee,
            std::string(c.date),
            std::string(c.poste),
            std::string(c.description),
            std::string(c.depense),
            std::string(c.recette)};
}
