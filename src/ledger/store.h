#pragma once

#include "common/list_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A store line: account code (3), year (4), month (2), row (3, "999" for a pending posting),
// column (1), then the cell text. The first nine characters are the month key.
inline constexpr std::size_t LongueurCle = 9;
inline constexpr std::string_view RangeeAttente = "999";

std::string CleMois(std::string_view code, int annee, int mois);

// The lines of some months with their places in store order, as the undo list keeps them: nine
// bytes a line, pointing into memory that never moves while the store lives.
struct LignesMois
{
    std::vector<std::string> cles;     // the month keys, each once
    std::vector<std::uint32_t> places; // ascending, among every line of the store
    std::vector<std::uint32_t> positions;
    std::vector<std::uint8_t> longueurs;
    bool operator==(const LignesMois&) const = default;
    // What it holds in memory.
    std::size_t Octets() const;
};
// The last three characters of "00" followed by the row number.
std::string NumeroRangee(int rangee);

// The views of the lines added after the load, in blocks of a fixed size: growing never copies
// the ones before nor holds twice the room it needs, as a doubling vector would for a large
// import.
class VuesLignes
{
public:
    std::size_t size() const { return taille_; }
    const std::string_view& operator[](std::size_t i) const { return blocs_[i >> Decalage][i & Masque]; }
    void push_back(std::string_view v)
    {
        if ((taille_ >> Decalage) == blocs_.size())
            blocs_.push_back(std::make_unique_for_overwrite<std::string_view[]>(Bloc));
        blocs_[taille_ >> Decalage][taille_ & Masque] = v;
        ++taille_;
    }
    void clear()
    {
        blocs_.clear();
        taille_ = 0;
    }

private:
    static constexpr std::size_t Decalage = 12, Bloc = std::size_t{1} << Decalage, Masque = Bloc - 1;
    std::vector<std::unique_ptr<std::string_view[]>> blocs_;
    std::size_t taille_ = 0;
};

// The ledger store: every line in the order it was added, never sorted.
//
// A ledger of decades is millions of lines, so the loaded file stays one buffer and each line is
// five bytes pointing into it; lines added later are copied into blocks of their own that never
// move, so a view handed out stays valid. An index from the month key to its runs of consecutive
// lines serves the month reads and write-backs. A removed line leaves a hole that the first read
// by position closes, so that a month write-back never moves the whole store.
class Ecritures
{
public:
    Ecritures();

    // False, with the store untouched, when the ledger file does not exist. Lines shorter than
    // ten characters are dropped.
    bool Charge(const std::string& base);
    // Every line with CR LF. A store unchanged since it loaded a file that began with the
    // single-space line of a new store writes that line first again.
    void Sauve(const std::string& base) const;
    // A copy of every line, in store order.
    void Pst(std::vector<std::string>& dest) const;
    // The same copy, kept until the store changes.
    const std::vector<std::string>& Lignes() const;

    // Something held beside the store whose changes reach it only when the store is used: the
    // month on screen. Before any read or change, when `changements` moved since the last
    // time, `ecrit` runs (and writes it back). So any reader of the store sees the month on
    // screen without being told.
    void Attend(const std::uint64_t& changements, std::function<void()> ecrit)
    {
        attendu_ = &changements;
        vu_ = changements;
        ecrit_ = std::move(ecrit);
    }
    // What is held beside the store is being written into it: no need to ask for it.
    void Vu() const
    {
        if (attendu_)
            vu_ = *attendu_;
    }
    // What is held beside the store is in it now.
    void AJour() const
    {
        if (attendu_ && *attendu_ != vu_)
            Rattrape();
    }

    // Every line in store order, read in place: readers never copy the store.
    std::size_t Taille() const
    {
        AJour();
        return taille_;
    }
    std::string_view Ligne(std::size_t i) const
    {
        if (!retraits_.empty()) {
            if (lecteurs_ > 0) // a month being read keeps its runs where they are
                return Vue(Brute(i));
            Resserre();
        }
        return Vue(i);
    }
    // Calls f(std::string_view) for every line, in store order: the pass of a balance or a report,
    // without the checks of a read by position.
    template <class F> void PourTout(F&& f) const
    {
        AJour();
        Resserre();
        const Lecture lecture(lecteurs_);
        const char* const base = fichier_.Donnees();
        for (std::size_t i = 0, n = positions_.size(); i < n; ++i) {
            const std::uint8_t longueur = longueurs_[i];
            f(longueur != Loin ? std::string_view(base + positions_[i], longueur) : vues_[positions_[i]]);
        }
    }
    // Calls f(std::string_view) for each line that starts with the month key, in store order.
    template <class F> void PourMois(std::string_view cle, F&& f) const
    {
        AJour();
        if (cle.size() != LongueurCle) {
            for (std::size_t i = 0; i < Taille(); ++i)
                if (const auto l = Ligne(i); l.starts_with(cle))
                    f(l);
            return;
        }
        const auto trouve = index_.find(Cle::De(cle.data()));
        if (trouve == index_.end())
            return;
        const Lecture lecture(lecteurs_);
        for (const auto& s : trouve->second)
            for (std::size_t i = s.debut; i < s.debut + s.nombre; ++i)
                f(Vue(i));
    }
    void Ajoute(std::string_view ligne);
    // Whether any line stands under the account code (its first three characters).
    bool ACode(std::string_view code) const;
    // Removes every line that starts with the key.
    void RetireMois(std::string_view cle);

