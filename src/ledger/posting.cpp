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

// The posted message, then one line per record left out, then where to mend them.
std::string Message(bool poste, const char* effectue, const std::vector<std::string>& nonPostes,
                    const char* fenetre)
{
    std::string m = poste ? effectue : "";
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

} // namespace

std::string EcheanceSuivante(std::string_view date)
{
    if (!DateValide(date))
        return std::string(date);
    const Date suivante =
        MoisSuivant(Date{Nombre(date.substr(6, 4)), Nombre(date.substr(3, 2)), Nombre(date.substr(0, 2))});
    char tampon[24];
    std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d", suivante.jour, suivante.mois, suivante.annee);
    return tampon;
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
                const std::vector<std::string>& comptes)
{
    const std::string cleDuJour = CleDate(TexteDate(aujourdhui));
    bool poste = false;
    std::vector<std::string> nonPostes;
    for (auto& fiche : virements) {
        auto champs = LitChamps(fiche, NbChampsVirement);
        const std::string echeance = champs[VirDate];
        if (!Echue(echeance, cleDuJour))
            continue;
        if (!Existe(comptes, champs[VirCompte])) {
            const std::string& nom = champs[VirLibelle].empty() ? champs[VirPoste] : champs[VirLibelle];
            nonPostes.push_back("virement " + (nom.empty() ? "" : "\xAB " + nom + " \xBB ") + "du " +
                                echeance + ", " + Absent(champs[VirCompte]));
            continue;
        }
        if (!CodeCompteTientSurTrois(champs[VirCompte]))
            continue;
        champs[VirDate] = EcheanceSuivante(echeance);
        fiche = JointChamps(champs);
        poste = true;
        AjouteAttente(
            store, champs[VirCompte], echeance,
            {echeance, champs[VirPoste], champs[VirLibelle], champs[VirDepense], champs[VirRecette]});
    }
    return {poste, Message(poste, "Virement automatique effectu\xE9", nonPostes,
                           "Fichier > Virements automatiques")};
}

Passage Differe(Ecritures& store, std::vector<std::string>& debits, const Date& aujourdhui,
                const std::vector<std::string>& comptes)
{
    const std::string cleDuJour = CleDate(TexteDate(aujourdhui));
    const std::string echeanceDe = "Ech\xE9"
                                   "ance ";
    bool poste = false;
    std::vector<std::string> nonPostes;
    for (auto& fiche : debits) {
        auto champs = LitChamps(fiche, NbChampsDebit);
        const std::string cloture = champs[DdfCloture], echeance = champs[DdfDebit];
        const std::string& a = champs[DdfCompteA];
        const std::string& b = champs[DdfCompteB];
        if (!DateValide(cloture) || !Echue(echeance, cleDuJour))
            continue;
        const std::string nom = "d\xE9"
                                "bit diff\xE9r\xE9 " +
                                a + " <-- " + b + " du " + echeance + ", ";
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
        champs[DdfDebit] = EcheanceSuivante(echeance);
        champs[DdfCloture] = EcheanceSuivante(cloture);
        fiche = JointChamps(champs);
        const double total = CalculTot(store, a, CleDate(cloture));
        const std::string montant = FormatGeneral(std::fabs(total));
        // Refunds beyond the spending: the money goes back from A to B.
        const bool rembourse = total < 0;
        const std::string debitDiffere(PosteDebitDiffere);
        poste = true;
        AjouteAttente(
            store, a, echeance,
            {echeance, debitDiffere, echeanceDe + b, rembourse ? montant : "", rembourse ? "" : montant});
        AjouteAttente(
            store, b, echeance,
            {echeance, debitDiffere, echeanceDe + a, rembourse ? "" : montant, rembourse ? montant : ""});
    }
    return {poste, Message(poste,
                           "D\xE9"
                           "bit diff\xE9r\xE9 effectu\xE9",
                           nonPostes,
                           "Fichier > D\xE9"
                           "bits diff\xE9r\xE9s")};
}
