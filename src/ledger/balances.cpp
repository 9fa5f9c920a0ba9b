#include "ledger/balances.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/text.h"
#include "tables/accounts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Index of a three-digit account code, or -1.
int IndexCode(std::string_view l)
{
    if (l.size() < 3)
        return -1;
    const int a = Hex(l[0]), b = Hex(l[1]), c = Hex(l[2]);
    return a < 0 || b < 0 || c < 0 ? -1 : (a << 8) | (b << 4) | c;
}

// The form the ledger writes: spaces, an optional minus, 1 to 13 digits, a comma and two
// digits. Anything else is left to the general reading.
// The amount the ledger pads to 15 characters with at most eight digits before the comma: the
// eight characters before it read at once, without a branch per character.
inline bool LitCentsLarge(std::string_view t, std::int64_t& cents)
{
    std::uint32_t tete;
    std::memcpy(&tete, t.data(), 4);
    std::uint64_t w;
    std::memcpy(&w, t.data() + 4, 8); // in memory order: the lowest byte is the leftmost character
    constexpr std::uint64_t Un = 0x0101010101010101ull;
    // A byte is a digit when its high half is 3 and its low half below 10.
    const std::uint64_t haut = (w & (0xF0 * Un)) ^ (0x30 * Un);
    const std::uint64_t hautFaux = ((haut | ((haut & (0x7F * Un)) + 0x7F * Un)) >> 7) & Un;
    const std::uint64_t basFaux = (((w & (0x0F * Un)) + 0x06 * Un) >> 4) & Un;
    const std::uint64_t pasChiffre = hautFaux | basFaux;
    // The digits stand at the right: k of them, and only spaces and perhaps a minus to their left.
    const int k = pasChiffre == 0 ? 8 : std::countl_zero(pasChiffre) / 8;
    if (tete != 0x20202020u || k == 0)
        return false;
    const std::uint64_t gardes = k == 8 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (8 * (8 - k));
    std::uint64_t reste = k == 8 ? 0 : w & ~gardes; // the characters left of the digits
    bool negatif = false;
    if (k < 8) {
        const int dernier = 8 * (7 - k); // the character just left of the digits
        if (((reste >> dernier) & 0xFF) == '-') {
            negatif = true;
            reste ^= std::uint64_t{'-' ^ ' '} << dernier;
        }
        if (reste != ((0x20 * Un) & ~gardes))
            return false;
    }
    std::uint64_t v = (w & gardes) ^ ((0x30 * Un) & gardes);
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
    const auto c1 = static_cast<unsigned>(t[13] - '0'), c2 = static_cast<unsigned>(t[14] - '0');
    if (t[12] != ',' || c1 > 9 || c2 > 9)
        return false;
    const auto r = static_cast<std::int64_t>(v * 100 + c1 * 10 + c2);
    cents = negatif ? -r : r;
    return true;
}

inline bool LitCents(std::string_view t, std::int64_t& cents)
{
    if (t.size() == 15 && LitCentsLarge(t, cents))
        return true;
    const std::size_t n = t.size();
    if (n < 4 || t[n - 3] != ',')
        return false;
    const auto c1 = static_cast<unsigned>(t[n - 2] - '0'), c2 = static_cast<unsigned>(t[n - 1] - '0');
    if (c1 > 9 || c2 > 9)
        return false;
    // Right-aligned: the digits are read back from the comma, then what stands before them must
    // be spaces and perhaps a minus, looked at eight at a time.
    const std::size_t fin = n - 3;
    std::size_t debut = fin;
    while (debut > 0 && static_cast<unsigned>(t[debut - 1] - '0') <= 9)
        --debut;
    if (debut == fin || fin - debut > 13)
        return false;
    const bool negatif = debut > 0 && t[debut - 1] == '-';
    const std::size_t espaces = debut - (negatif ? 1 : 0);
    std::size_t i = 0;
    for (; i + 8 <= espaces; i += 8) {
        std::uint64_t huit;
        std::memcpy(&huit, t.data() + i, 8);
        if (huit != 0x2020202020202020ull)
            return false;
    }
    for (; i < espaces; ++i)
        if (t[i] != ' ')
            return false;
    std::int64_t v = 0;
    for (i = debut; i < fin; ++i)
        v = v * 10 + (t[i] - '0');
    v = v * 100 + c1 * 10 + c2;
    cents = negatif ? -v : v;
    return true;
}

} // namespace

bool LitMontantLedger(std::string_view texte, double& valeur)
{
    // cents / 100 is rounded once, as the decimal text is by the general reading: the same
    // double. "-0,00" keeps its sign through the general reading.
    std::int64_t cents;
    if (LitCents(texte, cents) && cents != 0) {
        valeur = static_cast<double>(cents) / 100.0;
        return true;
    }
    return EssaieLitMontant(texte, valeur);
}

