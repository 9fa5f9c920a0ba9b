#include "tables/categories.h"

#include "undo/history.h"

#include "common/list_file.h"
#include "common/text.h"

#include <algorithm>

namespace {

constexpr std::size_t LongueurMax = 255;

// The base letter, in capitals, of a Windows-1252 letter; ligatures give their two letters.
void AjouteBase(std::string& cle, char octet)
{
    auto c = static_cast<unsigned char>(octet);
    // Small accented letters stand 0x20 above their capitals (0x10 in the 0x80 row).
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF)
        c = static_cast<unsigned char>(c - 0x20);
    else if (c == 0x9A || c == 0x9C || c == 0x9E)
        c = static_cast<unsigned char>(c - 0x10);
    switch (c) {
    case 0x8A:
        cle += 'S';
        return;
    case 0x8C:
        cle += "OE";
        return;
    case 0x8E:
        cle += 'Z';
        return;
    case 0x9F:
    case 0xDD:
    case 0xFF:
        cle += 'Y';
        return;
    case 0xC6:
        cle += "AE";
        return;
    case 0xC7:
        cle += 'C';
        return;
    case 0xD0:
        cle += 'D';
        return;
    case 0xD1:
        cle += 'N';
        return;
    case 0xD8:
        cle += 'O';
        return;
    case 0xDE:
        cle += "TH";
        return;
    case 0xDF:
        cle += "SS";
        return;
    default:
        break;
    }
    if (c >= 0xC0 && c <= 0xC5)
        cle += 'A';
    else if (c >= 0xC8 && c <= 0xCB)
        cle += 'E';
    else if (c >= 0xCC && c <= 0xCF)
        cle += 'I';
    else if (c >= 0xD2 && c <= 0xD6)
        cle += 'O';
    else if (c >= 0xD9 && c <= 0xDC)
        cle += 'U';
    else
        cle += MajAZ(octet);
}

std::string Cle(std::string_view nom)
{
    std::string cle;
    cle.reserve(nom.size());
    for (char c : nom)
        AjouteBase(cle, c);
    return cle;
}

// The name as typed, made into a category name; empty when only spaces were typed.
std::string Saisie(std::string_view saisie)
{
    return MinusculeInitiale(RognePoste(saisie));
}

} // namespace

std::string RognePoste(std::string_view nom)
{
    return std::string(Rogne(nom));
}

bool PosteUtilise(std::string_view nom)
{
    return !nom.empty() && EstMajusculeAZ(nom.front());
}

std::string MinusculeInitiale(std::string_view nom)
{
    std::string r(nom);
    if (!r.empty() && EstMajusculeAZ(r.front()))
        r.front() = static_cast<char>(r.front() - 'A' + 'a');
    return r;
}

std::string MajusculeInitiale(std::string_view nom)
{
    std::string r(nom);
    if (!r.empty())
        r.front() = MajAZ(r.front());
    return r;
}

bool AvantPoste(std::string_view a, std::string_view b)
{
    const int parCle = Cle(a).compare(Cle(b));
    return parCle != 0 ? parCle < 0 : a < b;
}

std::vector<std::uint32_t> RangsPostes(const std::vector<std::string_view>& textes)
{
    std::vector<std::string> cles(textes.size());
    for (std::size_t k = 0; k < cles.size(); ++k)
        cles[k] = Cle(textes[k]);
    std::vector<std::uint32_t> ordre(textes.size());
    for (std::uint32_t k = 0; k < ordre.size(); ++k)
        ordre[k] = k;
    std::sort(ordre.begin(), ordre.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int parCle = cles[a].compare(cles[b]);
        return parCle != 0 ? parCle < 0 : textes[a] < textes[b];
    });
    std::vector<std::uint32_t> rang(textes.size());
    for (std::uint32_t k = 0; k < ordre.size(); ++k)
        rang[ordre[k]] = k > 0 && textes[ordre[k]] == textes[ordre[k - 1]] ? rang[ordre[k - 1]] : k;
    return rang;
}

void Postes::Charge(const std::string& base)
{
    const std::string nom = NomFichier(base, ".pst");
    std::vector<std::string> lignes;
    if (FichierExiste(nom))
        lignes = ChargeListe(nom);
    // One sort over keys made once per name; equal names keep the file's order, as inserting
    // them one after another would.
    std::vector<std::pair<std::string, std::string>> tries;
    tries.reserve(lignes.size());
    for (const auto& l : lignes) {
        std::string n = RognePoste(std::string_view(l).substr(0, LongueurMax));
        std::string cle = Cle(n);
        tries.emplace_back(std::move(cle), std::move(n));
    }
    std::stable_sort(tries.begin(), tries.end());
    noms_.clear();
    noms_.reserve(tries.size());
    for (auto& t : tries)
        noms_.push_back(std::move(t.second));
    modifie_ = false;
}

