#include "reports/search.h"

#include "common/amount.h"
#include "common/date.h"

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
    }
    return r;
}
