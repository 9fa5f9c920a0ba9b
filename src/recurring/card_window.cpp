#include "recurring/card_window.h"

#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/mask_edit.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

namespace {
int LargeurDate(const QLineEdit* champ)
{
    QStyleOptionFrame option;
    option.initFrom(champ);
    const QMargins marges = champ->textMargins();
    const int texte = champ->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 "));
    return champ->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option,
                           QSize(texte + marges.left() + marges.right() + 4, champ->fontMetrics().height()),
                           champ)
        .width();
}
} // namespace

TCarte::TCarte(Messages& messages, ListeFiches& liste, QWidget* parent)
    : QDialog(parent), messages_(messages), liste_(liste)
{
    BordureDialogue(this);
}

void TCarte::Installe(const Controles& controles, const std::vector<QWidget*>& champs)
{
    c_ = controles;
    champs_ = champs;
    // The form's layout grows with the font; a date field holds its whole mask at any size.
    for (QWidget* champ : champs)
        if (auto* date = qobject_cast<MaskEdit*>(champ))
            date->setFixedWidth(std::max(date->maximumWidth(), LargeurDate(date)));
    CentreSurEcran(this);

    c_.precedent->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    c_.suivant->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    c_.ajouter->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    c_.supprimer->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    c_.liste->setFont(PoliceFixe());

    connect(c_.suivant, &QToolButton::clicked, this, &TCarte::suivantClicked);
    connect(c_.precedent, &QToolButton::clicked, this, &TCarte::precedentClicked);
    connect(c_.ajouter, &QToolButton::clicked, this, &TCarte::ajouterClicked);
    connect(c_.supprimer, &QToolButton::clicked, this, &TCarte::supprimerClicked);
    connect(c_.fermer, &QPushButton::clicked, this, &TCarte::fermerClicked);

    installEventFilter(this);
    for (QWidget* champ : champs) {
        champ->installEventFilter(this);
        if (auto* selecteur = qobject_cast<QComboBox*>(champ); selecteur && selecteur->lineEdit())
            selecteur->lineEdit()->installEventFilter(this);
    }
}

void TCarte::SetLectureSeule(bool lectureSeule)
{
    for (QWidget* champ : champs_) {
        if (auto* ligne = qobject_cast<QLineEdit*>(champ))
            ligne->setReadOnly(lectureSeule);
        else
            champ->setEnabled(!lectureSeule);
    }
    c_.ajouter->setEnabled(!lectureSeule);
    c_.supprimer->setEnabled(!lectureSeule);
}

void TCarte::Surveille(QLineEdit* champ)
{
    Refuse1252(champ, messages_);
    // textEdited: typing, Delete, paste, cut and undo, never a fill from the code.
    connect(champ, &QLineEdit::textEdited, this, [this] {
        liste_.MarqueModifie();
        MontreLigneCourante();
    });
}

void TCarte::Surveille(QComboBox* selecteur)
{
    connect(selecteur, &QComboBox::activated, this, [this] {
        liste_.MarqueModifie();
        MontreLigneCourante();
    });
    if (selecteur->lineEdit())
        Surveille(selecteur->lineEdit());
}

void TCarte::MontreDans(QComboBox* selecteur, const std::string& texte)
{
    const QString t = VersQ(texte);
    selecteur->setCurrentIndex(selecteur->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
    selecteur->setEditText(t);
    if (auto* edition = selecteur->lineEdit())
        edition->setCursorPosition(0);
}

void TCarte::LitFiche()
{
    // A record from a file may hold a TAB in its last field: shown as a space, never refused
    // as if typed; EcritFiche keeps the stored text while that field is left alone.
    std::vector<std::string> champs = liste_.Champs();
    for (auto& champ : champs)
        champ = TexteAffichable(champ);
    MontreCarte(champs);
    lue_ = Carte();
    EcritListe();
    c_.date->setFocus();
}

bool TCarte::EcritFiche()
{
    const auto refus = liste_.EcritFiche(Carte(), lue_);
    if (!refus) {
        lue_ = Carte();
        return true;
    }
    messages_.Informe(VersQ(refus->message));
    if (QWidget* champ = refus->champ < champs_.size() ? champs_[refus->champ] : nullptr)
        champ->setFocus();
    return false;
}

void TCarte::EcritListe()
{
    c_.liste->clear();
    c_.liste->addItems(VersQ(liste_.Lignes()));
    c_.liste->setCurrentRow(static_cast<int>(liste_.Position()));
}

void TCarte::MontreLigneCourante()
{
    // The record being typed, a new one first of all, shows in the list as the card holds it,
    // not as the blank it was when added.
    if (QListWidgetItem* ligne = c_.liste->item(static_cast<int>(liste_.Position())))
        ligne->setText(VersQ(TexteAffichable(liste_.LigneListe(JointChamps(Carte())))));
}

void TCarte::suivantClicked()
{
    if (!EcritFiche())
        return;
    liste_.Suivant();
    LitFiche();
}

void TCarte::precedentClicked()
{
    if (!EcritFiche())
        return;
    liste_.Precedent();
    LitFiche();
}

void TCarte::ajouterClicked()
{
    if (!EcritFiche())
        return;
    liste_.Ajoute();
    LitFiche();
}

void TCarte::supprimerClicked()
{
    const bool oui = messages_.Confirme(QStringLiteral("Supprimer le virement automatique ?"));
    liste_.Supprime(oui);
    // Annuler leaves the card as the user left it: nothing typed is lost.
    if (oui)
        LitFiche();
}

void TCarte::fermerClicked()
{
    accept();
}

void TCarte::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window restored from the task bar keeps its card as the user left it.
    if (e->spontaneous())
        return;
    RemplitSelecteurs();
    liste_.Ouvre();
    LitFiche();
}

void TCarte::done(int resultat)
{
    // Every way out writes the card back; a card that cannot be kept keeps the window open.
    if (isVisible() && !EcritFiche())
        return;
    liste_.Ferme();
    QDialog::done(resultat);
}

bool TCarte::eventFilter(QObject* objet, QEvent* e)
{
    if (TouchePage(
            e, [this] { suivantClicked(); }, [this] { precedentClicked(); }))
        return true;
    return QDialog::eventFilter(objet, e);
}