void Postes::Sauve(const std::string& base)
{
    if (modifie_)
        SauveListe(NomFichier(base, ".pst"), noms_);
}

std::size_t Postes::Insere(std::string nom)
{
    // A renamed category may stand out of order, so no binary search: the new name goes
    // before the first name it sorts before.
    const std::string cle = Cle(nom);
    std::size_t i = 0;
    for (; i < noms_.size(); ++i) {
        const int parCle = cle.compare(Cle(noms_[i]));
        if (parCle < 0 || (parCle == 0 && nom < noms_[i]))
            break;
    }
    noms_.insert(noms_.begin() + static_cast<std::ptrdiff_t>(i), std::move(nom));
    return i;
}

std::optional<std::size_t> Postes::Ajoute(std::string_view saisie)
{
    std::string nom = Saisie(saisie);
    if (nom.empty())
        return std::nullopt;
    Pas pas(pile_, "l'ajout du poste");
    GardeTable(pas, *this);
    const std::size_t i = Insere(std::move(nom));
    modifie_ = true;
    pas.Termine();
    return i;
}

std::size_t Postes::AjouteAbsents(const std::vector<std::string>& saisies)
{
    Pas pas(pile_, "l'ajout des postes");
    GardeTable(pas, *this);
    std::size_t n = 0;
    for (const auto& saisie : saisies) {
        std::string nom = Saisie(saisie);
        if (!nom.empty() && !Trouve(nom)) {
            Insere(std::move(nom));
            ++n;
        }
    }
    modifie_ = modifie_ || n > 0;
    pas.Termine();
    return n;
}

bool Postes::Renomme(std::size_t i, std::string_view saisie)
{
    std::string nom = Saisie(saisie);
    if (nom.empty() || i >= noms_.size())
        return false;
    Pas pas(pile_, "la modification du poste");
    GardeTable(pas, *this);
    noms_[i] = std::move(nom);
    modifie_ = true;
    pas.Termine();
    return true;
}

std::optional<std::string> Postes::RefusSuppression(std::size_t i, const Emploi& employe) const
{
    if (i >= noms_.size())
        return std::nullopt;
    if (noms_[i] == PosteDebitDiffere)
        return "Ce poste ne peut pas \xEAtre suprim\xE9";
    if (PosteUtilise(noms_[i]) || (employe && employe(noms_[i])))
        return "Ce poste est d\xE9j\xE0 utilis\xE9";
    return std::nullopt;
}

std::string Postes::QuestionSuppression(std::size_t i) const
{
    return "Supprimer le poste " + (i < noms_.size() ? noms_[i] : std::string()) + " ?";
}

void Postes::Supprime(std::size_t i, bool confirme, const Emploi& employe)
{
    if (i >= noms_.size() || RefusSuppression(i, employe))
        return;
    Pas pas(confirme ? pile_ : nullptr, "la suppression du poste");
    GardeTable(pas, *this);
    if (confirme)
        noms_.erase(noms_.begin() + static_cast<std::ptrdiff_t>(i));
    modifie_ = true;
    pas.Termine();
}

std::optional<std::size_t> Postes::Trouve(std::string_view nom) const
{
    const std::string cherche = MajusculeInitiale(nom);
    for (std::size_t i = 0; i < noms_.size(); ++i)
        if (MajusculeInitiale(noms_[i]) == cherche)
            return i;
    return std::nullopt;
}

void Postes::Marque(std::size_t i)
{
    if (i >= noms_.size())
        return;
    std::string marque = MajusculeInitiale(noms_[i]);
    if (marque == noms_[i])
        return;
    Pas pas(pile_, "le marquage des postes");
    GardeTable(pas, *this);
    noms_[i] = std::move(marque);
    modifie_ = true;
    pas.Termine();
}

void Postes::EcritPostes(const std::vector<std::string>& noms)
{
    Pas pas(pile_, "le marquage des postes");
    GardeTable(pas, *this);
    const std::size_t n = std::min(noms.size(), noms_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (noms[i] != noms_[i] && noms[i] == MajusculeInitiale(noms_[i])) {
            noms_[i] = noms[i];
            modifie_ = true;
        }
    }
    pas.Termine();
}
