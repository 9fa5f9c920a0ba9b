#include "reports/account_choice_window.h"

#include "ui/dialog.h"
#include "ui/qt_text.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

TChoixComptes::TChoixComptes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("choixComptes"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    auto* legende = new QLabel(QStringLiteral("C&omptes :"), this);
    portee_ = new QComboBox(this);
    portee_->setObjectName(QStringLiteral("porteeComptes"));
    portee_->addItems(
        {QStringLiteral("Ce compte"), QStringLiteral("Tous les comptes"), QStringLiteral("Comptes choisis")});
    legende->setBuddy(portee_);
    liste_ = new QListWidget(parent);
    liste_->setObjectName(QStringLiteral("comptesChoisis"));
    liste_->setMaximumWidth(220);
    liste_->setVisible(false);
    rangee->addWidget(legende);
    rangee->addWidget(portee_);
    connect(portee_, &QComboBox::currentIndexChanged, this, [this] {
        MontreListe();
        emit change();
    });
    connect(liste_, &QListWidget::itemChanged, this, [this] { emit change(); });
}

void TChoixComptes::SetComptes(const std::vector<std::string>& noms)
{
    std::vector<std::string> coches = liste_->count() == 0 ? enAttente_ : Choisis();
    const QSignalBlocker bloque(liste_);
    liste_->clear();
    for (const auto& n : noms) {
        auto* item = new QListWidgetItem(VersQ(n), liste_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(std::find(coches.begin(), coches.end(), n) != coches.end() ? Qt::Checked
                                                                                       : Qt::Unchecked);
    }
    enAttente_.clear();
    // As wide as its longest name, within its bounds: no name cut while there is room.
    liste_->setMinimumWidth(
        std::min(liste_->maximumWidth(), liste_->sizeHintForColumn(0) + 2 * liste_->frameWidth() + 4));
}

void TChoixComptes::Choisit(ChoixRapport::Portee portee, const std::vector<std::string>& choisis)
{
    {
        const QSignalBlocker bloque(portee_);
        portee_->setCurrentIndex(static_cast<int>(portee));
    }
    MontreListe();
    const QSignalBlocker bloque(liste_);
    if (liste_->count() == 0)
        enAttente_ = choisis;
    for (int k = 0; k < liste_->count(); ++k) {
        const std::string nom = Vers1252(liste_->item(k)->text());
        liste_->item(k)->setCheckState(
            std::find(choisis.begin(), choisis.end(), nom) != choisis.end() ? Qt::Checked : Qt::Unchecked);
    }
}

void TChoixComptes::MontreListe()
{
    const bool montre = Portee() == ChoixRapport::Portee::Choisis;
    liste_->setVisible(montre);
    // Beside the grid it widens the window: never past the screen.
    if (montre && window()->isVisible())
        TientSurEcran(window(), liste_);
}

ChoixRapport::Portee TChoixComptes::Portee() const
{
    return static_cast<ChoixRapport::Portee>(std::clamp(portee_->currentIndex(), 0, 2));
}

std::vector<std::string> TChoixComptes::Choisis() const
{
    if (liste_->count() == 0)
        return enAttente_;
    std::vector<std::string> r;
    for (int k = 0; k < liste_->count(); ++k)
        if (liste_->item(k)->checkState() == Qt::Checked)
            r.push_back(Vers1252(liste_->item(k)->text()));
    return r;
}
