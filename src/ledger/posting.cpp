#include "ledger/posting.h"

#include "common/amount.h"
#include "common/text.h"
#include "recurring/deferred_debits.h"
#include "recurring/transfers.h"
#include "tables/categories.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int Nombre(std::string_view t)
{
    int v = 0;
    for (char c : t)
        v = v * 10 + (c - '0');
    return v;
}

Date LitDate(std::string_view date)
{
    return {Nombre(date.substr(6, 4)), Nombre(date.substr(3, 2)), Nombre(date.substr(0, 2))};
}

// The day the date comes back to: the chosen one only while the date stands on the last day
// of a month too short for it, which is where a posting leaves it.
int JourVoulu(const Date& d, int jour)
{
    if (jour > d.jour && jour <= 31 && d.jour == JoursDuMois(d.annee, d.mois))
        return jour;
    return d.jour;
}

// Columns 0 to 4 of a pending row of the account, in the month of the due date.
void AjouteAttente(Ecritures& store, std::string_view nomCompte, std::string_view echeance,
                   const std::string (&cellules)[5])
{
    std::string prefixe = CodeCompte(nomCompte);
    prefixe += echeance.substr(6, 4);
    prefixe += echeance.substr(3, 2);
    prefixe += RangeeAttente;
    for (int c = 0; c < 5; ++c) {
        std::string ligne = prefixe;
        ligne += static_cast<char>('0' + c);
        ligne += cellules[c];
        store.Ajoute(ligne);
    }
}

bool Echue(std::string_view date, const std::string& cleDuJour)
{
    return DateValide(date) && !(cleDuJour < CleDate(date));
}

bool Existe(const std::vector<std::string>& comptes, std::string_view nom)
{
    return std::find(comptes.begin(), comptes.end(), nom) != comptes.end();
}

std::string Absent(std::string_view nom)
{
    return "le compte \xAB " + std::string(nom) + " \xBB n'est pas dans la liste des comptes";
}

const char* const Inexistante = "cette date n'existe pas";

// An amount as typed, to the cent when it reads (a transfer's amounts are posted as typed).
std::string Montant(std::string_view texte)
{
    const std::string_view t = Rogne(texte);
    if (const auto decimal = MontantDecimal(t); decimal && !decimal->empty())
        return *decimal;
    return std::string(t);
}

// "05/03/2026 Loyer : 500,00 de Banque": what a transfer posted, and where.
std::string LigneVirement(const std::vector<std::string>& champs, const std::string& echeance)
{
    std::string nom(Rogne(champs[VirLibelle]));
    if (nom.empty())
        nom = Rogne(champs[VirPoste]);
    if (nom.empty())
        nom = "(sans libell\xE9)";
    const std::string depense = Montant(champs[VirDepense]), recette = Montant(champs[VirRecette]);
    const std::string& compte = champs[VirCompte];
    std::string quoi;
    if (!depense.empty())
        quoi = depense + " de " + compte;
    if (!recette.empty())
        quoi += (quoi.empty() ? "" : " et ") + recette + " sur " + compte;
    if (quoi.empty())
        quoi = "sans montant, " + compte;
    return echeance + " " + nom + " : " + quoi;
}

// The posted message, a line for each posting, then one line per record left out, then where
// to mend them.
std::string Message(const char* effectue, const std::vector<std::string>& postes,
                    const std::vector<std::string>& nonPostes, const char* fenetre)
{
    std::string m = postes.empty() ? "" : effectue;
    for (const auto& p : postes)
        m += '\n' + p;
    for (const auto& n : nonPostes) {
        if (!m.empty())
            m += '\n';
        m += "Non effectu\xE9 : " + n + ".";
    }
    if (!nonPostes.empty()) {
        m += nonPostes.size() == 1 ? "\nCorrigez sa fiche : " : "\nCorrigez leur fiche : ";
        m += fenetre;
        m += '.';
    }
    return m;
}

JoursFiche* JoursDe(std::vector<JoursFiche>* jours, std::size_t i, std::size_t n)
{
    if (!jours)
        return nullptr;
    if (jours->size() != n)
        jours->resize(n);
    return &(*jours)[i];
}

// Moves a date one month on and keeps its day beside it.
void Avance(std::string& date, int* jour)
{
    const int choisi = jour ? *jour : 0;
    const std::string avant = date;
    date = EcheanceSuivante(avant, choisi);
    if (jour)
        *jour = JourAGarder(avant, choisi);
}

} // namespace

std::string EcheanceSuivante(std::string_view date, int jour)
{
    if (!DateValide(date))
        return std::string(date);
    const Date d = LitDate(date);
    int annee = d.annee, mois = d.mois;
    MoisSuivant(annee, mois);
    const int j = std::min(JourVoulu(d, jour), JoursDuMois(annee, mois));
    char tampon[24];
    std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d", j, mois, annee);
    return tampon;
}

int JourAGarder(std::string_view date, int jour)
{
    if (!DateValide(date))
        return 0;
    const Date d = LitDate(date);
    const int voulu = JourVoulu(d, jour);
    int annee = d.annee, mois = d.mois;
    MoisSuivant(annee, mois);
    return voulu > JoursDuMois(annee, mois) ? voulu : 0;
}

bool DateImpossible(std::string_view t)
{
    if (t.size() != 10 || t[2] != '/' || t[5] != '/')
        return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    return !DateValide(t);
}