    // The lines of some month keys as they stand, and back: Remet takes those months' lines out
    // and puts the kept ones again at their places, every other line keeping its order, so that
    // months written back and undone leave the file as it was. One pass over the store however
    // many months: an import's hundreds of months go back at the cost of one.
    LignesMois Releve(std::string_view cle) const
    {
        return Releve(std::vector<std::string>{std::string(cle)});
    }
    LignesMois Releve(const std::vector<std::string>& cles) const;
    void Remet(const LignesMois& lignes);
    // What changed since the store last matched its file (read or written): the keys removed,
    // and the lines added since that are still there, in store order. The file's lines without
    // those keys, followed by those lines, are this store line for line. Kept for the recovery
    // of unsaved work, which writes these rather than the whole store.
    const std::vector<std::string>& Retraits() const
    {
        AJour();
        return retiresDepuis_;
    }
    std::vector<std::string_view> Ajouts() const;
    // The store now matches its file.
    void Marque();
    // Changes with every addition and removal.
    std::uint64_t Generation() const
    {
        AJour();
        return generation_;
    }

private:
    // A line is five bytes: its offset in the file's buffer and its length. A line added later,
    // one of 255 characters or more and one past four gigabytes have the length Loin and the
    // number of their view in vues_. A removed line is Loin and Trou until the holes close.
    static constexpr std::uint8_t Loin = 255;
    static constexpr std::uint32_t Trou = ~std::uint32_t{0};
    static constexpr std::size_t BlocArene = 1 << 16;

    struct Cle
    {
        std::array<char, LongueurCle> c;
        static Cle De(const char* p)
        {
            Cle k;
            std::memcpy(k.c.data(), p, LongueurCle);
            return k;
        }
        bool operator==(const Cle&) const = default;
    };
    struct HacheCle
    {
        std::size_t operator()(const Cle& k) const
        {
            std::uint64_t a;
            std::memcpy(&a, k.c.data(), 8);
            return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ static_cast<unsigned char>(k.c[8]));
        }
    };
    // Consecutive positions holding lines of one month key.
    struct Serie
    {
        std::size_t debut, nombre;
    };
    using Index = std::unordered_map<Cle, std::vector<Serie>, HacheCle>;

    std::string_view Vue(std::size_t i) const
    {
        const std::uint8_t n = longueurs_[i];
        if (n != Loin)
            return {fichier_.Donnees() + positions_[i], n};
        return vues_[positions_[i]];
    }
    bool EstTrou(std::size_t i) const { return longueurs_[i] == Loin && positions_[i] == Trou; }
    // Appends the entry of a line at the end.
    void Place(std::uint32_t position, std::uint8_t longueur);
    // Appends a line at position `positions_.size()` to its month's runs.
    static void Indexe(Index& index, std::string_view ligne, std::size_t position);
    // The position among every entry, holes included, of the i-th line.
    std::size_t Brute(std::size_t i) const;
    // The place in store order of the entry at position `brute`, holes not counted.
    std::size_t Logique(std::size_t brute) const;
    struct Lecture
    {
        explicit Lecture(int& n) : n_(n) { ++n_; }
        ~Lecture() { --n_; }
        Lecture(const Lecture&) = delete;
        Lecture& operator=(const Lecture&) = delete;
        int& n_;
    };
    void Rattrape() const;
    void Vide();
    void Reconstruit();
    // Closes the holes left by removed lines, keeping every run's place.
    void Resserre() const;

    Octets fichier_;
    std::vector<std::unique_ptr<char[]>> blocs_;
    char* libre_ = nullptr;
    std::size_t resteBloc_ = 0;
    VuesLignes vues_;
    mutable std::vector<std::uint32_t, AllocateurGrand<std::uint32_t>> positions_;
    mutable std::vector<std::uint8_t, AllocateurGrand<std::uint8_t>> longueurs_;
    mutable Index index_;
    // The runs removed since the last closing of holes.
    mutable std::vector<Serie> retraits_;
    std::size_t taille_ = 0;
    // Month reads in progress: a read by position inside one must not move the runs.
    mutable int lecteurs_ = 0;
    mutable std::vector<std::string> copie_;
    mutable bool copieAJour_ = false;
    // Lines added later than the mark have views from this number on.
    std::size_t vueMarque_ = 0;
    std::vector<std::string> retiresDepuis_;
    // Months whose lines an undo put back at their places: counted as removed, and their lines
    // as added, so that the recovery holds them.
    std::vector<std::string> remisDepuis_;
    std::uint64_t generation_ = 0;
    const std::uint64_t* attendu_ = nullptr;
    mutable std::uint64_t vu_ = 0;
    std::function<void()> ecrit_;
    // The generation the load left when the file began with the single-space line of a new
    // store, 0 otherwise.
    std::uint64_t generationEspace_ = 0;
};

// The cell text of line i + decalage when that line exists, carries the same first 12 characters
// as line i (account, month and row) and the column digit `colonne`; otherwise empty, so that a
// damaged store is never read past its end nor taken from another row.
std::string_view CelluleVoisine(const Ecritures& store, std::size_t i, std::size_t decalage, char colonne);
