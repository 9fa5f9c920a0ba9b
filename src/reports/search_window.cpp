#include "reports/search_window.h"

#include "ui_search_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "reports/search.h"
#include "tables/categories.h"
#include "ui/combo.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/text.h"

#include <QAbstractListModel>
#include <QKeyEvent>

// The result lines, read in place from the search's one buffer.
class ModeleResultats : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(resultats_.Taille());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() ||
            static_cast<std::size_t>(index.row()) >= resultats_.Taille())
            return {};
        return VersQ(std::string(resultats_.Ligne(static_cast<std::size_t>(index.row()))));
    }
    void Remplit(ResultatsRecherche resultats)
    {
        beginResetModel();
        resultats_ = std::move(resultats);
        endResetModel();
    }

private:
    ResultatsRecherche resultats_;
};

TRechercher::TRechercher(const Ecritures& store, const Postes& postes, Messages& messages,
                         const Horloge& horloge, QWidget* parent)
    : QDialog(parent), store_(store), postes_(postes), messages_(messages), horloge_(horloge),
      ui_(std::make_unique<Ui::TRechercher>())
{
    ui_->setupUi(this);
    modele_ = new ModeleResultats(this);
    ui_->ListBox1->setModel(modele_);
    ProtegeChiffres(ui_->ListBox1);
    ui_->ListBox1->setFont(PoliceFixe());
    connect(ui_->Button2, &QPushButton::clicked, this, &TRechercher::Button2Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a criterion runs the search once; no button is pressed by it.
    for (QWidget* champ : {static_cast<QWidget*>(ui_->MaskEdit1), static_cast<QWidget*>(ui_->MaskEdit2),
                           static_cast<QWidget*>(ui_->ComboBox1), static_cast<QWidget*>(ui_->Edit1),
                           static_cast<QWidget*>(ui_->Edit2)})
        champ->installEventFilter(this);
}

TRechercher::~TRechercher() = default;

void TRechercher::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RemplitSelecteur(ui_->ComboBox1, postes_.Noms());
    ui_->ComboBox1->insertItem(0, VersQ(std::string(TousLesPostes)));
    ui_->ComboBox1->setCurrentIndex(0);
    ui_->MaskEdit2->SetTexte(VersQ(TexteDate(horloge_.Aujourdhui())));
    ui_->MaskEdit1->setFocus();
}

bool TRechercher::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        const bool listeOuverte = objet == ui_->ComboBox1 && ui_->ComboBox1->view()->isVisible();
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && !listeOuverte) {
            Button2Click();
            return true;
        }
    }
    return QDialog::eventFilter(objet, e);
}

void TRechercher::Button2Click()
{
    const TextesRecherche lus{Vers1252(ui_->MaskEdit1->Texte()), Vers1252(ui_->MaskEdit2->Texte()),
                              Vers1252(ui_->Edit1->text()), Vers1252(ui_->Edit2->text())};
    const TextesRecherche textes = CompleteTextes(lus, horloge_.Aujourdhui());
    // The defaults are written into their fields, so that the user sees them.
    if (textes.du != lus.du)
        ui_->MaskEdit1->SetTexte(VersQ(textes.du));
    if (textes.au != lus.au)
        ui_->MaskEdit2->SetTexte(VersQ(textes.au));
    if (textes.bas != lus.bas)
        ui_->Edit1->setText(VersQ(textes.bas));
    if (textes.haut != lus.haut)
        ui_->Edit2->setText(VersQ(textes.haut));

    const auto poste = Essaie1252(ui_->ComboBox1->currentText());
    modele_->Remplit({});
    CriteresRecherche criteres;
    const bool bornes =
        Garde(messages_, [&] { criteres = LitCriteres(textes, poste.value_or(std::string())); });
    // A category text the ledger cannot hold matches no entry.
    if (!bornes || !poste)
        return;
    ResultatsRecherche resultats = Recherche(store_, criteres);
    const auto fautif = resultats.TexteFautif();
    modele_->Remplit(std::move(resultats));
    if (fautif)
        messages_.Erreur(VersQ(ErreurConversion::Flottant(*fautif).what()));
}
