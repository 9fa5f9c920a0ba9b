#include "ledger/budget_window.h"
#include "ui_budget_window.h"

#include "common/date.h"
#include "common/text.h"
#include "tables/categories.h"
#include "tables/categories_window.h"
#include "ui/combo.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/mask_edit.h"
#include "ui/messages.h"
#include "ui/table_commands.h"
#include "ui/text.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

// The grid shows the month model's cells; they are the only copy.
class ModeleMois : public QAbstractTableModel
{
public:
    ModeleMois(const Mois& mois, QObject* parent) : QAbstractTableModel(parent), mois_(mois) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : NbRangees; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : NbColonnes;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return VersQ(mois_.Cellule(index.column(), index.row()));
        if (role == Qt::TextAlignmentRole) {
            if (index.column() == ColDepenses || index.column() == ColRecettes)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            if (index.column() == ColPointage)
                return QVariant::fromValue(Qt::AlignCenter);
        }
        return {};
    }
    void Rafraichit() { emit dataChanged(index(0, 0), index(NbRangees - 1, NbColonnes - 1)); }

private:
    const Mois& mois_;
};

namespace {

constexpr int LargeursColonnes[NbColonnes] = {90, 160, 212, 100, 100, 10};

} // namespace

TBudget::TBudget(Messages& messages, const Horloge& horloge, TPostes& postes, QWidget* parent)
    : TBudget(messages, horloge, postes, horloge.Aujourdhui(), parent)
{}

// One reading of the clock gives both the year and the month, even at the turn of a year.
TBudget::TBudget(Messages& messages, const Horloge& horloge, TPostes& postes, const Date& aujourdhui,
                 QWidget* parent)
    : QWidget(parent), messages_(messages), horloge_(horloge), postes_(postes),
      budget_(aujourdhui.annee, aujourdhui.mois), ui_(std::make_unique<Ui::TBudget>())
{
    ui_->setupUi(this);
    ui_->SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ui_->SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    RefuseSaisie(ui_->ComboBox1);
    for (auto* champ : {ui_->Edit2, ui_->Edit3, ui_->Edit6})
        Refuse1252(champ, messages_);

    modele_ = new ModeleMois(budget_.Month(), this);
    ui_->StringGrid1->setModel(modele_);
    AjouteCommandesTableau(
        this, ui_->StringGrid1, ui_->ligneHaut, horloge_, messages_, [this] { return ui_->Panel1->text(); },
        ui_->Header1->Titres());
    ui_->StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < NbColonnes; ++c)
        ui_->StringGrid1->setColumnWidth(c, LargeursColonnes[c]);

    for (int m = 1; m <= 12; ++m)
        connect(findChild<QPushButton*>(QStringLiteral("Button%1").arg(m)), &QPushButton::clicked, this,
                [this, m] { AllerAuMois(m); });

    connect(ui_->Button13, &QPushButton::clicked, this, &TBudget::Valide);
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TBudget::MoisSuivant);
    connect(ui_->SpeedButton2, &QToolButton::clicked, this, &TBudget::MoisPrecedent);
    connect(ui_->SpeedButton3, &QToolButton::clicked, this, &TBudget::Supprime);
    connect(ui_->StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Corrige(i.row()); });
    connect(ui_->StringGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Marque(i.column(), i.row()); });
    connect(&postes_, &TPostes::postesModifies, this, [this] { postes_.LitPostes(ui_->ComboBox1); });

    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->MaskEdit1, ui_->ComboBox1, ui_->ComboBox1->lineEdit(),
                                         ui_->Edit2, ui_->Edit3, ui_->Edit6, ui_->StringGrid1, this})
        w->installEventFilter(this);

    Raz();
}

TBudget::~TBudget() = default;

void TBudget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sous->resize(sous->size() - size() + QSize(770, 414));
        sous->move(0, 0);
    }
    postes_.LitPostes(ui_->ComboBox1);
}

void TBudget::closeEvent(QCloseEvent* e)
{
    // The ledger stays open for the whole run.
    e->ignore();
}

void TBudget::Active()
{
    budget_.EcritMois();
    postes_.LitPostes(ui_->ComboBox1);
    LitMois();
    actif_ = true;
}

void TBudget::Desactive()
{
    if (!actif_)
        return;
    actif_ = false;
    budget_.EcritMois();
    RendPostes();
}

void TBudget::RendPostes()
{
    std::vector<std::string> noms;
    for (int i = 0; i < ui_->ComboBox1->count(); ++i)
        noms.push_back(Vers1252(ui_->ComboBox1->itemText(i)));
    postes_.EcritPostes(noms);
}

