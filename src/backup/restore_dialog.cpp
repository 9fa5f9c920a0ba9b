/*
 * Shows the backups in a list and lets the user pick one. Montre comes first: it copies the list,
 * adds one row for each backup in the same order and selects the first. That order ties the rest
 * together, since Choix gives a row's position and MontreDetail uses it as an index into the copy.
 * Accepting the dialog restores nothing by itself.
 */
#include "backup/restore_dialog.h"

#include "backup/restore.h"
#include "ui_restore_dialog.h"

#include "ui/qt_text.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

// Steps of 1000, not 1024: 3 400 000 becomes 3400, then 3.4 with u at 1, and reads "3,4 Mo".
QString TexteTailleLue(std::uint64_t octets)
{
    if (octets < 1000)
        return QStringLiteral("%1 o").arg(octets);
    const char16_t* const unites[] = {u"Ko", u"Mo", u"Go", u"To"};
    double v = static_cast<double>(octets);
    int u = -1;
    // Runs at least once, as v starts at 1000 or more, so u is a valid index afterwards; it stops
    // at the last unit however large v is.
    while (v >= 1000 && u < 3) {
        v /= 1000;
        ++u;
    }
    // One decimal below ten, as a person says "3,4 Mo" but "120 Mo".
    QString t = QString::number(v, 'f', v < 10 ? 1 : 0);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t + QLatin1Char(' ') + QString::fromUtf16(unites[u]);
}

TRestauration::TRestauration(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TRestauration>())
{
    ui_->setupUi(this);
    // button() gives null for a button the box lacks: the form must keep both Ok and Cancel.
    ui_->boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Restaurer..."));
    ui_->boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(ui_->boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->liste, &QTreeWidget::itemActivated, this, [this] { accept(); });
    connect(ui_->liste, &QTreeWidget::currentItemChanged, this, [this] { MontreDetail(); });
    auto* entete = ui_->liste->header();
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(QHeaderView::ResizeToContents);
    // After the call for all columns, which would otherwise undo it: the date column alone takes
    // the spare width.
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TRestauration::~TRestauration() = default;

namespace {

QString Rang(int rang)
{
    return QString::number(rang) + (rang == 1 ? QStringLiteral("re") : QStringLiteral("e"));
}

// "12 345 678", the groups held together by no-break spaces.
QString Groupes(std::uint64_t n)
{
    QString t = QString::number(n);
    // From the right, so that an insertion does not shift the positions still to come: "12345678"
    // is cut at 5, then at 2.
    for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3)
        t.insert(i, QChar(0xA0));
    return t;
}

} // namespace

QString TexteDetail(const InfoSauvegarde& s)
{
    QString t;
    if (s.rang > 1)
        t = QStringLiteral("%1 sauvegarde de cette seconde. ").arg(Rang(s.rang));
    const QString octets = QStringLiteral("%1 octets").arg(Groupes(s.taille));
    // The names and the size go through one call of arg, which fills both at once: a "%4" inside a
    // file name is not replaced.
    if (!s.noms.empty())
        return t + QStringLiteral("%1 %2 : %3 ; %4.")
                       .arg(s.noms.size())
                       .arg(s.noms.size() > 1 ? QStringLiteral("fichiers") : QStringLiteral("fichier"))
                       .arg(VersQ(s.noms).join(QStringLiteral(", ")), octets);
    // A backup of an earlier version gives only the count.
    if (s.nombre > 0)
        return t + QStringLiteral("%1 %2 ; %3.")
                       .arg(s.nombre)
                       .arg(s.nombre > 1 ? QStringLiteral("fichiers") : QStringLiteral("fichier"), octets);
    return t + octets + QLatin1Char('.');
}

void TRestauration::Montre(const std::vector<InfoSauvegarde>& liste)
{
    // Copied before the rows change, as a change of current row calls MontreDetail, which reads
    // it.
    liste_ = liste;
    ui_->liste->clear();
    for (const auto& s : liste) {
        auto* ligne = new QTreeWidgetItem(ui_->liste);
        // The later backups of one second carry their rank: without it, two saves of one second
        // would read alike.
        ligne->setText(0, s.rang > 1
                              ? QStringLiteral("%1 (%2)").arg(VersQ(TexteInstant(s.instant)), Rang(s.rang))
                              : VersQ(TexteInstant(s.instant)));
        ligne->setToolTip(0, TexteDetail(s));
        ligne->setText(1, QString::number(s.ecritures));
        ligne->setText(2, s.derniere.empty() ? QStringLiteral("aucune") : VersQ(s.derniere));
        ligne->setText(3, TexteTailleLue(s.taille));
        for (int c = 1; c < 4; ++c)
            ligne->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (ui_->liste->topLevelItemCount() > 0)
        ui_->liste->setCurrentItem(ui_->liste->topLevelItem(0));
    // Called outright for an empty list too, where no row gets selected and an old detail must go.
    MontreDetail();
    ui_->liste->setFocus();
    ui_->boutons->button(QDialogButtonBox::Ok)->setEnabled(!liste.empty());
}

// -1 when no row is current, so the result must be tested before it is used as an index.
int TRestauration::Choix() const
{
    return ui_->liste->indexOfTopLevelItem(ui_->liste->currentItem());
}

void TRestauration::MontreDetail()
{
    const int i = Choix();
    ui_->detail->setText(i >= 0 && i < static_cast<int>(liste_.size())
                             ? TexteDetail(liste_[static_cast<std::size_t>(i)])
                             : QString());
}
