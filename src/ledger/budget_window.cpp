#include "ledger/budget_window.h"

#include "common/date.h"
#include "common/text.h"
#include "tables/categories.h"
#include "tables/categories_window.h"
#include "ui/combo.h"
#include "ui/guard.h"
#include "ui/mask_edit.h"
#include "ui/messages.h"
#include "ui/text.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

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

QLineEdit* Champ(QWidget* parent, const char* nom, int largeur)
{
    auto* champ = new QLineEdit(parent);
    champ->setObjectName(QString::fromLatin1(nom));
    champ->setFixedWidth(largeur);
    return champ;
}

QToolButton* BoutonOutil(QWidget* parent, const char* nom, const QString& bulle, QStyle::StandardPixmap image)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setToolTip(bulle);
    b->setStatusTip(bulle);
    b->setIcon(parent->style()->standardIcon(image));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TBudget::TBudget(Messages& messages, const Horloge& horloge, TPostes& postes, QWidget* parent)
    : TBudget(messages, horloge, postes, horloge.Aujourdhui(), parent)
{}

// One reading of the clock gives both the year and the month, even at the turn of a year.
TBudget::TBudget(Messages& messages, const Horloge& horloge, TPostes& postes, const Date& aujourdhui,
                 QWidget* parent)
    : QWidget(parent), messages_(messages), horloge_(horloge), postes_(postes),
      budget_(aujourdhui.annee, aujourdhui.mois)
{
    setObjectName(QStringLiteral("Budget"));
    setWindowTitle(QStringLiteral("Gestion du budget"));

    // Title panel with the buttons of the entry line.
    auto* haut = new QFrame(this);
    haut->setObjectName(QStringLiteral("PanelHaut"));
    haut->setFrameStyle(QFrame::Panel | QFrame::Raised);
    haut->setFixedHeight(33);
    Panel1 = new QLabel(QStringLiteral("1998"), haut);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText); // the title holds the account's name
    QFont gras = Panel1->font();
    gras.setBold(true);
    Panel1->setFont(gras);
    Button13 = new QPushButton(QStringLiteral("Valider"), haut);
    Button13->setObjectName(QStringLiteral("Button13"));
    Button13->setFocusPolicy(Qt::NoFocus);
    SpeedButton2 = BoutonOutil(haut, "SpeedButton2", QStringLiteral("Mois précédent"), QStyle::SP_ArrowLeft);
    SpeedButton1 = BoutonOutil(haut, "SpeedButton1", QStringLiteral("Mois suivant"), QStyle::SP_ArrowRight);
    SpeedButton3 =
        BoutonOutil(haut, "SpeedButton3", QStringLiteral("Supprimer écriteure"), QStyle::SP_TrashIcon);
    auto* ligneHaut = new QHBoxLayout(haut);
    ligneHaut->setContentsMargins(6, 2, 6, 2);
    ligneHaut->addWidget(SpeedButton2);
    ligneHaut->addWidget(SpeedButton1);
    ligneHaut->addSpacing(8);
    ligneHaut->addWidget(Panel1, 1, Qt::AlignCenter);
    ligneHaut->addWidget(Button13);
    ligneHaut->addSpacing(8);
    ligneHaut->addWidget(SpeedButton3);

    // The entry line, one field above each column.
    MaskEdit1 = new MaskEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setFixedWidth(LargeursColonnes[0]);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setFixedWidth(LargeursColonnes[1]);
    RefuseSaisie(ComboBox1);
    Edit2 = Champ(this, "Edit2", LargeursColonnes[2]);
    Edit2->setMaxLength(242);
    Edit3 = Champ(this, "Edit3", LargeursColonnes[3]);
    Edit6 = Champ(this, "Edit6", LargeursColonnes[4]);
    for (auto* champ : {Edit2, Edit3, Edit6})
        Refuse1252(champ, messages_);
    auto* saisie = new QHBoxLayout;
    saisie->setSpacing(0);
    for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit1, ComboBox1, Edit2, Edit3, Edit6})
        saisie->addWidget(w);
    saisie->addStretch();

    // Column titles and the grid.
    auto* titres = new QStandardItemModel(0, 5, this);
    titres->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Poste"),
                                       QStringLiteral("Description"), QStringLiteral("Dépenses"),
                                       QStringLiteral("Recettes")});
    Header1 = new QHeaderView(Qt::Horizontal, this);
    Header1->setObjectName(QStringLiteral("Header1"));
    Header1->setModel(titres);
    Header1->setSectionsClickable(false);
    Header1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int sections[5] = {90, 159, 217, 103, 80};
    for (int i = 0; i < 5; ++i)
        Header1->resizeSection(i, sections[i]);
    Header1->setFixedHeight(Header1->sizeHint().height());

    modele_ = new ModeleMois(budget_.Month(), this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(modele_);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setShowGrid(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setFocusPolicy(Qt::ClickFocus);
    StringGrid1->setWordWrap(false);
    for (int c = 0; c < NbColonnes; ++c)
        StringGrid1->setColumnWidth(c, LargeursColonnes[c]);

    // The twelve month buttons.
    auto* Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(41);
    auto* mois = new QVBoxLayout(Panel2);
    mois->setContentsMargins(1, 0, 1, 0);
    mois->setSpacing(1);
    for (int m = 1; m <= 12; ++m) {
        auto* b = new QPushButton(VersQ(AbregeMois(m)), Panel2);
        b->setObjectName(QStringLiteral("Button%1").arg(m));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        mois->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, m] { AllerAuMois(m); });
    }

    auto* grilleEtTitres = new QVBoxLayout;
    grilleEtTitres->setSpacing(0);
    grilleEtTitres->addWidget(Header1);
    grilleEtTitres->addWidget(StringGrid1, 1);
    auto* milieu = new QHBoxLayout;
    milieu->setSpacing(2);
    milieu->addLayout(grilleEtTitres, 1);
    milieu->addWidget(Panel2);

    // Totals under the amount columns.
    auto* Label1 = new QLabel(QStringLiteral("Totaux"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit4 = Champ(this, "Edit4", LargeursColonnes[3]);
    Edit5 = Champ(this, "Edit5", LargeursColonnes[4]);
    for (auto* total : {Edit4, Edit5}) {
        total->setReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
        total->setAlignment(Qt::AlignRight);
    }
    auto* totaux = new QHBoxLayout;
    totaux->setSpacing(0);
    totaux->addSpacing(LargeursColonnes[0] + LargeursColonnes[1]);
    totaux->addWidget(Label1, 0, Qt::AlignRight);
    totaux->addSpacing(8);
    totaux->addStretch();
    totaux->addWidget(Edit4);
    totaux->addWidget(Edit5);
    totaux->addSpacing(41 + 2 + 18);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(2, 2, 2, 2);
    colonne->setSpacing(2);
    colonne->addWidget(haut);
    colonne->addLayout(saisie);
    colonne->addLayout(milieu, 1);
    colonne->addLayout(totaux);

    setTabOrder(MaskEdit1, ComboBox1);
    setTabOrder(ComboBox1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit6);

    connect(Button13, &QPushButton::clicked, this, &TBudget::Valide);
    connect(SpeedButton1, &QToolButton::clicked, this, &TBudget::MoisSuivant);
    connect(SpeedButton2, &QToolButton::clicked, this, &TBudget::MoisPrecedent);
    connect(SpeedButton3, &QToolButton::clicked, this, &TBudget::Supprime);
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Corrige(i.row()); });
    connect(StringGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Marque(i.column(), i.row()); });
    connect(&postes_, &TPostes::postesModifies, this, [this] { postes_.LitPostes(ComboBox1); });

    for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit1, ComboBox1, ComboBox1->lineEdit(), Edit2,
                                                      Edit3, Edit6, StringGrid1, this})
        w->installEventFilter(this);

    Raz();
    resize(770, 414);
}

