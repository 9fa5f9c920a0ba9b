#include "ui/dialog.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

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
