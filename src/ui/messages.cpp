#include "ui/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// The buttons' French texts come from Qt's own translation, installed by main().
QMessageBox::StandardButton Montre(QMessageBox::Icon icone, const QString& texte,
                                   QMessageBox::StandardButtons boutons,
                                   QMessageBox::StandardButton parDefaut)
{
    auto boite = BoiteMessage(icone, texte, boutons, parDefaut, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(boite->exec());
}

} // namespace

std::unique_ptr<QMessageBox> BoiteMessage(QMessageBox::Icon icone, const QString& texte,
                                          QMessageBox::StandardButtons boutons,
                                          QMessageBox::StandardButton parDefaut, QWidget* parent)
{
    auto boite =
        std::make_unique<QMessageBox>(icone, QStringLiteral("Varnel Budget"), QString(), boutons, parent);
    boite->setTextFormat(Qt::PlainText);
    boite->setDefaultButton(parDefaut);
    auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!etiquette) {
        boite->setText(texte);
        return boite;
    }
    // The box sizes itself at each showing: it keeps the label on one line unless its minimum
    // width passes half the screen (at most 500), and lets its own width cut the rest. So a
    // text that fits on one line gets a label as wide as itself; a longer one a label just
    // past that limit, which makes the box wrap it.
    const QFontMetrics mesure(etiquette->font());
    const QScreen* ecran = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int large = ecran ? ecran->availableGeometry().width() : 1024;
    // The widest the box may be, as the box itself reckons it, less its icon and margins.
    const int limite = (large <= 1024 ? large : std::min(large - 480, 1000)) - 120;
    const int repli = std::min(large / 2, 500) + 1;
    // A word wider than the box (a long path or figure) may break anywhere.
    int mot = 0;
    QString affiche;
    const QStringList mots = texte.split(QRegularExpression(QStringLiteral("(?=[ \\t\\n])")));
    for (const QString& m : mots) {
        const int largeur = mesure.horizontalAdvance(m);
        if (largeur <= limite) {
            mot = std::max(mot, largeur);
            affiche += m;
            continue;
        }
        mot = limite;
        for (qsizetype i = 0; i < m.size(); ++i) {
            affiche += m[i];
            if (!m[i].isHighSurrogate() && i + 1 < m.size())
                affiche += QChar(0x200B);
        }
    }
    boite->setText(affiche);
    const int naturelle =
        mesure.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, affiche).width() +
        mesure.averageCharWidth();
    const int ligne =
        std::max(std::min(mesure.averageCharWidth() * 60, limite), mot + mesure.averageCharWidth());
    etiquette->setMinimumWidth(naturelle <= ligne ? std::max(naturelle, mesure.averageCharWidth() * 28)
                                                  : std::min(std::max(ligne, repli), limite));
    // A list taller than the screen (the postings after months away) scrolls in the box, whose
    // buttons stay on the screen.
    const int hautMax = (ecran ? ecran->availableGeometry().height() : 768) * 2 / 3;
    const int haut = mesure
                         .boundingRect(QRect(0, 0, etiquette->minimumWidth(), 1000000),
                                       Qt::TextWordWrap | Qt::TextExpandTabs, affiche)
                         .height();
    auto* grille = qobject_cast<QGridLayout*>(boite->layout());
    const int place = grille ? grille->indexOf(etiquette) : -1;
    if (haut > hautMax && place >= 0) {
        int rangee = 0, colonne = 0, rangees = 0, colonnes = 0;
        grille->getItemPosition(place, &rangee, &colonne, &rangees, &colonnes);
        grille->removeWidget(etiquette);
        auto* defile = new QScrollArea(boite.get());
        defile->setObjectName(QStringLiteral("defilementMessage"));
        defile->setFrameShape(QFrame::NoFrame);
        defile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        defile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        defile->setWidgetResizable(true);
        defile->setWidget(etiquette);
        defile->setFixedHeight(hautMax);
        defile->setMinimumWidth(etiquette->minimumWidth() + defile->verticalScrollBar()->sizeHint().width());
        grille->addWidget(defile, rangee, colonne, rangees, colonnes);
    }
    return boite;
}

void MessagesQt::Informe(const QString& texte)
{
    Montre(QMessageBox::NoIcon, texte, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessagesQt::Confirme(const QString& texte)
{
    return Montre(QMessageBox::Question, texte, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool MessagesQt::ConfirmePrudent(const QString& texte)
{
    return Montre(QMessageBox::Question, texte, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void MessagesQt::Erreur(const QString& texte)
{
    Montre(QMessageBox::Critical, texte, QMessageBox::Ok, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> BoiteChoix(const QString& texte, const QStringList& boutons, QWidget* parent)
{
    auto boite =
        BoiteMessage(QMessageBox::Question, texte, QMessageBox::NoButton, QMessageBox::NoButton, parent);
    QPushButton* premier = nullptr;
    QPushButton* dernier = nullptr;
    for (qsizetype i = 0; i < boutons.size(); ++i) {
        dernier = boite->addButton(boutons[i], i + 1 == boutons.size() ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole);
        dernier->setProperty("rang", static_cast<int>(i));
        if (!premier)
            premier = dernier;
    }
    boite->setDefaultButton(premier);
    boite->setEscapeButton(dernier);
    return boite;
}

int MessagesQt::Choisit(const QString& texte, const QStringList& boutons)
{
    auto boite = BoiteChoix(texte, boutons, QApplication::activeWindow());
    boite->exec();
    const QAbstractButton* presse = boite->clickedButton();
    return presse ? presse->property("rang").toInt() : static_cast<int>(boutons.size()) - 1;
}