namespace {

// Amounts in the ledger's own form add up exactly, in cents; the others as numbers.
struct Somme
{
    std::int64_t cents = 0;
    double autres = 0;
    void Ajoute(std::int64_t c)
    {
        if (__builtin_add_overflow(cents, c, &cents))
            autres += static_cast<double>(c) / 100.0;
    }
    double Valeur() const { return static_cast<double>(cents) / 100.0 + autres; }
};

struct Mouvements
{
    Somme depenses, recettes;
};

} // namespace

void Soldes(std::vector<std::string>& comptes, const Ecritures& store)
{
    std::vector<std::string> noms;
    std::vector<double> ouvertures;
    for (const auto& ligne : comptes) {
        const auto p = ligne.find(EspaceInsecable);
        noms.push_back(ligne.substr(0, p));
        std::string_view reste =
            p == std::string::npos ? std::string_view{} : std::string_view(ligne).substr(p);
        reste.remove_prefix(std::min(reste.find_first_not_of(EspaceInsecable), reste.size()));
        ouvertures.push_back(LitMontant(reste));
    }

    // One pass over the store for every account at once; only the listed accounts' codes get a
    // sum, so the pass touches a few cache lines, not one per possible code.
    std::vector<int> indexCompte(comptes.size(), -1);
    std::array<std::int16_t, 4096> place;
    place.fill(-1);
    std::vector<Mouvements> parCompte;
    for (std::size_t i = 0; i < comptes.size(); ++i) {
        const std::string code = CodeCompte(noms[i]);
        const int index = code.size() == 3 ? IndexCode(code) : -1;
        if (index < 0)
            continue;
        if (place[static_cast<std::size_t>(index)] < 0) {
            place[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(parCompte.size());
            parCompte.emplace_back();
        }
        indexCompte[i] = place[static_cast<std::size_t>(index)];
    }
    // Lines of one account stand together: its code is read again only when it changes.
    char code[3] = {};
    Mouvements* courant = nullptr;
    store.PourTout([&](std::string_view l) {
        // An empty amount cell ends at its column digit.
        if (l.size() <= 13 || (l[12] != '3' && l[12] != '4'))
            return;
        if (std::memcmp(l.data(), code, 3) != 0) {
            std::memcpy(code, l.data(), 3);
            const int index = IndexCode(l);
            const int k = index < 0 ? -1 : place[static_cast<std::size_t>(index)];
            courant = k < 0 ? nullptr : &parCompte[static_cast<std::size_t>(k)];
        }
        if (!courant)
            return;
        Somme& somme = l[12] == '3' ? courant->depenses : courant->recettes;
        std::int64_t cents;
        double valeur;
        if (LitCents(l.substr(13), cents))
            somme.Ajoute(cents);
        else if (EssaieLitMontant(l.substr(13), valeur))
            somme.autres += valeur;
    });

    for (std::size_t i = 0; i < comptes.size(); ++i) {
        const Mouvements m =
            indexCompte[i] >= 0 ? parCompte[static_cast<std::size_t>(indexCompte[i])] : Mouvements{};
        comptes[i] =
            noms[i] + '\0' + FormatMontant(ouvertures[i] - m.depenses.Valeur() + m.recettes.Valeur());
    }
}

std::optional<double> SoldeOuverture(const std::vector<std::string>& comptes, std::string_view nom)
{
    for (const auto& ligne : comptes) {
        std::string n, solde;
        DecoupeCompte(ligne, n, solde);
        if (n != nom)
            continue;
        double valeur;
        if (!EssaieLitMontant(solde, valeur))
            return std::nullopt;
        return valeur;
    }
    return std::nullopt;
}

void Mouvement::AjouteCents(std::int64_t cents)
{
    if (__builtin_add_overflow(cents_, cents, &cents_))
        autres_ += static_cast<double>(cents) / 100.0;
}

void Mouvement::Ajoute(std::string_view depense, std::string_view recette)
{
    // An amount that does not read is skipped, as in the balances of every account.
    for (const auto& [texte, signe] : {std::pair{depense, -1}, std::pair{recette, 1}}) {
        if (texte.empty())
            continue;
        std::int64_t cents;
        double valeur;
        if (LitCents(texte, cents))
            AjouteCents(signe * cents);
        else if (EssaieLitMontant(texte, valeur))
            autres_ += signe * valeur;
    }
}

void Mouvement::Ajoute(const Mouvement& autre)
{
    AjouteCents(autre.cents_);
    autres_ += autre.autres_;
}

int CleJour(std::string_view date)
{
    if (!DateValide(date))
        return 0;
    const std::string cle = CleDate(date);
    int v = 0;
    for (char c : cle)
        v = v * 10 + (c - '0');
    return v;
}

namespace {

bool Chiffres(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

int Nombre(std::string_view s)
{
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

} // namespace

namespace {

// Reads one account's lines into their months. Lines of one month stand together, and a row's
// cells in column order: the month's bucket is looked up when the key changes, and a row's
// amounts wait for its mark.
struct LecteurMouvements
{
    LecteurMouvements(std::map<int, MouvementsCompte::Mois>& p, std::string_view c) : parMois(p), code(c) {}
    std::map<int, MouvementsCompte::Mois>& parMois;
    std::string_view code;
    char cle[LongueurCle] = {};
    MouvementsCompte::Mois* mois = nullptr;
    std::string_view rangee; // the first 12 characters of the row being read
    std::string_view date, depense, recette;

    void operator()(std::string_view l)
    {
        if (l.size() < 13 || std::memcmp(l.data(), code.data(), 3) != 0)
            return;
        if (std::memcmp(l.data(), cle, LongueurCle) != 0) {
            std::memcpy(cle, l.data(), LongueurCle);
            const auto an = l.substr(3, 4), m = l.substr(7, 2);
            mois = Chiffres(an) && Chiffres(m) ? &parMois[Nombre(an) * 100 + Nombre(m)] : nullptr;
            rangee = {};
        }
        if (!mois)
            return;
        const std::string_view prefixe = l.substr(0, 12);
        if (prefixe != rangee) {
            rangee = prefixe;
            date = depense = recette = {};
        }
        const std::string_view texte = l.substr(13);
        switch (l[12]) {
        case '0':
            date = texte;
            break;
        case '3':
            depense = texte;
            mois->tout.Ajoute(texte, {});
            break;
        case '4':
            recette = texte;
            mois->tout.Ajoute({}, texte);
            break;
        case '5':
            if (texte.size() == 1 && texte[0] == MarquePointage && prefixe.substr(9) != RangeeAttente)
                mois->pointes[CleJour(date)].Ajoute(depense, recette);
            break;
        default:
            break;
        }
    }
};

} // namespace

const std::map<int, MouvementsCompte::Mois>& MouvementsCompte::Pour(const Ecritures& store,
                                                                    std::string_view code)
{
    if (store_ == &store && generation_ == store.Generation() && code_ == code)
        return parMois_;
    store_ = &store;
    generation_ = store.Generation();
    code_ = code;
    parMois_.clear();
    ++passes_;
    if (code.size() != 3)
        return parMois_;
    LecteurMouvements lecteur(parMois_, code_);
    // Most lines are other accounts': told apart before any call.
    const char c0 = code_[0], c1 = code_[1], c2 = code_[2];
    store.PourTout([&lecteur, c0, c1, c2](std::string_view l) {
        if (l.size() >= 13 && l[0] == c0 && l[1] == c1 && l[2] == c2)
            lecteur(l);
    });
    return parMois_;
}

void MouvementsCompte::ApresEcriture(const Ecritures& store, std::uint64_t avant, std::string_view cle)
{
    // Kept for the store as it was just before: only that month changed.
    if (store_ != &store || generation_ != avant || cle.size() != LongueurCle || code_ != cle.substr(0, 3))
        return;
    const auto an = cle.substr(3, 4), m = cle.substr(7, 2);
    if (!Chiffres(an) || !Chiffres(m))
        return;
    parMois_.erase(Nombre(an) * 100 + Nombre(m));
    LecteurMouvements lecteur(parMois_, code_);
    store.PourMois(cle, [&lecteur](std::string_view l) { lecteur(l); });
    generation_ = store.Generation();
}

SoldesMois CalculeSoldes(const std::map<int, MouvementsCompte::Mois>& parMois, int annee, int mois,
                         double ouverture, const std::vector<RangeeSolde>* ecran, int auJour)
{
    const int courant = annee * 100 + mois;
    Mouvement fin, pointe;
    auto pointes = [&](const std::map<int, Mouvement>& parJour) {
        for (const auto& [jour, m] : parJour)
            if (auJour == 0 || jour <= auJour)
                pointe.Ajoute(m);
    };
    for (const auto& [cle, m] : parMois) {
        if (ecran && cle == courant)
            continue;
        if (cle <= courant)
            fin.Ajoute(m.tout);
        pointes(m.pointes);
    }
    if (ecran)
        for (const auto& r : *ecran) {
            fin.Ajoute(r.depense, r.recette);
            if (r.pointage.size() == 1 && r.pointage[0] == MarquePointage &&
                (auJour == 0 || CleJour(r.date) <= auJour))
                pointe.Ajoute(r.depense, r.recette);
        }
    return {ouverture + fin.Valeur(), ouverture + pointe.Valeur()};
}

double EcartReleve(double soldeReleve, double soldePointe)
{
    return std::round((soldeReleve - soldePointe) * 100.0) / 100.0;
}

bool ReleveRapproche(double soldeReleve, double soldePointe)
{
    return std::llround((soldeReleve - soldePointe) * 100.0) == 0;
}