double CalculTot(const Ecritures& store, std::string_view nomCompte, std::string_view cle)
{
    const std::string code = CodeCompte(nomCompte);
    long double total = 0;
    for (std::size_t i = 0; i < store.Taille(); ++i) {
        const std::string_view ligne = store.Ligne(i);
        if (ligne.size() < 13 || ligne.substr(0, 3) != code || ligne[12] != '0')
            continue;
        if (CleDate(ligne.substr(13)) > cle)
            continue;
        double depense = 0, recette = 0;
        const std::string_view d = CelluleVoisine(store, i, 3, '3');
        const std::string_view r = CelluleVoisine(store, i, 4, '4');
        if ((!d.empty() && !EssaieLitMontant(d, depense)) || (!r.empty() && !EssaieLitMontant(r, recette)))
            continue;
        total += static_cast<long double>(depense) - recette;
    }
    return static_cast<double>(total);
}

Passage VirAuto(Ecritures& store, std::vector<std::string>& virements, const Date& aujourdhui,
                const std::vector<std::string>& comptes, std::vector<JoursFiche>* jours)
{
    const std::string cleDuJour = CleDate(TexteDate(aujourdhui));
    std::vector<std::string> postes, nonPostes;
    for (std::size_t i = 0; i < virements.size(); ++i) {
        std::string& fiche = virements[i];
        auto champs = LitChamps(fiche, NbChampsVirement);
        const std::string echeance = champs[VirDate];
        const std::string& nom = champs[VirLibelle].empty() ? champs[VirPoste] : champs[VirLibelle];
        const std::string quel =
            "virement " + (nom.empty() ? "" : "\xAB " + nom + " \xBB ") + "du " + echeance;
        // Never due, and without a word the user would wait for it month after month.
        if (DateImpossible(echeance)) {
            nonPostes.push_back(quel + ", " + Inexistante);
            continue;
        }
        if (!Echue(echeance, cleDuJour))
            continue;
        if (!Existe(comptes, champs[VirCompte])) {
            nonPostes.push_back(quel + ", " + Absent(champs[VirCompte]));
            continue;
        }
        if (!CodeCompteTientSurTrois(champs[VirCompte]))
            continue;
        JoursFiche* j = JoursDe(jours, i, virements.size());
        Avance(champs[VirDate], j ? &(*j)[0] : nullptr);
        fiche = JointChamps(champs);
        postes.push_back(LigneVirement(champs, echeance));
        AjouteAttente(
            store, champs[VirCompte], echeance,
            {echeance, champs[VirPoste], champs[VirLibelle], champs[VirDepense], champs[VirRecette]});
    }
    return {!postes.empty(), Message("Virement automatique effectu\xE9", postes, nonPostes,
                                     "Fichier > Virements automatiques")};
}

Passage Differe(Ecritures& store, std::vector<std::string>& debits, const Date& aujourdhui,
                const std::vector<std::string>& comptes, std::vector<JoursFiche>* jours)
{
    const std::string cleDuJour = CleDate(TexteDate(aujourdhui));
    const std::string echeanceDe = "Ech\xE9"
                                   "ance ";
    std::vector<std::string> postes, nonPostes;
    for (std::size_t i = 0; i < debits.size(); ++i) {
        std::string& fiche = debits[i];
        auto champs = LitChamps(fiche, NbChampsDebit);
        const std::string cloture = champs[DdfCloture], echeance = champs[DdfDebit];
        const std::string& a = champs[DdfCompteA];
        const std::string& b = champs[DdfCompteB];
        const std::string nom = "d\xE9"
                                "bit diff\xE9r\xE9 " +
                                a + " <-- " + b + " du " + echeance + ", ";
        if (DateImpossible(echeance)) {
            nonPostes.push_back(nom + Inexistante);
            continue;
        }
        if (DateImpossible(cloture)) {
            nonPostes.push_back(nom + "la date de cl\xF4ture " + cloture + " n'existe pas");
            continue;
        }
        if (!DateValide(cloture) || !Echue(echeance, cleDuJour))
            continue;
        if (!Existe(comptes, a) || !Existe(comptes, b)) {
            nonPostes.push_back(nom + Absent(Existe(comptes, a) ? b : a));
            continue;
        }
        if (!CodeCompteTientSurTrois(a) || !CodeCompteTientSurTrois(b))
            continue;
        if (CodeCompte(a) == CodeCompte(b)) {
            nonPostes.push_back(nom + (a == b ? "le compte \xE0 d\xE9"
                                                "biter est le compte \xE0 d\xE9"
                                                "bit diff\xE9r\xE9 lui-m\xEAme"
                                              : "les deux comptes tiennent les m\xEAmes \xE9"
                                                "critures"));
            continue;
        }
        JoursFiche* j = JoursDe(jours, i, debits.size());
        Avance(champs[DdfDebit], j ? &(*j)[1] : nullptr);
        Avance(champs[DdfCloture], j ? &(*j)[0] : nullptr);
        fiche = JointChamps(champs);
        const double total = CalculTot(store, a, CleDate(cloture));
        const std::string montant = FormatGeneral(std::fabs(total));
        // Refunds beyond the spending: the money goes back from A to B.
        const bool rembourse = total < 0;
        const std::string debitDiffere(PosteDebitDiffere);
        postes.push_back(echeance + " " + a + (rembourse ? " --> " : " <-- ") + b + " : " +
                         FormatMontant(std::fabs(total)) + (rembourse ? " rembours\xE9s" : ""));
        AjouteAttente(
            store, a, echeance,
            {echeance, debitDiffere, echeanceDe + b, rembourse ? montant : "", rembourse ? "" : montant});
        AjouteAttente(
            store, b, echeance,
            {echeance, debitDiffere, echeanceDe + a, rembourse ? "" : montant, rembourse ? montant : ""});
    }
    return {!postes.empty(), Message("D\xE9"
                                     "bit diff\xE9r\xE9 effectu\xE9",
                                     postes, nonPostes,
                                     "Fichier > D\xE9"
                                     "bits diff\xE9r\xE9s")};
}
