#include "reports/search_window.h"

#include "ui_search_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "ledger/store.h"
#include "reports/search.h"
#include "tables/categories.h"
#include "ui/combo.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <cstdio>

TRechercher::TRechercher(const Ecritures& store, const Postes& postes, Messages& messages,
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
    PresenteGrille(ui_->listeResultats, modele_);
    ui_->listeResultats->setFont(PoliceFixe());
    ui_->listeResultats->setWordWrap(false);
    ui_->listeResultats->verticalHeader()->setDefaultSectionSize(20);
    ui_->listeResultats->horizontalHeader()->setStretchLastSection(false);
    ui_->listeResultats->horizontalHeader()->setSortIndicatorShown(true);
    ui_->listeResultats->horizontalHeader()->setSectionsClickable(true);
    ui_->listeResultats->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The amounts as stored are 15 characters wide: their columns hold that many whole, and
    // the date its ten.
    const QFontMetrics mesure(ui_->listeResultats->font());
    const int marge = 2 * ui_->listeResultats->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int largeurs[] = {14, 10, 18, 22, 16, 16};
    for (int c = 0; c < TableResultats::NombreColonnes; ++c)
        ui_->listeResultats->setColumnWidth(
            c, mesure.horizontalAdvance(QString(largeurs[c], QLatin1Char('0'))) + marge);
    // The description takes what the window gives beyond its design width; a narrower window
    // scrolls the list sideways, as it always did.
    EtireColonne(ui_->listeResultats, 3, false);
    connect(ui_->listeResultats->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int colonne, Qt::SortOrder ordre) {
                if (colonne < 0)
                    return;
                ordre_ = table_.Ordre(resultats_, colonne, ordre == Qt::AscendingOrder);
                modele_->Recharge();
            });
    connect(ui_->listeResultats, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { OuvreResultat(i.row()); });
    ui_->listeResultats->installEventFilter(this);
    auto* commandes = new CommandesTableau(
        this,
        [this] {
            TableauExport t = table_.Tableau(resultats_, ordre_);
            t.titre = "Rechercher";
            t.periode = Vers1252(QStringLiteral("Du %1 au %2").arg(ui_->du->Texte(), ui_->au->Texte()));
            // yyyy-mm-dd, so that the files of one search sort by date.
            auto jour = [](const QString& date) {
                const std::string cle = CleDate(Vers1252(date));
                return cle.size() == 8 ? cle.substr(0, 4) + "-" + cle.substr(4, 2) + "-" + cle.substr(6)
                                       : cle;
            };
            t.nomFichier = NomFichierRapport({"Recherche", jour(ui_->du->Texte()), jour(ui_->au->Texte())});
            return t;
        },
        horloge_, messages_);
    ui_->rangeeBoutons->addWidget(commandes->Bouton());
    connect(ui_->boutonRechercher, &QPushButton::clicked, this, &TRechercher::rechercherClicked);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a criterion runs the search once; no button is pressed by it.
    for (QWidget* champ : {static_cast<QWidget*>(ui_->du), static_cast<QWidget*>(ui_->au),
                           static_cast<QWidget*>(ui_->poste), static_cast<QWidget*>(ui_->description),
                           static_cast<QWidget*>(ui_->montantMin), static_cast<QWidget*>(ui_->montantMax)})
        champ->installEventFilter(this);
}

TRechercher::~TRechercher() = default;

void TRechercher::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RemplitSelecteur(ui_->poste, postes_.Noms());
    ui_->poste->insertItem(0, VersQ(std::string(TousLesPostes)));
    ui_->poste->setCurrentIndex(0);
    ui_->au->SetTexte(VersQ(TexteDate(horloge_.Aujourdhui())));
    ui_->du->setFocus();
    if (detail_) {
        const DetailRapport detail = *detail_;
        detail_.reset();
        MontreDetail(detail);
    }
}

void TRechercher::MontreDetail(const DetailRapport& detail)
{
    const CriteresRecherche criteres = CriteresDuDetail(detail);
    auto date = [](const std::string& cle, int jour) {
        char t[16];
        std::snprintf(t, sizeof t, "%02d/%s/%s", jour, cle.substr(4, 2).c_str(), cle.substr(0, 4).c_str());
        return QString::fromLatin1(t);
    };
    // The last day the month really has, as the user would type it.
    const int an = std::stoi(criteres.au.substr(0, 4)), mois = std::stoi(criteres.au.substr(4, 2));
    const int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissextile = (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
    ui_->du->SetTexte(date(criteres.du, 1));
    ui_->au->SetTexte(date(criteres.au, mois == 2 && bissextile ? 29 : jours[mois - 1]));
    const int index =
        ui_->poste->findText(VersQ(detail.poste), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        ui_->poste->setCurrentIndex(index);
    else
        ui_->poste->setEditText(VersQ(detail.poste));
    ui_->listeResultats->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Montre(Recherche(store_, criteres));
    MontreTotaux();
    ui_->listeResultats->setFocus();
}

bool TRechercher::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        const bool listeOuverte = objet == ui_->poste && ui_->poste->view()->isVisible();
        if (objet == ui_->listeResultats) {
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
                ui_->listeResultats->currentIndex().isValid()) {
                OuvreResultat(ui_->listeResultats->currentIndex().row());
                return true;
            }
            return QDialog::eventFilter(objet, e);
        }
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && !listeOuverte) {
            rechercherClicked();
            return true;
        }
    }
    return QDialog::eventFilter(objet, e);
}

void TRechercher::rechercherClicked()
{
    const TextesRecherche lus{Vers1252(ui_->du->Texte()), Vers1252(ui_->au->Texte()),
                              Vers1252(ui_->montantMin->text()), Vers1252(ui_->montantMax->text()),
                              Vers1252(ui_->description->text())};
    const TextesRecherche textes = CompleteTextes(lus, horloge_.Aujourdhui());
    // The defaults are written into their fields, so that the user sees them.
    if (textes.du != lus.du)
        ui_->du->SetTexte(VersQ(textes.du));
    if (textes.au != lus.au)
        ui_->au->SetTexte(VersQ(textes.au));
    if (textes.bas != lus.bas)
        ui_->montantMin->setText(VersQ(textes.bas));
    if (textes.haut != lus.haut)
        ui_->montantMax->setText(VersQ(textes.haut));

    const auto poste = Essaie1252(ui_->poste->currentText());
    Montre({});
    ui_->listeResultats->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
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
    ui_->totaux->setText(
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
    choix.ecriture = Ecriture(store_, resultats_.Position(i));
    accept();
    if (surChoix_)
        surChoix_(choix);
}
