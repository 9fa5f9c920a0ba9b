#include "ui/grid.h"

#include <QKeyEvent>

#include "ui/qt_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

const QStyle* StyleDe(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

bool EstChiffre(const QString& texte)
{
    bool chiffre = false;
    for (QChar c : texte) {
        if (c.isLetter())
            return false;
        chiffre = chiffre || c.isDigit();
    }
    return chiffre;
}

} // namespace

int DelegueGrille::LargeurTexte(const QStyleOptionViewItem& option)
{
    const QStyle* style = StyleDe(option);
    const QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
    const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return zone.width() - 2 * marge;
}

QStyleOptionViewItem DelegueGrille::OptionDessin(const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyleOptionViewItem dessin = option;
    initStyleOption(&dessin, index);
    if (!EstChiffre(dessin.text) || dessin.rect.width() <= 0)
        return dessin;
    const int largeur = LargeurTexte(dessin);
    if (dessin.fontMetrics.horizontalAdvance(dessin.text) <= largeur)
        return dessin;
    // The padding spaces give way first.
    dessin.text = dessin.text.trimmed();
    QFont police = dessin.font;
    for (int essai = 0; essai < 40 && QFontMetrics(police).horizontalAdvance(dessin.text) > largeur;
         ++essai) {
        const qreal rapport =
            qreal(std::max(largeur, 1)) / QFontMetrics(police).horizontalAdvance(dessin.text);
        if (police.pixelSize() > 0) {
            const int taille = std::min(police.pixelSize() - 1, int(police.pixelSize() * rapport));
            if (taille < 1)
                break;
            police.setPixelSize(taille);
        } else {
            const qreal taille = std::min(police.pointSizeF() - 0.5, police.pointSizeF() * rapport);
            if (taille < 1)
                break;
            police.setPointSizeF(taille);
        }
    }
    dessin.font = police;
    dessin.fontMetrics = QFontMetrics(police);
    return dessin;
}

void DelegueGrille::paint(QPainter* peintre, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const QStyleOptionViewItem dessin = OptionDessin(option, index);
    StyleDe(dessin)->drawControl(QStyle::CE_ItemViewItem, &dessin, peintre, dessin.widget);
}

void ProtegeChiffres(QAbstractItemView* vue)
{
    vue->setItemDelegate(new DelegueGrille(vue));
}

void PresenteGrille(QAbstractItemView* vue, ModeleGrille* modele)
{
    vue->setModel(modele);
    ProtegeChiffres(vue);
}

void PrepareGrille(QTableView* grille, bool fixe)
{
    if (fixe) {
        QFont police = PoliceFixe();
        police.setPixelSize(17);
        grille->setFont(police);
        grille->horizontalHeader()->setFont(police);
    }
    // The amounts are padded with leading spaces: only those may fall outside a narrow cell,
    // never the digits that end the text.
    grille->setTextElideMode(Qt::ElideNone);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grille->verticalHeader()->hide();
    grille->verticalHeader()->setDefaultSectionSize(22);
    grille->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grille->horizontalHeader()->setHighlightSections(false);
}

ModeleGrille::ModeleGrille(const QStringList& entetes, QObject* parent)
    : QAbstractTableModel(parent), entetes_(entetes), colonnes_(static_cast<int>(entetes.size()))
{}

ModeleGrille::ModeleGrille(int colonnes, QObject* parent) : QAbstractTableModel(parent), colonnes_(colonnes)
{}

void ModeleGrille::Presente(std::function<std::size_t()> rangees, Lecteur cellule)
{
    beginResetModel();
    rangees_ = std::move(rangees);
    cellule_ = std::move(cellule);
    montrees_ = Rangees();
    endResetModel();
}

void ModeleGrille::PresenteListe(const std::vector<std::string>& lignes)
{
    Presente([&lignes] { return lignes.size(); },
             [&lignes](std::size_t r, int) { return std::string_view(lignes[r]); });
}