bool TBudget::SetCompte(const std::string& nom, bool lit)
{
    return Garde(messages_, [&] {
        const bool montre = lit && isVisible();
        // Changes on screen go back under their own account before the name changes.
        budget_.SetCompte(nom, montre || budget_.Month().MoisModifie());
        if (montre)
            MontreMois();
    });
}

void TBudget::LitMois()
{
    budget_.LitMois();
    MontreMois();
}

// What every read of a month shows: title, rows, totals, an empty entry line.
void TBudget::MontreMois()
{
    Affiche();
    AfficheTotaux(true);
    Focus(ui_->MaskEdit1);
    Raz();
}

void TBudget::Affiche()
{
    ui_->Panel1->setText(VersQ(budget_.Month().Titre()));
    modele_->Rafraichit();
}

void TBudget::AfficheTotaux(bool signale)
{
    std::string illisible;
    const auto [depenses, recettes] = budget_.Month().Total(&illisible);
    ui_->Edit4->setText(VersQ(depenses));
    ui_->Edit5->setText(VersQ(recettes));
    if (signale && !illisible.empty())
        messages_.Erreur(VersQ(illisible));
}

void TBudget::Raz()
{
    ui_->MaskEdit1->SetTexte(QStringLiteral("__/__/____"));
    ui_->ComboBox1->setCurrentIndex(-1);
    ui_->ComboBox1->setEditText(QString());
    ui_->Edit2->clear();
    ui_->Edit3->clear();
    ui_->Edit6->clear();
}

Saisie TBudget::LigneSaisie() const
{
    return {Vers1252(ui_->MaskEdit1->Texte()), Vers1252(ui_->ComboBox1->currentText()),
            Vers1252(ui_->Edit2->text()), Vers1252(ui_->Edit3->text()), Vers1252(ui_->Edit6->text())};
}

void TBudget::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->MaskEdit1, ui_->ComboBox1, ui_->Edit2, ui_->Edit3,
                                                      ui_->Edit6, ui_->Button13, ui_->SpeedButton3})
        w->setEnabled(!lectureSeule);
}

void TBudget::Valide()
{
    if (lectureSeule_)
        return;
    if (ui_->Edit3->text().isEmpty() && ui_->Edit6->text().isEmpty()) {
        Focus(ui_->Edit3);
        return;
    }
    CompleteDate();
    if (!DateAcceptable()) {
        Focus(ui_->MaskEdit1);
        return;
    }
    // Every road to validation files the entry under a category marked as used.
    MarquePoste();
    const Saisie saisie = LigneSaisie();
    if (!Garde(messages_, [&] { budget_.Month().Valide(saisie); }))
        return;
    Raz();
    Focus(ui_->MaskEdit1);
    Affiche();
    AfficheTotaux(false);
}

void TBudget::CompleteDate()
{
    if (ui_->MaskEdit1->EstVide())
        ui_->MaskEdit1->SetTexte(VersQ(TexteDate(horloge_.Aujourdhui())));
}

bool TBudget::DateAcceptable()
{
    if (DateValide(Vers1252(ui_->MaskEdit1->Texte())))
        return true;
    messages_.Informe(
        QStringLiteral("Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, "
                       "ou laissez le champ vide pour la date du jour."));
    return false;
}

// The window's own moves of the focus are not the user leaving a field: no check runs, so
// that a refused field and the selector's check never send the focus back and forth.
void TBudget::Focus(QWidget* champ)
{
    const bool avant = deplaceFocus_;
    deplaceFocus_ = true;
    champ->setFocus();
    deplaceFocus_ = avant;
}

void TBudget::FocusApres(QWidget* champ)
{
    QTimer::singleShot(0, champ, [this, champ] { Focus(champ); });
}

void TBudget::VerifiePoste()
{
    if (ui_->ComboBox1->currentText().isEmpty()) {
        if (ui_->ComboBox1->count() > 0)
            FocusApres(ui_->ComboBox1);
        return;
    }
    MarquePoste();
}

