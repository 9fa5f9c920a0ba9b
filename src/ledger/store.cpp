#include "ledger/store.h"

#include "common/list_file.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

std::string CleMois(std::string_view code, int annee, int mois)
{
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%04d%02d", annee % 10000, mois % 100);
    std::string cle(code);
    cle += tampon;
    return cle;
}

std::string NumeroRangee(int rangee)
{
    const std::string s = "00" + std::to_string(rangee);
    return s.substr(s.size() - 3);
}

namespace {
const std::string ExtensionBudget = ".bgt";
// The line a new store holds, as a save writes it.
constexpr char LigneNeuve[] = " \r\n";
} // namespace

Ecritures::Ecritures()
{
    Ajoute(" ");
    Marque();
}

void Ecritures::Marque()
{
    vueMarque_ = vues_.size();
    retiresDepuis_.clear();
    remisDepuis_.clear();
}

std::vector<std::string_view> Ecritures::Ajouts() const
{
    AJour();
    // Lines added since the mark were appended, so they are the last ones.
    std::size_t i = positions_.size();
    while (i > 0 && longueurs_[i - 1] == Loin &&
           (positions_[i - 1] == Trou || positions_[i - 1] >= vueMarque_))
        --i;
    std::vector<std::string_view> r;
    // The months an undo put back, whole, wherever they stand.
    for (const auto& cle : remisDepuis_)
        PourMois(cle, [&r](std::string_view l) { r.push_back(l); });
    // Looked up by the line's month key, not tried key after key: an import undone puts back
    // hundreds of months, and tens of thousands of lines follow.
    const bool parCle = std::all_of(remisDepuis_.begin(), remisDepuis_.end(),
                                    [](const std::string& c) { return c.size() == LongueurCle; });
    const std::unordered_set<std::string_view> cles(remisDepuis_.begin(), remisDepuis_.end());
    auto remis = [&](std::string_view l) {
        if (parCle)
            return l.size() >= LongueurCle && cles.contains(l.substr(0, LongueurCle));
        for (const auto& cle : remisDepuis_)
            if (l.starts_with(cle))
                return true;
        return false;
    };
    for (; i < positions_.size(); ++i)
        if (!EstTrou(i) && !remis(Vue(i)))
            r.push_back(Vue(i));
    return r;
}

bool Ecritures::Charge(const std::string& base)
{
    const std::string nom = NomFichier(base, ExtensionBudget);
    if (!FichierExiste(nom))
        return false;
    Vu(); // what was waiting to be written back belonged to the store being replaced
    Octets fichier = ChargeOctets(nom);
    const char* const d = fichier.Donnees();

    // Every kept line has ten characters and a line end, but perhaps the last.
    const std::size_t auPlus = fichier.taille / 11 + 1;
    decltype(positions_) positions;
    decltype(longueurs_) longueurs;
    positions.reserve(auPlus);
    longueurs.reserve(auPlus);
    VuesLignes vues;
    Index index;
    // Lines of one month stand together: the index is looked up once per run, not per line.
    const char* cleSerie = nullptr;
    std::uint64_t cle8 = 0;
    char cle9 = 0;
    std::size_t debutSerie = 0;
    PourChaqueLigne(
        fichier.Vue(), [&](std::size_t debut, std::size_t n) __attribute__((always_inline)) {
            if (n < 10)
                return;
            const char* l = d + debut;
            std::uint64_t l8;
            std::memcpy(&l8, l, 8);
            if (l8 != cle8 || l[8] != cle9 || !cleSerie) {
                if (cleSerie)
                    index[Cle::De(cleSerie)].push_back({debutSerie, positions.size() - debutSerie});
                cleSerie = l;
                cle8 = l8;
                cle9 = l[8];
                debutSerie = positions.size();
            }
            if (n < Loin && debut < Trou) {
                positions.push_back(static_cast<std::uint32_t>(debut));
                longueurs.push_back(static_cast<std::uint8_t>(n));
            } else {
                vues.push_back({l, n});
                positions.push_back(static_cast<std::uint32_t>(vues.size() - 1));
                longueurs.push_back(Loin);
            }
        });
    if (cleSerie)
        index[Cle::De(cleSerie)].push_back({debutSerie, positions.size() - debutSerie});

    Vide();
    fichier_ = std::move(fichier);
    vues_ = std::move(vues);
    positions_ = std::move(positions);
    longueurs_ = std::move(longueurs);
    index_ = std::move(index);
    taille_ = positions_.size();
    ++generation_;
    generationEspace_ =
        fichier_.taille >= 3 && std::memcmp(fichier_.Donnees(), LigneNeuve, 3) == 0 ? generation_ : 0;
    Marque();
    return true;
}

