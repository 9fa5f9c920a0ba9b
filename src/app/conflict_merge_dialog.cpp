#include "app/conflict_merge_dialog.h"

#include "ui/qt_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Where an entry's item stands: its account and line.
constexpr int RoleCompte = Qt::UserRole, RoleLigne = Qt::UserRole + 1;

} // namespace

TRepriseCopie::TRepriseCopie(const QString& copie, std::vector<CompteRepris> comptes, QWidget* parent)
    : QDialog(parent), comptes_(std::move(comptes))
{
    setObjectName(QStringLiteral("RepriseCopie"));
    setWindowTitle(QStringLiteral("Reprendre une copie en conflit"));
    auto* disposition = new QVBoxLayout(this);
    auto* texte =
        new QLabel(QStringLiteral("Écritures de %1 absentes de ce fichier, compte par compte. Les "
                                  "écritures cochées seront ajoutées ; la copie reste telle quelle.")
                       .arg(copie),
                   this);
    texte->setWordWrap(true);
    disposition->addWidget(texte);
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("ecritures"));
    for (std::size_t c = 0; c < comptes_.size(); ++c) {
        auto* titre = new QListWidgetItem(VersQ(comptes_[c].compte), liste_);
        QFont gras = titre->font();
        gras.setBold(true);
        titre->setFont(gras);
        titre->setFlags(Qt::ItemIsEnabled);
        const auto& lignes = comptes_[c].apercu.lignes;
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            const LigneApercu& l = lignes[i];
            QString t = QStringLiteral("%1   %2   %3   %4")
                            .arg(VersQ(l.Jour()), VersQ(l.libelle),
                                 l.Depense().empty() ? QStringLiteral("+") + VersQ(l.Recette())
                                                     : QStringLiteral("-") + VersQ(l.Depense()),
                                 VersQ(l.poste));
            if (!l.doublon.empty())
                t += QStringLiteral("   (déjà là : %1)").arg(VersQ(l.doublon));
            auto* item = new QListWidgetItem(t, liste_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(l.coche ? Qt::Checked : Qt::Unchecked);
            item->setData(RoleCompte, static_cast<int>(c));
            item->setData(RoleLigne, static_cast<int>(i));
        }
    }
    disposition->addWidget(liste_);
    auto* boutons = new QDialogButtonBox(this);
    boutons->addButton(QStringLiteral("&Reprendre"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("reprendre"));
    boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(boutons);
    resize(720, 420);
}

std::vector<CompteRepris> TRepriseCopie::Choix() const
{
    std::vector<CompteRepris> r = comptes_;
    for (int i = 0; i < liste_->count(); ++i) {
        const QListWidgetItem* item = liste_->item(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable))
            continue;
        r[static_cast<std::size_t>(item->data(RoleCompte).toInt())]
            .apercu.lignes[static_cast<std::size_t>(item->data(RoleLigne).toInt())]
            .coche = item->checkState() == Qt::Checked;
    }
    return r;
}