TBudget::~TBudget() = default;

void TBudget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sous->resize(sous->size() - size() + QSize(770, 414));
        sous->move(0, 0);
    }
    postes_.LitPostes(ComboBox1);
}

void TBudget::closeEvent(QCloseEvent* e)
{
    // The ledger stays open for the whole run.
    e->ignore();
}

void TBudget::Active()
{
    budget_.EcritMois();
    postes_.LitPostes(ComboBox1);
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
    for (int i = 0; i < ComboBox1->count(); ++i)
        noms.push_back(Vers1252(ComboBox1->itemText(i)));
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
    Focus(MaskEdit1);
    Raz();
}

void TBudget::Affiche()
{
    Panel1->setText(VersQ(budget_.Month().Titre()));
    modele_->Rafraichit();
}

void TBudget::AfficheTotaux(bool signale)
{
    std::string illisible;
    const auto [depenses, recettes] = budget_.Month().Total(&illisible);
    Edit4->setText(VersQ(depenses));
    Edit5->setText(VersQ(recettes));
    if (signale && !illisible.empty())
        messages_.Erreur(VersQ(illisible));
}

void TBudget::Raz()
{
    MaskEdit1->SetTexte(QStringLiteral("__/__/____"));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Edit2->clear();
    Edit3->clear();
    Edit6->clear();
}

