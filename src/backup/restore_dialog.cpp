/*
 * Fills the dialog that lists the backups and reports the row chosen. Montre turns each
 * InfoSauvegarde into a row, with TexteInstant and TexteTailleLue making the texts, and Choix
 * gives back a position in that same list. The caller therefore calls Montre first and keeps its
 * list unchanged until it has used Choix.
 */
#include "backup/restore_dialog.h"
#include "ui_restore_dialog.h"

#include "ui/qt_text.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

QString TexteInstant(const Instant& q)
{
    return QStringLiteral("%1 à %2").arg(VersQ(TexteDate(q.date)), VersQ(TexteHeure(q.heure)));
}

QString TexteTailleLue(std::uint64_t octets)
{
    if (octets < 1000)
        return QStringLiteral("%1 o").arg(octets);
    const char16_t* const unites[] = {u"Ko", u"Mo", u"Go", u"To"};
    double v = static_cast<double>(octets);
    int u = -1;
    // u starts at -1 so that the first division selects Ko: 3400000 becomes 3400 (Ko), then 3.4
    // (Mo), shown as "3,4 Mo". Stopping at u = 3 keeps the index inside `unites`.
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
    ui_->boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Restaurer..."));
    ui_->boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(ui_->boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->liste, &QTreeWidget::itemActivated, this, [this] { accept(); });
    auto* entete = ui_->liste->header();
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Comes after the call for all columns, which would otherwise undo it.
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
TRestauration::~TRestauration() = default;

void TRestauration::Montre(const std::vector<InfoSauvegarde>& liste)
{
    ui_->liste->clear();
    for (const auto& s : liste) {
        // Built with the tree as parent, the row is appended to it and owned by it, so rows keep
        // the list's order.
        auto* ligne = new QTreeWidgetItem(ui_->liste);
        ligne->setText(0, TexteInstant(s.instant));
        ligne->setText(1, QString::number(s.ecritures));
        ligne->setText(2, s.derniere.empty() ? QStringLiteral("aucune") : VersQ(s.derniere));
        ligne->setText(3, TexteTailleLue(s.taille));
        for (int c = 1; c < 4; ++c)
            ligne->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (ui_->liste->topLevelItemCount() > 0)
        ui_->liste->setCurrentItem(ui_->liste->topLevelItem(0));
    ui_->liste->setFocus();
    ui_->boutons->button(QDialogButtonBox::Ok)->setEnabled(!liste.empty());
}

int TRestauration::Choix() const
{
    return ui_->liste->indexOfTopLevelItem(ui_->liste->currentItem());
}
