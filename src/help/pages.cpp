#include "help/pages.h"

#include <array>

namespace {

constexpr std::array Pages = {
    PageAide{"index.html", "Sommaire", ""},
    PageAide{"premiers-pas.html", "Premiers pas", "TAccueil TPostesCourants"},
    PageAide{"fenetre-principale.html", "La fen\xEAtre principale", "TMainForm"},
    PageAide{"budget.html", "Gestion du budget", "TBudget"},
    PageAide{"comptes.html", "Gestion des comptes", "TComptes"},
    PageAide{"ajouter-compte.html", "Ajouter un compte", "TForm3"},
    PageAide{"postes.html", "Postes de budget", "TPostes"},
    PageAide{"import.html", "Importer un relev\xE9", "TImport"},
    PageAide{"virements.html", "Virements automatiques", "TVirement"},
    PageAide{"debits-differes.html",
             "Comptes \xE0 d\xE9"
             "bit diff\xE9r\xE9",
             "TDebitDiffere"},
    PageAide{"soldes.html", "Soldes des comptes", "TSoldes"},
    PageAide{"repartition.html", "R\xE9partition par postes", "TRepartition"},
    PageAide{"bilan.html", "Bilan annuel", "TBilan"},
    PageAide{"rechercher.html", "Rechercher", "TRechercher"},
    PageAide{"tableau-previsionnel.html", "Tableau pr\xE9visionnel", "TTableauP"},
    PageAide{"etat-previsions.html", "Etat des pr\xE9visions", "TEtatP"},
    PageAide{"depenses-par-poste.html",
             "D\xE9"
             "penses par poste",
             "TDepensesParPoste"},
    PageAide{"previsions-annee.html",
             "Pr\xE9visions de l'ann\xE9"
             "e",
             "TEtatAnnuel"},
    PageAide{"graphique.html", "Graphiques, impression et export", "TGraphique"},
    PageAide{"emprunts.html", "Emprunts", "TEmprunt"},
    PageAide{"placements.html", "Placements", "TPlacement"},
    PageAide{"calculatrice.html", "Calculatrice", "TPocket"},
    PageAide{"euro.html", "Euro convertisseur", "TEurof"},
    PageAide{"horloge.html", "Horloge", "THorloge"},
    PageAide{"calendrier.html", "Calendrier", "TCalendrier"},
    PageAide{"bloc-notes.html", "Bloc-notes", "TBnotes"},
    PageAide{"donnees.html",
             "Les donn\xE9"
             "es et leur enregistrement",
             "TRestauration"},
    PageAide{"touches.html", "Les touches", ""},
    PageAide{"a-propos.html", "A propos", "TAboutBox"},
    PageAide{"aide.html", "Utiliser l'aide", "TAide"},
};

} // namespace

std::span<const PageAide> PagesAide()
{
    return Pages;
}

const PageAide* PageDeClasse(std::string_view classe)
{
    if (classe.empty())
        return nullptr;
    for (const auto& p : Pages) {
        std::string_view reste = p.classes;
        while (!reste.empty()) {
            const auto fin = reste.find(' ');
            if (reste.substr(0, fin) == classe)
                return &p;
            reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
        }
    }
    return nullptr;
}
