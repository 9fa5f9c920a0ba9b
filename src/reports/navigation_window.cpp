#include "reports/navigation_window.h"

#include "ui_navigation_window.h"

#include "common/date.h"
#include "ui/keys.h"
#include "ui/qt_text.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TNavigation::TNavigation(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TNavigation>())
{
    ui_->setupUi(this);
    connect(ui_->boutonPrecedent, &QToolButton::clicked, this, &TNavigation::Precedent);
    connect(ui_->boutonSuivant, &QToolButton::clicked, this, &TNavigation::Suivant);
}

TNavigation::~TNavigation() = default;

void TNavigation::AjouteBoutonsMois(QWidget* panneau)
{
    auto* colonne = new QVBoxLayout(panneau);
    colonne->setContentsMargins(2, 2, 2, 2);
    colonne->setSpacing(1);
    int largeur = 0;
    for (int m = 1; m <= 12; ++m) {
        auto* bouton = new QPushButton(VersQ(AbregeMois(m)), panneau);
        bouton->setObjectName(QStringLiteral("boutonMois%1").arg(m));
        bouton->setFocusPolicy(Qt::ClickFocus);
        bouton->setAutoDefault(false);
        connect(bouton, &QPushButton::clicked, this, [this, m] { ChoisitMois(m); });
        colonne->addWidget(bouton);
        boutonsMois_[static_cast<std::size_t>(m - 1)] = bouton;
        largeur = std::max(largeur, bouton->fontMetrics().horizontalAdvance(bouton->text()));
    }
    // As narrow as the widest abbreviation allows, not the width of a dialog's button: the
    // column keeps its width when the window grows.
    const int marges = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) +
                            style()->pixelMetric(QStyle::PM_DefaultFrameWidth)) +
                       colonne->contentsMargins().left() + colonne->contentsMargins().right();
    panneau->setFixedWidth(std::max(panneau->minimumWidth(), largeur + marges));
}

void TNavigation::FiltreTouches(QWidget* racine)
{
    racine->installEventFilter(this);
    for (QWidget* enfant : racine->findChildren<QWidget*>())
        enfant->installEventFilter(this);
}

void TNavigation::Suivant()
{
    if (pas_ == Pas::Mois)
        periode_.MoisSuivant();
    else
        periode_.AnneeSuivante();
    emit periodeChangee();
}

void TNavigation::Precedent()
{
    if (pas_ == Pas::Mois)
        periode_.MoisPrecedent();
    else
        periode_.AnneePrecedente();
    emit periodeChangee();
}

void TNavigation::ChoisitMois(int mois)
{
    periode_.ChoisitMois(mois);
    emit periodeChangee();
}

bool TNavigation::eventFilter(QObject* objet, QEvent* evenement)
{
    if (TouchePage(
            evenement, [this] { Suivant(); }, [this] { Precedent(); }))
        return true;
    return QWidget::eventFilter(objet, evenement);
}