void Ecritures::Sauve(const std::string& base) const
{
    AJour();
    SauveGroupe(NomFichier(base, ExtensionBudget), [this](EcritureGroupee& sortie) {
        // The load drops the single-space line that a new store writes, as every short line;
        // with nothing changed since, the file keeps the one it had, so that a save of nothing
        // leaves the program's own file as it was. Any other shape is written the store's way.
        if (generationEspace_ != 0 && generation_ == generationEspace_)
            sortie.Ajoute(LigneNeuve, 3);
        // Lines that follow each other in memory with their CR LF go out as one piece: an
        // unchanged file is written straight from its buffer.
        const char* debut = nullptr;
        const char* fin = nullptr;
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            if (EstTrou(i))
                continue;
            const std::string_view l = Vue(i);
            const char* p = l.data();
            if (p != fin) {
                if (debut)
                    sortie.Ajoute(debut, static_cast<std::size_t>(fin - debut));
                debut = p;
            }
            fin = p + l.size();
            // Both the file's buffer and the blocks hold two more bytes after every line.
            if (fin[0] == '\r' && fin[1] == '\n') {
                fin += 2;
            } else {
                sortie.Ajoute(debut, static_cast<std::size_t>(fin - debut));
                sortie.Ajoute("\r\n", 2);
                debut = fin = nullptr;
            }
        }
        if (debut)
            sortie.Ajoute(debut, static_cast<std::size_t>(fin - debut));
    });
}

void Ecritures::Pst(std::vector<std::string>& dest) const
{
    AJour();
    dest.clear();
    dest.reserve(taille_);
    for (std::size_t i = 0; i < taille_; ++i)
        dest.emplace_back(Ligne(i));
}

const std::vector<std::string>& Ecritures::Lignes() const
{
    AJour();
    if (!copieAJour_) {
        Pst(copie_);
        copieAJour_ = true;
    }
    return copie_;
}

void Ecritures::Indexe(Index& index, std::string_view ligne, std::size_t position)
{
    if (ligne.size() < LongueurCle)
        return;
    auto& series = index[Cle::De(ligne.data())];
    if (!series.empty() && series.back().debut + series.back().nombre == position)
        ++series.back().nombre;
    else
        series.push_back({position, 1});
}

void Ecritures::Place(std::uint32_t position, std::uint8_t longueur)
{
    positions_.push_back(position);
    try {
        longueurs_.push_back(longueur);
    } catch (...) {
        positions_.pop_back();
        throw;
    }
}

void Ecritures::Ajoute(std::string_view ligne)
{
    AJour();
    if (vues_.size() >= Trou)
        throw std::length_error("Ecritures::Ajoute");
    const std::size_t besoin = ligne.size() + 2;
    if (resteBloc_ < besoin) {
        const std::size_t taille = std::max(BlocArene, besoin);
        blocs_.push_back(std::make_unique_for_overwrite<char[]>(taille));
        libre_ = blocs_.back().get();
        resteBloc_ = taille;
    }
    if (!ligne.empty())
        std::memcpy(libre_, ligne.data(), ligne.size());
    libre_[ligne.size()] = '\r';
    libre_[ligne.size() + 1] = '\n';
    vues_.push_back({libre_, ligne.size()});
    libre_ += besoin;
    resteBloc_ -= besoin;

    Indexe(index_, ligne, positions_.size());
    Place(static_cast<std::uint32_t>(vues_.size() - 1), Loin);
    ++taille_;
    ++generation_;
    copieAJour_ = false;
}

