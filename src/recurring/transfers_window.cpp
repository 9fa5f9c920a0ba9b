#include "recurring/transfers_window.h"

#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/combo.h"
#include "ui/qt_text.h"

#include "ui_transfers_window.h"

#include <QLineEdit>

TVirement::TVirement(Messages& messages, Virements& table, const Comptes& comptes, const Postes& postes,
                     QWidget* parent)
    : TCarte(messages, table, parent), table_(table), comptes_(comptes), postes_(postes),
      ui_(std::make_unique<Ui::TVirement>())
{
    ui_->setupUi(this);
    // Both selectors take a value from their list only, neither typed nor pasted.
    for (QComboBox* selecteur : {ui_->compte, ui_->poste})
        ChoixDansLaListe(selecteur);
    Surveille(ui_->compte);
    Surveille(ui_->poste);
    Surveille(ui_->date);
    Surveille(ui_->libelle);
    Surveille(ui_->depense);
    Surveille(ui_->recette);
    Installe({ui_->boutonPrecedent, ui_->boutonSuivant, ui_->boutonAjouter, ui_->boutonSupprimer,
              ui_->boutonFermer, ui_->listeFiches, ui_->date},
             {ui_->compte, ui_->poste, ui_->date, ui_->libelle, ui_->depense, ui_->recette});
}

TVirement::~TVirement() = default;

std::vector<std::string> TVirement::Carte() const
{
    return {Vers1252(ui_->compte->currentText()), Vers1252(ui_->poste->currentText()),
            Vers1252(ui_->date->Texte()),         Vers1252(ui_->libelle->text()),
            Vers1252(ui_->depense->text()),       Vers1252(ui_->recette->text())};
}

void TVirement::MontreCarte(const std::vector<std::string>& champs)
{
    MontreDans(ui_->compte, champs[VirCompte]);
    MontreDans(ui_->poste, champs[VirPoste]);
    ui_->date->SetTexte(VersQ(champs[VirDate]));
    ui_->libelle->setText(VersQ(champs[VirLibelle]));
    ui_->depense->setText(VersQ(champs[VirDepense]));
    ui_->recette->setText(VersQ(champs[VirRecette]));
}

void TVirement::RemplitSelecteurs()
{
    RemplitSelecteur(ui_->compte, comptes_.Noms());
    RemplitSelecteur(ui_->poste, postes_.Noms());
}