void TBudget::MarquePoste()
{
    const QString texte = ui_->ComboBox1->currentText();
    if (texte.isEmpty())
        return;
    const std::string nom = Vers1252(texte);
    if (PosteUtilise(nom))
        return;
    const QString marque = VersQ(MajusculeInitiale(nom));
    // After "Coller" or a correction no item is current: the item is the one of that exact text.
    int i = ui_->ComboBox1->currentIndex();
    if (i < 0 || ui_->ComboBox1->itemText(i) != texte)
        i = ui_->ComboBox1->findText(texte, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        ui_->ComboBox1->setItemText(i, marque);
    ui_->ComboBox1->setEditText(marque);
}

void TBudget::Corrige(int rangee)
{
    if (lectureSeule_)
        return;
    const auto saisie = budget_.Month().Corrige(rangee);
    if (!saisie)
        return;
    ui_->MaskEdit1->SetTexte(VersQ(saisie->date));
    ui_->ComboBox1->setEditText(VersQ(saisie->poste));
    ui_->Edit2->setText(VersQ(saisie->description));
    ui_->Edit3->setText(VersQ(saisie->depense));
    ui_->Edit6->setText(VersQ(saisie->recette));
    Focus(ui_->MaskEdit1);
}

void TBudget::Supprime()
{
    if (lectureSeule_)
        return;
    const QModelIndex courant = ui_->StringGrid1->currentIndex();
    if (!courant.isValid())
        return;
    budget_.Month().Supprime(courant.row());
    Affiche();
    AfficheTotaux(false);
}

void TBudget::Marque(int col, int rangee)
{
    if (lectureSeule_)
        return;
    if (!budget_.Month().Pointage())
        return;
    budget_.Month().Marque(col, rangee);
    modele_->Rafraichit();
}

void TBudget::SetPointage(bool actif)
{
    budget_.Month().SetPointage(actif);
    ui_->StringGrid1->setSelectionBehavior(actif ? QAbstractItemView::SelectItems
                                                 : QAbstractItemView::SelectRows);
}

void TBudget::Navigue(const std::function<void()>& aller)
{
    Garde(messages_, aller);
    MontreMois();
}

void TBudget::MoisSuivant()
{
    Navigue([this] { budget_.MoisSuivant(); });
}

void TBudget::MoisPrecedent()
{
    Navigue([this] { budget_.MoisPrecedent(); });
}

void TBudget::AllerAuMois(int mois)
{
    Navigue([this, mois] { budget_.AllerA(budget_.Month().Annee(), mois); });
}

void TBudget::Copier()
{
    tampon_ = {ui_->MaskEdit1->Texte(), ui_->ComboBox1->currentText(), ui_->Edit2->text(), ui_->Edit3->text(),
               ui_->Edit6->text()};
}

void TBudget::Coller()
{
    ui_->MaskEdit1->SetTexte(tampon_[0]);
    ui_->ComboBox1->setEditText(tampon_[1]);
    ui_->Edit2->setText(tampon_[2]);
    ui_->Edit3->setText(tampon_[3]);
    ui_->Edit6->setText(tampon_[4]);
}

bool TBudget::eventFilter(QObject* objet, QEvent* e)
{
    if (TouchePage(
            e, [this] { MoisSuivant(); }, [this] { MoisPrecedent(); }))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (objet == ui_->Edit2 || objet == ui_->Edit3 || objet == ui_->Edit6 || objet == this)) {
            Valide();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent*>(e)->reason();
        // Only a move inside the window counts as leaving a field, not a message box or
        // another application taking the focus.
        const bool quitte = raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
                            raison == Qt::MouseFocusReason || raison == Qt::OtherFocusReason;
        if (!quitte || deplaceFocus_) {
            // not the user leaving the field
        } else if (objet == ui_->MaskEdit1) {
            CompleteDate();
            if (!DateAcceptable())
                FocusApres(ui_->MaskEdit1);
        } else if ((objet == ui_->ComboBox1 || objet == ui_->ComboBox1->lineEdit()) &&
                   !ui_->ComboBox1->view()->isVisible()) {
            VerifiePoste();
        } else if (objet == ui_->Edit6 && !ui_->Edit3->text().isEmpty()) {
            FocusApres(ui_->Edit3);
        }
    }
    return QWidget::eventFilter(objet, e);
}

bool TBudget::SelectionneEcriture(const std::string& date, const std::string& poste,
                                  const std::string& description)
{
    const Mois& mois = budget_.Month();
    int trouvee = -1;
    for (int passe = 0; passe < 2 && trouvee < 0; ++passe)
        for (int r = 0; r < mois.NbLignes() && trouvee < 0; ++r)
            if (mois.Cellule(0, r) == date && mois.Cellule(1, r) == poste &&
                (passe == 1 || mois.Cellule(2, r) == description))
                trouvee = r;
    if (trouvee < 0)
        return false;
    ui_->StringGrid1->setCurrentIndex(modele_->index(trouvee, 0));
    ui_->StringGrid1->selectRow(trouvee);
    ui_->StringGrid1->scrollTo(modele_->index(trouvee, 0));
    ui_->StringGrid1->setFocus();
    return true;
}