bool Ecritures::ACode(std::string_view code) const
{
    AJour();
    // Every line of ten characters or more has a month key in the index.
    for (const auto& [cle, series] : index_)
        if (!series.empty() && std::string_view(cle.c.data(), LongueurCle).starts_with(code))
            return true;
    return false;
}

void Ecritures::RetireMois(std::string_view cle)
{
    AJour();
    copieAJour_ = false;
    ++generation_;
    if (std::find(retiresDepuis_.begin(), retiresDepuis_.end(), cle) == retiresDepuis_.end())
        retiresDepuis_.emplace_back(cle);
    if (cle.size() != LongueurCle) {
        // Not a month key: a rare path, done the plain way.
        Resserre();
        std::size_t garde = 0;
        for (std::size_t i = 0; i < positions_.size(); ++i)
            if (!Vue(i).starts_with(cle)) {
                positions_[garde] = positions_[i];
                longueurs_[garde++] = longueurs_[i];
            }
        positions_.resize(garde);
        longueurs_.resize(garde);
        taille_ = garde;
        Reconstruit();
        return;
    }
    const auto trouve = index_.find(Cle::De(cle.data()));
    if (trouve == index_.end())
        return;
    for (const auto& s : trouve->second) {
        std::fill_n(positions_.begin() + static_cast<std::ptrdiff_t>(s.debut), s.nombre, Trou);
        std::fill_n(longueurs_.begin() + static_cast<std::ptrdiff_t>(s.debut), s.nombre, Loin);
        taille_ -= s.nombre;
        retraits_.push_back(s);
    }
    index_.erase(trouve);
}

std::size_t Ecritures::Logique(std::size_t brute) const
{
    std::size_t trous = 0;
    for (const auto& r : retraits_)
        if (r.debut < brute)
            trous += r.nombre;
    return brute - trous;
}

std::size_t LignesMois::Octets() const
{
    std::size_t n = sizeof *this + places.capacity() * sizeof(std::uint32_t) +
                    positions.capacity() * sizeof(std::uint32_t) + longueurs.capacity() +
                    cles.capacity() * sizeof(std::string);
    for (const auto& c : cles)
        n += c.capacity() > 15 ? c.capacity() : 0;
    return n;
}

LignesMois Ecritures::Releve(const std::vector<std::string>& cles) const
{
    AJour();
    LignesMois m;
    m.cles = cles;
    struct Ligne
    {
        std::uint32_t place, position;
        std::uint8_t longueur;
    };
    std::vector<Ligne> lignes;
    for (std::size_t c = 0; c < cles.size(); ++c) {
        const auto& cle = cles[c];
        // A key given twice gives its lines once.
        if (cle.size() != LongueurCle ||
            std::find(cles.begin(), cles.begin() + static_cast<std::ptrdiff_t>(c), cle) !=
                cles.begin() + static_cast<std::ptrdiff_t>(c))
            continue;
        const auto trouve = index_.find(Cle::De(cle.data()));
        if (trouve == index_.end())
            continue;
        for (const auto& s : trouve->second) {
            const std::size_t debut = Logique(s.debut);
            for (std::size_t k = 0; k < s.nombre; ++k)
                lignes.push_back({static_cast<std::uint32_t>(debut + k), positions_[s.debut + k],
                                  longueurs_[s.debut + k]});
        }
    }
    // One month's runs come in order already; several months' lines are merged.
    if (cles.size() > 1)
        std::sort(lignes.begin(), lignes.end(),
                  [](const Ligne& a, const Ligne& b) { return a.place < b.place; });
    m.places.reserve(lignes.size());
    m.positions.reserve(lignes.size());
    m.longueurs.reserve(lignes.size());
    for (const auto& l : lignes) {
        m.places.push_back(l.place);
        m.positions.push_back(l.position);
        m.longueurs.push_back(l.longueur);
    }
    return m;
}

