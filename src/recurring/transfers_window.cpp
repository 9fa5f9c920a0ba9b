#include "recurring/transfers_window.h"

#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/combo.h"
#include "ui/text.h"

#include "ui_transfers_window.h"

#include <QLineEdit>

TVirement::TVirement(Messages& messages, Virements& table, const Comptes& comptes, const Postes& postes,
                     QWidget* parent)
    : TCarte(messages, table, parent), table_(table), comptes_(comptes), postes_(postes),
      ui_(std::make_unique<Ui::TVirement>())
{
    ui_->setupUi(this);
    // Both selectors take a value from their list only, neither typed nor pasted.
    for (QComboBox* selecteur : {ui_->ComboBox1, ui_->ComboBox2})
        RefuseSaisie(selecteur);
    Surveille(ui_->ComboBox1);
    Surveille(ui_->ComboBox2);
    Surveille(ui_->MaskEdit1);
    Surveille(ui_->Edit1);
    Surveille(ui_->Edit2);
    Surveille(ui_->Edit3);
    Installe({ui_->SpeedButton2, ui_->SpeedButton1, ui_->SpeedButton3, ui_->SpeedButton4, ui_->Button1,
              ui_->ListBox1, ui_->MaskEdit1},
             {ui_->ComboBox1, ui_->ComboBox2, ui_->MaskEdit1, ui_->Edit1, ui_->Edit2, ui_->Edit3});
}

TVirement::~TVirement() = default;

std::vector<std::string> TVirement::Carte() const
{
    return {Vers1252(ui_->ComboBox1->currentText()),
            Vers1252(ui_->ComboBox2->currentText()),
            Vers1252(ui_->MaskEdit1->Texte()),
            Vers1252(ui_->Edit1->text()),
            Vers1252(ui_->Edit2->text()),
            Vers1252(ui_->Edit3->text())};
}

void TVirement::MontreCarte(const std::vector<std::string>& champs)
{
    MontreDans(ui_->ComboBox1, champs[VirCompte]);
    MontreDans(ui_->ComboBox2, champs[VirPoste]);
    ui_->MaskEdit1->SetTexte(VersQ(champs[VirDate]));
    ui_->Edit1->setText(VersQ(champs[VirLibelle]));
    ui_->Edit2->setText(VersQ(champs[VirDepense]));
    ui_->Edit3->setText(VersQ(champs[VirRecette]));
}

void TVirement::RemplitSelecteurs()
{
    RemplitSelecteur(ui_->ComboBox1, comptes_.Noms());
    RemplitSelecteur(ui_->ComboBox2, postes_.Noms());
}
