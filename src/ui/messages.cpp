#include "ui/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The buttons' French texts come from Qt's own translation, installed by main().
QMessageBox::StandardButton Boite(QMessageBox::Icon icone, const QString& texte,
                                  QMessageBox::StandardButtons boutons)
{
    QMessageBox boite(icone, QStringLiteral("Varnel Budget"), texte, boutons, QApplication::activeWindow());
    boite.setDefaultButton(QMessageBox::Ok);
    // A short message would make the box narrower than its own title.
    boite.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 220px; }"));
    return static_cast<QMessageBox::StandardButton>(boite.exec());
}

} // namespace

void MessagesQt::Informe(const QString& texte)
{
    Boite(QMessageBox::NoIcon, texte, QMessageBox::Ok);
}

bool MessagesQt::Confirme(const QString& texte)
{
    return Boite(QMessageBox::Question, texte, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void MessagesQt::Erreur(const QString& texte)
{
    Boite(QMessageBox::Critical, texte, QMessageBox::Ok);
}
