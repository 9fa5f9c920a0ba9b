#include "ui/dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

class Position : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        auto* fenetre = static_cast<QWidget*>(objet);
        if (evenement->type() == QEvent::Hide && !evenement->spontaneous()) {
            // Where the frame stands, whatever the manager's decorations.
            place_ = fenetre->pos();
            garde_ = true;
        } else if (evenement->type() == QEvent::Show && garde_ && !evenement->spontaneous()) {
            fenetre->move(place_);
        }
        return false;
    }

private:
    QPoint place_;
    bool garde_ = false;
};

} // namespace

void BordureDialogue(QDialog* dialogue)
{
    dialogue->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    GardePosition(dialogue);
}

void CentreSurEcran(QWidget* fenetre)
{
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        fenetre->move(ecran->availableGeometry().center() - fenetre->rect().center());
}

void TailleFixe(QWidget* fenetre)
{
    QSize taille = fenetre->size().expandedTo(fenetre->minimumSizeHint());
    // A text that wraps needs the height of its lines at the width it is given.
    if (const QLayout* l = fenetre->layout(); l && l->hasHeightForWidth())
        taille.setHeight(std::max(taille.height(), l->totalHeightForWidth(taille.width())));
    fenetre->setFixedSize(taille);
}

void GardePosition(QWidget* fenetre)
{
    const QString nom = QStringLiteral("GardePosition");
    if (fenetre->findChild<QObject*>(nom, Qt::FindDirectChildrenOnly))
        return;
    auto* garde = new Position(fenetre);
    garde->setObjectName(nom);
    fenetre->installEventFilter(garde);
}

void TailleAuPlus(QWidget* fenetre, const QSize& taille)
{
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    // Room kept for the window manager's frame and title.
    const QSize place = ecran ? ecran->availableGeometry().size() - QSize(16, 48) : taille;
    fenetre->resize(taille.boundedTo(place));
}

void TientSurEcran(QWidget* fenetre, QWidget* partie)
{
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QRect dispo = ecran->availableGeometry();
    const int bords = fenetre->frameGeometry().width() - fenetre->width();
    const int trop = fenetre->minimumSizeHint().width() + bords - dispo.width();
    if (trop > 0)
        partie->setMinimumWidth(
            std::max(partie->minimumWidth() - trop, partie->fontMetrics().averageCharWidth() * 8));
    // The layout grows the window when it next runs.
    QTimer::singleShot(0, fenetre, [fenetre, dispo, bords] {
        // Its layout may have grown it to its preferred size: no wider than the screen.
        if (fenetre->frameGeometry().width() > dispo.width())
            fenetre->resize(std::max(fenetre->minimumWidth(), dispo.width() - bords), fenetre->height());
        const QRect cadre = fenetre->frameGeometry();
        QPoint p = cadre.topLeft();
        if (cadre.right() > dispo.right())
            p.setX(std::max(dispo.left(), dispo.right() - cadre.width() + 1));
        if (cadre.bottom() > dispo.bottom())
            p.setY(std::max(dispo.top(), dispo.bottom() - cadre.height() + 1));
        if (p != cadre.topLeft())
            fenetre->move(p);
    });
}

QSpinBox* ChampNombre(QWidget* parent, QBoxLayout* rangee, const QString& legende, const char* nom, int bas,
                      int haut)
{
    auto* l = new QLabel(legende, parent);
    auto* champ = new QSpinBox(parent);
    champ->setObjectName(QString::fromLatin1(nom));
    champ->setRange(bas, haut);
    l->setBuddy(champ);
    rangee->addWidget(l);
    rangee->addWidget(champ);
    return champ;
}

void MinimumsSelonPolice(QWidget* fenetre)
{
    // The style sheet's fonts and margins count.
    fenetre->ensurePolished();
    QList<QWidget*> controles = fenetre->findChildren<QWidget*>();
    for (QWidget* w : controles)
        w->ensurePolished();
    // A control's size on the form is its least one: a larger font gets it more. Innermost
    // first, as a frame's needs follow from its contents'. Keys of a fixed size are left to
    // TouchesALaPolice.
    std::reverse(controles.begin(), controles.end());
    for (QWidget* w : controles) {
        const QSize moins = w->minimumSize();
        const QSize plus = w->maximumSize();
        const QLayout* contenu = w->layout();
        // A frame drawn under its contents adds nothing to their needs; left to the layouts,
        // its frame's width would count, in its hint too.
        const bool dessous = contenu && w->testAttribute(Qt::WA_LayoutOnEntireRect);
        if (!dessous && (moins.isNull() || moins == plus))
            continue;
        const QSize besoin = dessous   ? contenu->minimumSize()
                             : contenu ? contenu->totalMinimumSize()
                                       : w->minimumSizeHint();
        const QSize nouveau(dessous || moins.width() > 0 ? std::max(moins.width(), besoin.width()) : 0,
                            dessous || moins.height() > 0 ? std::max(moins.height(), besoin.height()) : 0);
        w->setMinimumSize(nouveau);
        // A side the form fixes stays fixed, at its new size.
        if (plus.width() == moins.width() ||
            (dessous && w->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed))
            w->setMaximumWidth(nouveau.width());
        if (plus.height() == moins.height() ||
            (dessous && w->sizePolicy().verticalPolicy() == QSizePolicy::Fixed))
            w->setMaximumHeight(nouveau.height());
    }
    if (QLayout* disposition = fenetre->layout())
        disposition->activate();
}

void TouchesALaPolice(const QList<QPushButton*>& touches)
{
    double facteur = 1;
    for (QPushButton* t : touches) {
        t->ensurePolished();
        const QFontMetrics fm(t->font());
        // The caption with a little room on each side.
        const int largeur =
            fm.horizontalAdvance(t->text()) + (t->icon().isNull() ? 0 : t->iconSize().width()) + 8;
        const int hauteur = fm.height() + 8;
        facteur = std::max({facteur, double(largeur) / std::max(1, t->minimumWidth()),
                            double(hauteur) / std::max(1, t->minimumHeight())});
    }
    if (facteur == 1)
        return;
    for (QPushButton* t : touches)
        t->setFixedSize(int(std::ceil(t->minimumWidth() * facteur)),
                        int(std::ceil(t->minimumHeight() * facteur)));
}
