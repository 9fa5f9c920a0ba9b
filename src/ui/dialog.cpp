#include "ui/dialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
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

void GardePosition(QWidget* fenetre)
{
    const QString nom = QStringLiteral("GardePosition");
    if (fenetre->findChild<QObject*>(nom, Qt::FindDirectChildrenOnly))
        return;
    auto* garde = new Position(fenetre);
    garde->setObjectName(nom);
    fenetre->installEventFilter(garde);
}

void TailleFixe(QWidget* fenetre)
{
    fenetre->setFixedSize(fenetre->size().expandedTo(fenetre->minimumSizeHint()));
}

void TouchesALaPolice(const QList<QAbstractButton*>& touches)
{
    double facteur = 1;
    for (const QAbstractButton* t : touches) {
        const QFontMetrics fm(t->font());
        // The caption with a little room on each side.
        const int largeur = fm.horizontalAdvance(t->text()) + (t->icon().isNull() ? 0 : t->iconSize().width()) + 8;
        const int hauteur = fm.height() + 8;
        facteur = std::max({facteur, double(largeur) / std::max(1, t->minimumWidth()),
                            double(hauteur) / std::max(1, t->minimumHeight())});
    }
    if (facteur == 1)
        return;
    for (QAbstractButton* t : touches)
        t->setFixedSize(int(std::ceil(t->minimumWidth() * facteur)), int(std::ceil(t->minimumHeight() * facteur)));
}