void Ecritures::Remet(const LignesMois& m)
{
    AJour();
    if (m.places.size() != m.positions.size() || m.places.size() != m.longueurs.size())
        return;
    std::vector<Cle> cles;
    for (const auto& c : m.cles)
        if (c.size() == LongueurCle)
            cles.push_back(Cle::De(c.data()));
    if (cles.empty())
        return;
    Resserre();
    copieAJour_ = false;
    ++generation_;
    for (const auto& c : m.cles) {
        if (c.size() != LongueurCle)
            continue;
        if (std::find(retiresDepuis_.begin(), retiresDepuis_.end(), c) == retiresDepuis_.end())
            retiresDepuis_.push_back(c);
        if (std::find(remisDepuis_.begin(), remisDepuis_.end(), c) == remisDepuis_.end())
            remisDepuis_.push_back(c);
    }

    // Out with the months' lines as they stand.
    std::vector<Serie> otees;
    for (const auto& cle : cles)
        if (const auto t = index_.find(cle); t != index_.end()) {
            otees.insert(otees.end(), t->second.begin(), t->second.end());
            index_.erase(t);
        }
    std::sort(otees.begin(), otees.end(), [](const Serie& a, const Serie& b) { return a.debut < b.debut; });
    std::size_t otes = 0;
    if (!otees.empty()) {
        std::size_t ecrit = otees.front().debut;
        for (std::size_t k = 0; k < otees.size(); ++k) {
            const std::size_t de = otees[k].debut + otees[k].nombre;
            const std::size_t a = k + 1 < otees.size() ? otees[k + 1].debut : positions_.size();
            std::memmove(positions_.data() + ecrit, positions_.data() + de, (a - de) * sizeof(std::uint32_t));
            std::memmove(longueurs_.data() + ecrit, longueurs_.data() + de, a - de);
            ecrit += a - de;
            otes += otees[k].nombre;
        }
        positions_.resize(ecrit);
        longueurs_.resize(ecrit);
    }

    // In with the kept ones, from the last, so that each stretch between them moves once. The
    // j-th kept line has r[j] = places[j] - j other lines before it.
    const std::size_t n = m.places.size();
    const std::size_t avant = positions_.size();
    std::vector<std::size_t> r(n);
    for (std::size_t j = 0; j < n; ++j)
        r[j] = std::min(m.places[j] >= j ? m.places[j] - j : 0, avant);
    for (std::size_t j = 1; j < n; ++j)
        r[j] = std::max(r[j], r[j - 1]);
    positions_.resize(avant + n);
    longueurs_.resize(avant + n);
    std::size_t fin = avant;
    for (std::size_t j = n; j-- > 0;) {
        std::memmove(positions_.data() + r[j] + j + 1, positions_.data() + r[j],
                     (fin - r[j]) * sizeof(std::uint32_t));
        std::memmove(longueurs_.data() + r[j] + j + 1, longueurs_.data() + r[j], fin - r[j]);
        positions_[r[j] + j] = m.positions[j];
        longueurs_[r[j] + j] = m.longueurs[j];
        fin = r[j];
    }
    taille_ = taille_ - otes + n;

    // Every other run: back by the lines taken out before it, on by the lines put in before
    // it, cut in two where a kept line comes back inside it.
    std::vector<std::size_t> cumul(otees.size());
    for (std::size_t k = 0, c = 0; k < otees.size(); ++k)
        cumul[k] = c += otees[k].nombre;
    for (auto& [k, series] : index_) {
        std::vector<Serie> nouvelles;
        nouvelles.reserve(series.size());
        for (const auto& s : series) {
            const auto o = std::upper_bound(otees.begin(), otees.end(), s.debut,
                                            [](std::size_t d, const Serie& x) { return d < x.debut; }) -
                           otees.begin();
            std::size_t debut = s.debut - (o > 0 ? cumul[static_cast<std::size_t>(o - 1)] : 0);
            std::size_t reste = s.nombre;
            std::size_t j = static_cast<std::size_t>(std::upper_bound(r.begin(), r.end(), debut) - r.begin());
            while (reste > 0) {
                const std::size_t bout = j < n && r[j] < debut + reste ? r[j] : debut + reste;
                nouvelles.push_back({debut + j, bout - debut});
                reste -= bout - debut;
                debut = bout;
                while (j < n && r[j] <= debut)
                    ++j;
            }
        }
        series = std::move(nouvelles);
    }
    // The kept lines' own runs, each under the key it starts with.
    std::vector<Serie>* series = nullptr;
    const char* derniere = nullptr;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t place = r[j] + j;
        const std::string_view l = Vue(place);
        if (l.size() < LongueurCle)
            continue;
        if (!derniere || std::memcmp(derniere, l.data(), LongueurCle) != 0) {
            series = &index_[Cle::De(l.data())];
            derniere = l.data();
        }
        if (!series->empty() && series->back().debut + series->back().nombre == place)
            ++series->back().nombre;
        else
            series->push_back({place, 1});
    }
}