void ModeleGrille::Aligne(int colonne, Qt::Alignment alignement)
{
    if (colonne < 0 || colonne >= colonnes_)
        return;
    alignements_.resize(static_cast<std::size_t>(colonnes_));
    alignements_[static_cast<std::size_t>(colonne)] = alignement;
}

int ModeleGrille::Rangees() const
{
    const std::size_t n = rangees_ ? rangees_() : 0;
    return std::max(rangeesMin_, static_cast<int>(std::min<std::size_t>(n, INT_MAX)));
}

void ModeleGrille::Rafraichit()
{
    const int n = Rangees();
    if (n > montrees_) {
        beginInsertRows({}, montrees_, n - 1);
        montrees_ = n;
        endInsertRows();
    } else if (n < montrees_) {
        beginRemoveRows({}, n, montrees_ - 1);
        montrees_ = n;
        endRemoveRows();
    }
    if (montrees_ > 0 && colonnes_ > 0)
        emit dataChanged(index(0, 0), index(montrees_ - 1, colonnes_ - 1));
}

void ModeleGrille::Recharge()
{
    beginResetModel();
    montrees_ = Rangees();
    endResetModel();
}

int ModeleGrille::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : montrees_;
}

int ModeleGrille::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colonnes_;
}

QVariant ModeleGrille::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= montrees_ || index.column() >= colonnes_)
        return {};
    const auto colonne = static_cast<std::size_t>(index.column());
    if (role == Qt::TextAlignmentRole && colonne < alignements_.size() &&
        alignements_[colonne] != Qt::Alignment())
        return QVariant::fromValue(alignements_[colonne]);
    if (role != Qt::DisplayRole)
        return {};
    const auto rangee = static_cast<std::size_t>(index.row());
    if (!rangees_ || rangee >= rangees_())
        return QString();
    return VersQ(cellule_(rangee, index.column()));
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < entetes_.size())
        return entetes_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

class Etirement : public QObject
{
public:
    Etirement(QTableView* vue, int colonne)
        : QObject(vue), vue_(vue), colonne_(colonne), minimum_(vue->columnWidth(colonne))
    {
        vue->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && objet == vue_->viewport())
            Ajuste();
        return QObject::eventFilter(objet, e);
    }

private:
    void Ajuste()
    {
        if (!vue_->model())
            return;
        int autres = 0;
        for (int c = 0; c < vue_->model()->columnCount(); ++c)
            if (c != colonne_)
                autres += vue_->columnWidth(c);
        const int libre = vue_->viewport()->width() - autres - minimum_;
        // The room the design leaves after the last column stays as it is: the column takes
        // only what the window gains beyond its first size.
        if (!reste_)
            reste_ = std::max(0, libre);
        vue_->setColumnWidth(colonne_, minimum_ + std::max(0, libre - *reste_));
    }

    QTableView* vue_;
    int colonne_;
    int minimum_;
    std::optional<int> reste_;
};

} // namespace

namespace {

class Activation : public QObject
{
public:
    Activation(QAbstractItemView* vue, std::function<void(const QModelIndex&)> fait)
        : QObject(vue), vue_(vue), fait_(std::move(fait))
    {
        vue->installEventFilter(this);
        connect(vue, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { fait_(i); });
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (objet == vue_ && e->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(e)->key();
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && vue_->currentIndex().isValid()) {
                fait_(vue_->currentIndex());
                return true;
            }
        }
        return false;
    }

private:
    QAbstractItemView* vue_;
    std::function<void(const QModelIndex&)> fait_;
};

} // namespace

void SurActivation(QAbstractItemView* vue, std::function<void(const QModelIndex&)> fait)
{
    new Activation(vue, std::move(fait));
}

void EtireColonne(QTableView* vue, int colonne, bool entiere)
{
    new Etirement(vue, colonne);
    if (!entiere || !vue->model())
        return;
    int largeur = 2 * vue->frameWidth();
    for (int c = 0; c < vue->model()->columnCount(); ++c)
        largeur += vue->columnWidth(c);
    if (vue->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        largeur += vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue);
    vue->setMinimumWidth(largeur);
}
