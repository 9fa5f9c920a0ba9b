#pragma once

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

// Why a shown message box does not show its whole text above its buttons; empty when it does.
inline QString BoiteFautive(QMessageBox& boite, const QString& message)
{
    auto* etiquette = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* boutons = boite.findChild<QDialogButtonBox*>();
    if (!etiquette || !boutons)
        return QStringLiteral("pas de texte ou de boutons");
    if (etiquette->textFormat() != Qt::PlainText)
        return QStringLiteral("le texte peut être lu comme du HTML");
    // Only a zero-width break may be added, after a long path's slashes.
    if (QString(etiquette->text()).remove(QChar(0x200B)) != message)
        return QStringLiteral("le texte affiché n'est pas celui du message");
    const QRect zone = etiquette->contentsRect();
    const int drapeaux = (etiquette->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
    const QRect occupe = QFontMetrics(etiquette->font())
                             .boundingRect(QRect(0, 0, zone.width(), 100000), drapeaux, etiquette->text());
    if (occupe.width() > zone.width() || occupe.height() > zone.height())
        return QStringLiteral("le texte occupe %1x%2, l'étiquette n'a que %3x%4")
            .arg(occupe.width())
            .arg(occupe.height())
            .arg(zone.width())
            .arg(zone.height());
    QRect texte(etiquette->mapTo(&boite, zone.topLeft()), zone.size());
    // A list taller than the screen scrolls: what is shown is its viewport, and the scroll bar
    // must reach the label's end.
    if (auto* defile = qobject_cast<QScrollArea*>(
            etiquette->parentWidget() ? etiquette->parentWidget()->parentWidget() : nullptr)) {
        const QWidget* vue = defile->viewport();
        if (etiquette->width() > vue->width())
            return QStringLiteral("le texte est plus large que sa zone de défilement");
        if (defile->verticalScrollBar()->maximum() < etiquette->height() - vue->height())
            return QStringLiteral("la fin du texte ne peut être atteinte");
        texte = QRect(defile->mapTo(&boite, QPoint(0, 0)), defile->size());
    }
    const QRect rangee(boutons->mapTo(&boite, QPoint(0, 0)), boutons->size());
    if (!boite.rect().contains(texte))
        return QStringLiteral("l'étiquette dépasse de la boîte");
    if (texte.bottom() >= rangee.top())
        return QStringLiteral("les boutons ne sont pas sous le texte");
    if (!boite.rect().contains(rangee))
        return QStringLiteral("les boutons dépassent de la boîte");
    return {};
}
