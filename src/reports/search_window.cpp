#include "reports/search_window.h"

#include "ui_search_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "ledger/store.h"
#include "reports/search.h"
#include "tables/categories_window.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/table_commands.h"
#include "ui/text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

TRechercher::TRechercher(const Ecritures& store, const TPostes& postes, Messages& messages,
                         const Horloge& horloge, QWidget* parent)
    : QDialog(parent), store_(store), postes_(postes), messages_(messages), horloge_(horloge),
      ui_(std::make_unique<Ui::TRechercher>()), table_(store, {})
{
    ui_->setupUi(this);
    modele_ = new ModeleGrille({QStringLiteral("Compte"), QStringLiteral("Date"), QStringLiteral("Poste"),
                                QStringLiteral("Description"), QStringLiteral("Dépenses"),
                                QStringLiteral("Recettes")},
                               this);
    for (int c = 0; c < TableResultats::NombreColonnes; ++c)
        modele_->Aligne(c, (c >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    modele_->Presente([this] { return ordre_.size(); },
                      [this](std::size_t r, int c) { return table_.Cellule(resultats_, ordre_[r], c); });
    PresenteGrille(ui_->ListBox1, modele_);
    ui_->ListBox1->setFont(PoliceFixe());
    ui_->ListBox1->setWordWrap(false);
    ui_->ListBox1->verticalHeader()->setDefaultSectionSize(20);
    ui_->ListBox1->horizontalHeader()->setStretchLastSection(false);
    ui_->ListBox1->horizontalHeader()->setSortIndicatorShown(true);
    ui_->ListBox1->horizontalHeader()->setSectionsClickable(true);
    ui_->ListBox1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The amounts as stored are 15 characters wide: their columns hold that many whole, and
    // the date its ten.
    const QFontMetrics mesure(ui_->ListBox1->font());
    const int marge = 2 * ui_->ListBox1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int largeurs[] = {14, 10, 18, 22, 16, 16};
    for (int c = 0; c < TableResultats::NombreColonnes; ++c)
        ui_->ListBox1->setColumnWidth(c, mesure.horizontalAdvance(QString(largeurs[c], QLatin1Char('0'))) +
                                             marge);
    connect(ui_->ListBox1->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int colonne, Qt::SortOrder ordre) {
                if (colonne < 0)
                    return;
                ordre_ = table_.Ordre(resultats_, colonne, ordre == Qt::AscendingOrder);
                modele_->Recharge();
            });
    connect(ui_->ListBox1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { OuvreResultat(i.row()); });
    ui_->ListBox1->installEventFilter(this);
    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = table_.Tableau(resultats_, ordre_);
            t.titre = "Rechercher";
            t.periode =
                Vers1252(QStringLiteral("Du %1 au %2").arg(ui_->MaskEdit1->Texte(), ui_->MaskEdit2->Texte()));
            return t;
        },
        horloge_, messages_);
    ui_->rangeeBoutons->addWidget(commandes->Bouton());
    connect(ui_->Button2, &QPushButton::clicked, this, &TRechercher::Button2Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a criterion runs the search once; no button is pressed by it.
    for (QWidget* champ : {static_cast<QWidget*>(ui_->MaskEdit1), static_cast<QWidget*>(ui_->MaskEdit2),
                           static_cast<QWidget*>(ui_->ComboBox1), static_cast<QWidget*>(ui_->EditDescription),
                           static_cast<QWidget*>(ui_->Edit1), static_cast<QWidget*>(ui_->Edit2)})
        champ->installEventFilter(this);
}

TRechercher::~TRechercher() = default;

void TRechercher::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    postes_.LitPostes(ui_->ComboBox1);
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
        if (objet == ui_->ListBox1) {
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
                ui_->ListBox1->currentIndex().isValid()) {
                OuvreResultat(ui_->ListBox1->currentIndex().row());
                return true;
            }
            return QDialog::eventFilter(objet, e);
        }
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
                              Vers1252(ui_->Edit1->text()), Vers1252(ui_->Edit2->text()),
                              Vers1252(ui_->EditDescription->text())};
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
    Montre({});
    ui_->ListBox1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    MontreTotaux();
    CriteresRecherche criteres;
    const bool bornes =
        Garde(messages_, [&] { criteres = LitCriteres(textes, poste.value_or(std::string())); });
    // A category text the ledger cannot hold matches no entry.
    if (!bornes || !poste)
        return;
    ResultatsRecherche resultats = Recherche(store_, criteres);
    const auto fautif = resultats.TexteFautif();
    Montre(std::move(resultats));
    MontreTotaux();
    if (fautif)
        messages_.Erreur(VersQ(ErreurConversion::Flottant(*fautif).what()));
}

void TRechercher::Montre(ResultatsRecherche resultats)
{
    resultats_ = std::move(resultats);
    ordre_.resize(resultats_.Taille());
    for (std::size_t i = 0; i < ordre_.size(); ++i)
        ordre_[i] = i;
    modele_->Recharge();
}

void TRechercher::MontreTotaux()
{
    const ResultatsRecherche& r = resultats_;
    const QString nombre =
        r.Taille() == 1 ? QStringLiteral("1 écriture") : QStringLiteral("%1 écritures").arg(r.Taille());
    ui_->LabelTotaux->setText(
        QStringLiteral("%1    Dépenses : %2    Recettes : %3")
            .arg(nombre, VersQ(FormatMontant(r.TotalDepenses())), VersQ(FormatMontant(r.TotalRecettes()))));
}

void TRechercher::SetComptes(std::vector<std::string> noms)
{
    table_ = TableResultats(store_, noms);
    modele_->Rafraichit();
}

void TRechercher::OuvreResultat(int rangee)
{
    if (rangee < 0 || rangee >= modele_->rowCount())
        return;
    const std::size_t i = ordre_[static_cast<std::size_t>(rangee)];
    const std::string_view ligne = store_.Ligne(resultats_.Position(i));
    Choix choix;
    choix.compte = table_.Cellule(resultats_, i, 0);
    double annee = 0, mois = 0;
    if (ligne.size() < 13 || !EssaieLitMontant(ligne.substr(3, 4), annee) ||
        !EssaieLitMontant(ligne.substr(7, 2), mois))
        return;
    choix.annee = static_cast<int>(annee);
    choix.mois = static_cast<int>(mois);
    choix.date = table_.Cellule(resultats_, i, 1);
    choix.poste = table_.Cellule(resultats_, i, 2);
    choix.description = table_.Cellule(resultats_, i, 3);
    accept();
    if (surChoix_)
        surChoix_(choix);
}