void Ecritures::Rattrape() const
{
    Vu(); // first: the write-back itself changes the store
    ecrit_();
}

void Ecritures::Vide()
{
    fichier_ = {};
    blocs_.clear();
    libre_ = nullptr;
    resteBloc_ = 0;
    vues_.clear();
    positions_.clear();
    longueurs_.clear();
    index_.clear();
    retraits_.clear();
    taille_ = 0;
    copieAJour_ = false;
}

void Ecritures::Reconstruit()
{
    index_.clear();
    for (std::size_t i = 0; i < positions_.size(); ++i)
        Indexe(index_, Vue(i), i);
}

std::size_t Ecritures::Brute(std::size_t i) const
{
    std::sort(retraits_.begin(), retraits_.end(),
              [](const Serie& a, const Serie& b) { return a.debut < b.debut; });
    std::size_t brute = i;
    for (const auto& r : retraits_) {
        if (r.debut > brute)
            break;
        brute += r.nombre;
    }
    return brute;
}

void Ecritures::Resserre() const
{
    if (retraits_.empty())
        return;
    std::sort(retraits_.begin(), retraits_.end(),
              [](const Serie& a, const Serie& b) { return a.debut < b.debut; });
    // Removed runs never overlap: each was its month's whole set when removed.
    std::size_t ecrit = retraits_.front().debut;
    std::vector<std::size_t> cumul(retraits_.size());
    std::size_t retires = 0;
    for (std::size_t k = 0; k < retraits_.size(); ++k) {
        const std::size_t de = retraits_[k].debut + retraits_[k].nombre;
        const std::size_t a = k + 1 < retraits_.size() ? retraits_[k + 1].debut : positions_.size();
        std::memmove(positions_.data() + ecrit, positions_.data() + de, (a - de) * sizeof(std::uint32_t));
        std::memmove(longueurs_.data() + ecrit, longueurs_.data() + de, a - de);
        ecrit += a - de;
        retires += retraits_[k].nombre;
        cumul[k] = retires;
    }
    positions_.resize(ecrit);
    longueurs_.resize(ecrit);

    // A kept run moves back by the lines removed before it; runs a removal brought together
    // become one.
    for (auto& [cle, series] : index_) {
        if (series.empty())
            continue;
        for (auto& s : series) {
            const auto avant = std::upper_bound(retraits_.begin(), retraits_.end(), s.debut,
                                                [](std::size_t d, const Serie& r) { return d < r.debut; }) -
                               retraits_.begin();
            if (avant > 0)
                s.debut -= cumul[static_cast<std::size_t>(avant - 1)];
        }
        std::size_t garde = 0;
        for (std::size_t k = 1; k < series.size(); ++k) {
            if (series[garde].debut + series[garde].nombre == series[k].debut)
                series[garde].nombre += series[k].nombre;
            else
                series[++garde] = series[k];
        }
        series.resize(garde + 1);
    }
    retraits_.clear();
}

std::string_view CelluleVoisine(const Ecritures& store, std::size_t i, std::size_t decalage, char colonne)
{
    if (i >= store.Taille() || decalage >= store.Taille() - i)
        return {};
    const std::string_view ligne = store.Ligne(i);
    const std::string_view voisine = store.Ligne(i + decalage);
    // A compare of fixed length: the compiler does it in two loads, with no call.
    if (ligne.size() < 12 || voisine.size() < 13 || voisine[12] != colonne ||
        std::memcmp(voisine.data(), ligne.data(), 12) != 0)
        return {};
    return voisine.substr(13);
}
