#include "recurring/chosen_days.h"

#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"

#include <functional>
#include <unordered_map>

namespace {

constexpr std::string_view Entete = "VARNEL JOURS 1";
constexpr std::string_view Virement = "VIREMENT";
constexpr std::string_view Debit = "DEBIT";

// A transfer is the same one with a new amount, or a new label, or a new category, not all
// three: another transfer typed on the same account and day takes no one's day.
const std::vector<std::vector<std::size_t>> ClesVirement = {{VirCompte, VirDate, VirLibelle},
                                                            {VirCompte, VirDate, VirPoste}};
// A deferred debit is all accounts and dates: its whole text.
const std::vector<std::vector<std::size_t>> ClesDebit = {};

// "0", or a day that some month lacks.
bool LitJour(std::string_view t, int& jour, bool zeroAdmis)
{
    if (t.empty() || t.size() > 2 || t.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    jour = t.size() == 1 ? t[0] - '0' : (t[0] - '0') * 10 + (t[1] - '0');
    return (zeroAdmis && jour == 0) || (jour >= 29 && jour <= 31);
}

// The text up to the next TAB, which is consumed; false when there is none.
bool Champ(std::string_view& reste, std::string_view& champ)
{
    const auto tab = reste.find('\t');
    if (tab == std::string_view::npos)
        return false;
    champ = reste.substr(0, tab);
    reste.remove_prefix(tab + 1);
    return true;
}

std::string Cle(std::string_view fiche, std::size_t nbChamps, const std::vector<std::size_t>& cles)
{
    const auto champs = LitChamps(fiche, nbChamps);
    std::string cle;
    for (std::size_t k : cles) {
        cle += champs[k];
        cle += '\t';
    }
    return cle;
}

std::vector<JoursChoisis::Entree> Entrees(const std::vector<std::string>& fiches,
                                          const std::vector<JoursFiche>& jours)
{
    std::vector<JoursChoisis::Entree> r;
    for (std::size_t i = 0; i < fiches.size() && i < jours.size(); ++i)
        // Only what the file can hold and give back: a record longer than a card allows (a
        // hand-edited file) goes by its own day.
        if (jours[i] != JoursFiche{} && !fiches[i].empty() && fiches[i].size() <= LongueurMaxFiche)
            r.push_back({jours[i], fiches[i]});
    return r;
}

std::string Jour(int j)
{
    return std::to_string(j);
}

} // namespace

std::vector<JoursFiche> Associe(const std::vector<JoursChoisis::Entree>& entrees,
                                const std::vector<std::string>& fiches, std::size_t nbChamps,
                                const std::vector<std::vector<std::size_t>>& cles)
{
    std::vector<JoursFiche> jours(fiches.size());
    if (entrees.empty())
        return jours;
    std::vector<bool> pris(entrees.size()), associe(fiches.size());
    // The entries waiting for each text, in order; `prochain` is the first not yet taken.
    struct File
    {
        std::vector<std::size_t> entrees;
        std::size_t prochain = 0;
    };
    // One pass per way of telling a record: its whole text first.
    auto passe = [&](const std::function<std::string(const std::string&)>& cle) {
        std::unordered_map<std::string, File> files;
        for (std::size_t e = 0; e < entrees.size(); ++e)
            if (!pris[e])
                files[cle(entrees[e].fiche)].entrees.push_back(e);
        if (files.empty())
            return;
        for (std::size_t i = 0; i < fiches.size(); ++i) {
            if (associe[i])
                continue;
            const auto t = files.find(cle(fiches[i]));
            if (t == files.end() || t->second.prochain == t->second.entrees.size())
                continue;
            const std::size_t e = t->second.entrees[t->second.prochain++];
            pris[e] = associe[i] = true;
            jours[i] = entrees[e].jours;
        }
    };
    passe([](const std::string& f) { return f; });
    for (const auto& champs : cles)
        passe([&](const std::string& f) { return Cle(f, nbChamps, champs); });
    return jours;
}

JoursChoisis::JoursChoisis(const Virements& virements, const DebitsDifferes& debits)
    : virements_(virements), debits_(debits)
{}

void JoursChoisis::Charge(const std::string& base)
{
    entreesVir_.clear();
    entreesDdf_.clear();
    const std::string nom = NomFichier(base, Extension());
    fichier_.Charge(nom, [&](const std::vector<std::string>& lignes) { Lit(lignes, nom); });
}

void JoursChoisis::Lit(const std::vector<std::string>& lignes, const std::string& nom)
{
    std::vector<Entree> vir, ddf;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        std::string_view reste = lignes[i], sorte, jour;
        if (i == 0 && reste == Entete)
            continue;
        if (i > 0 && reste.empty())
            continue;
        Entree e;
        bool lu = i > 0 && Champ(reste, sorte);
        if (lu && sorte == Virement)
            lu = Champ(reste, jour) && LitJour(jour, e.jours[0], false);
        else if (lu && sorte == Debit) {
            std::string_view autre;
            lu = Champ(reste, jour) && LitJour(jour, e.jours[0], true) && Champ(reste, autre) &&
                 LitJour(autre, e.jours[1], true) && e.jours != JoursFiche{};
        } else
            lu = false;
        lu = lu && !reste.empty() && reste.size() <= LongueurMaxFiche;
        if (!lu)
            throw ErreurFichier("Le fichier " + nom + " est ab\xEEm\xE9 (ligne " + std::to_string(i + 1) +
                                    ") : il n'est pas lu, et il ne sera pas enregistr\xE9. Les virements "
                                    "et d\xE9"
                                    "bits diff\xE9r\xE9s passent au jour de leur date.",
                                nom);
        e.fiche = std::string(reste);
        (sorte == Virement ? vir : ddf).push_back(std::move(e));
    }
    entreesVir_ = std::move(vir);
    entreesDdf_ = std::move(ddf);
}