Saisie TBudget::LigneSaisie() const
{
    return {Vers1252(MaskEdit1->Texte()), Vers1252(ComboBox1->currentText()), Vers1252(Edit2->text()),
            Vers1252(Edit3->text()), Vers1252(Edit6->text())};
}

void TBudget::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    for (QWidget* w :
         std::initializer_list<QWidget*>{MaskEdit1, ComboBox1, Edit2, Edit3, Edit6, Button13, SpeedButton3})
        w->setEnabled(!lectureSeule);
}

void TBudget::Valide()
{
    if (lectureSeule_)
        return;
    if (Edit3->text().isEmpty() && Edit6->text().isEmpty()) {
        Focus(Edit3);
        return;
    }
    CompleteDate();
    if (!DateAcceptable()) {
        Focus(MaskEdit1);
        return;
    }
    // Every road to validation files the entry under a category marked as used.
    MarquePoste();
    const Saisie saisie = LigneSaisie();
    if (!Garde(messages_, [&] { budget_.Month().Valide(saisie); }))
        return;
    Raz();
    Focus(MaskEdit1);
    Affiche();
    AfficheTotaux(false);
}

void TBudget::CompleteDate()
{
    if (MaskEdit1->EstVide())
        MaskEdit1->SetTexte(VersQ(TexteDate(horloge_.Aujourdhui())));
}

bool TBudget::DateAcceptable()
{
    if (DateValide(Vers1252(MaskEdit1->Texte())))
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
    if (ComboBox1->currentText().isEmpty()) {
        if (ComboBox1->count() > 0)
            FocusApres(ComboBox1);
        return;
    }
    MarquePoste();
}

void TBudget::MarquePoste()
{
    const QString texte = ComboBox1->currentText();
    if (texte.isEmpty())
        return;
    const std::string nom = Vers1252(texte);
    if (PosteUtilise(nom))
        return;
    const QString marque = VersQ(MajusculeInitiale(nom));
    // After "Coller" or a correction no item is current: the item is the one of that exact text.
    int i = ComboBox1->currentIndex();
    if (i < 0 || ComboBox1->itemText(i) != texte)
        i = ComboBox1->findText(texte, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        ComboBox1->setItemText(i, marque);
    ComboBox1->setEditText(marque);
}

void TBudget::Corrige(int rangee)
{
    if (lectureSeule_)
        return;
    const auto saisie = budget_.Month().Corrige(rangee);
    if (!saisie)
        return;
    MaskEdit1->SetTexte(VersQ(saisie->date));
    ComboBox1->setEditText(VersQ(saisie->poste));
    Edit2->setText(VersQ(saisie->description));
    Edit3->setText(VersQ(saisie->depense));
    Edit6->setText(VersQ(saisie->recette));
    Focus(MaskEdit1);
}

void TBudget::Supprime()
{
    if (lectureSeule_)
        return;
    const QModelIndex courant = StringGrid1->currentIndex();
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
    StringGrid1->setSelectionBehavior(actif ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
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
    tampon_ = {MaskEdit1->Texte(), ComboBox1->currentText(), Edit2->text(), Edit3->text(), Edit6->text()};
}

void TBudget::Coller()
{
    MaskEdit1->SetTexte(tampon_[0]);
    ComboBox1->setEditText(tampon_[1]);
    Edit2->setText(tampon_[2]);
    Edit3->setText(tampon_[3]);
    Edit6->setText(tampon_[4]);
}

bool TBudget::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_PageDown || k->key() == Qt::Key_PageUp) {
            // Consumed: the focused control never sees a key that changed the month.
            k->key() == Qt::Key_PageDown ? MoisSuivant() : MoisPrecedent();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (objet == Edit2 || objet == Edit3 || objet == Edit6 || objet == this)) {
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
        } else if (objet == MaskEdit1) {
            CompleteDate();
            if (!DateAcceptable())
                FocusApres(MaskEdit1);
        } else if ((objet == ComboBox1 || objet == ComboBox1->lineEdit()) &&
                   !ComboBox1->view()->isVisible()) {
            VerifiePoste();
        } else if (objet == Edit6 && !Edit3->text().isEmpty()) {
            FocusApres(Edit3);
        }
    }
    return QWidget::eventFilter(objet, e);
}
