#include "export/table_export.h"

#include "common/amount.h"
#include "common/cp1252.h"

namespace {

std::string_view SansEspaces(std::string_view t)
{
    const auto debut = t.find_first_not_of(' ');
    if (debut == std::string_view::npos)
        return {};
    return t.substr(debut, t.find_last_not_of(' ') - debut + 1);
}

bool EstChiffre(const TableauExport& t, std::size_t colonne)
{
    return colonne < t.chiffres.size() && t.chiffres[colonne];
}

// A text that a spreadsheet would take for a formula (an imported description "=HYPERLINK(…)",
// "+33…", "@…") is written behind an apostrophe, which spreadsheets read as "this is text".
bool RessembleAFormule(std::string_view texte)
{
    return !texte.empty() && std::string_view("=+-@\t\r").find(texte.front()) != std::string_view::npos;
}

void AjouteTexteCsv(std::string& sortie, std::string_view texte)
{
    // Built forwards: a literal put in front sets off a false -Wrestrict in GCC 12.
    std::string utf8(RessembleAFormule(texte) ? 1 : 0, '\'');
    utf8 += Utf8Depuis1252(texte);
    if (utf8.find_first_of(";\"\r\n") == std::string::npos) {
        sortie += utf8;
        return;
    }
    sortie += '"';
    for (const char c : utf8) {
        if (c == '"')
            sortie += '"';
        sortie += c;
    }
    sortie += '"';
}

} // namespace

std::string_view TexteChiffre(std::string_view cellule)
{
    return SansEspaces(cellule);
}

std::vector<bool> ColonnesChiffres(const std::vector<std::vector<std::string>>& rangees, std::size_t colonnes)
{
    std::vector<bool> chiffres(colonnes, false);
    for (std::size_t c = 0; c < colonnes; ++c) {
        bool vu = false, tous = true;
        for (const auto& r : rangees) {
            if (c >= r.size() || SansEspaces(r[c]).empty())
                continue;
            double v;
            vu = true;
            if (!EssaieLitMontant(r[c], v)) {
                tous = false;
                break;
            }
        }
        chiffres[c] = vu && tous;
    }
    return chiffres;
}

std::vector<std::optional<double>> Totaux(const TableauExport& tableau)
{
    std::vector<std::optional<double>> totaux(tableau.entetes.size());
    for (std::size_t c = 0; c < totaux.size(); ++c)
        if (EstChiffre(tableau, c))
            totaux[c] = 0.0;
    for (const auto& r : tableau.rangees)
        for (std::size_t c = 0; c < r.size() && c < totaux.size(); ++c) {
            double v;
            if (totaux[c] && !SansEspaces(r[c]).empty() && EssaieLitMontant(r[c], v))
                *totaux[c] += v;
        }
    return totaux;
}

std::string Csv(const TableauExport& tableau)
{
    std::string sortie = "\xEF\xBB\xBF";
    sortie.reserve(64 + tableau.rangees.size() * 16 * (tableau.entetes.size() + 1));
    for (std::size_t c = 0; c < tableau.entetes.size(); ++c) {
        if (c > 0)
            sortie += ';';
        AjouteTexteCsv(sortie, SansEspaces(tableau.entetes[c]));
    }
    sortie += "\r\n";
    for (const auto& r : tableau.rangees) {
        for (std::size_t c = 0; c < tableau.entetes.size(); ++c) {
            if (c > 0)
                sortie += ';';
            if (c >= r.size())
                continue;
            double v;
            if (EstChiffre(tableau, c) && (TexteChiffre(r[c]).empty() || EssaieLitMontant(r[c], v)))
                sortie += TexteChiffre(r[c]); // digits, sign and comma only: no conversion needed
            else
                AjouteTexteCsv(sortie, r[c]);
        }
        sortie += "\r\n";
    }
    return sortie;
}

std::string TexteTabule(const TableauExport& tableau)
{
    std::string sortie;
    auto ajoute = [&](std::string_view texte, bool chiffre) {
        if (!chiffre && RessembleAFormule(texte))
            sortie += '\'';
        for (const char c : texte)
            sortie += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    };
    auto ligne = [&](const std::vector<std::string>& cellules, bool figures) {
        for (std::size_t c = 0; c < tableau.entetes.size(); ++c) {
            if (c > 0)
                sortie += '\t';
            const bool chiffre = figures && EstChiffre(tableau, c);
            if (c < cellules.size())
                ajoute(chiffre ? TexteChiffre(cellules[c]) : cellules[c], chiffre);
        }
        sortie += '\n';
    };
    std::vector<std::string> entetes;
    for (const auto& e : tableau.entetes)
        entetes.emplace_back(SansEspaces(e));
    ligne(entetes, false);
    for (const auto& r : tableau.rangees)
        ligne(r, true);
    return sortie;
}

std::string NomFichierRapport(const std::vector<std::string>& parties)
{
    // Windows-1252 from 0xC0: each letter's base letter, its case kept.
    static constexpr char Base[] = "AAAAAAACEEEEIIII"
                                   "DNOOOOO_OUUUUYTs"
                                   "aaaaaaaceeeeiiii"
                                   "dnooooo_ouuuuyty";
    std::string nom;
    for (const auto& partie : parties) {
        std::string p;
        for (const char c : SansEspaces(partie)) {
            const auto o = static_cast<unsigned char>(c);
            const char b = o >= 0xC0 ? Base[o - 0xC0] : o == 0x8A ? 'S' : o == 0x9A ? 's' : c;
            if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-')
                p += b;
            else if ((b == ' ' || b == '_') && !p.empty() && p.back() != '_')
                p += '_';
        }
        while (!p.empty() && p.back() == '_')
            p.pop_back();
        if (p.empty())
            continue;
        if (!nom.empty())
            nom += '-';
        nom += p;
    }
    return nom.empty() ? std::string("Tableau") : nom;
}