std::vector<JoursFiche> JoursChoisis::DesVirements() const
{
    return Associe(entreesVir_, virements_.Fiches(), NbChampsVirement, ClesVirement);
}

std::vector<JoursFiche> JoursChoisis::DesDebits() const
{
    return Associe(entreesDdf_, debits_.Fiches(), NbChampsDebit, ClesDebit);
}

void JoursChoisis::NoteVirements(const std::vector<std::string>& fiches, const std::vector<JoursFiche>& jours)
{
    entreesVir_ = Entrees(fiches, jours);
}

void JoursChoisis::NoteDebits(const std::vector<std::string>& fiches, const std::vector<JoursFiche>& jours)
{
    entreesDdf_ = Entrees(fiches, jours);
}

std::vector<std::string> JoursChoisis::Lignes() const
{
    std::vector<std::string> r;
    // A list whose file was not read would match nothing: its entries stay as they came.
    const bool virLu = !lu_ || lu_(virements_), ddfLu = !lu_ || lu_(debits_);
    const auto vir = virLu ? Entrees(virements_.Fiches(), DesVirements()) : entreesVir_;
    const auto ddf = ddfLu ? Entrees(debits_.Fiches(), DesDebits()) : entreesDdf_;
    if (vir.empty() && ddf.empty() && !fichier_.Existe())
        return r;
    r.emplace_back(Entete);
    for (const auto& e : vir)
        if (e.jours[0] != 0)
            r.push_back(std::string(Virement) + '\t' + Jour(e.jours[0]) + '\t' + e.fiche);
    for (const auto& e : ddf)
        r.push_back(std::string(Debit) + '\t' + Jour(e.jours[0]) + '\t' + Jour(e.jours[1]) + '\t' + e.fiche);
    return r;
}

void JoursChoisis::Sauve(const std::string& base)
{
    fichier_.Sauve(NomFichier(base, Extension()), Lignes());
}

void JoursChoisis::Enregistre()
{
    fichier_.Enregistre();
}
