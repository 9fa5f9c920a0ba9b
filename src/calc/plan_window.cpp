#include "calc/plan_window.h"

#include "ui/dialog.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QBoxLayout>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QValidator>
#include <algorithm>

namespace {
// Rows 1 to 295 below the header, whatever the table holds.
constexpr int LignesGrille = 295;
constexpr int Colonnes = 5;
constexpr int LargeursDuDessin[Colonnes] = {50, 95, 105, 105, 105};

bool ChiffreOuVirgule(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'.';
}

// What the fields let through of the characters typed: digits and the decimal comma, a "."
// standing for it. Keys that type no printable character (Tab, backspace, arrows) and
// shortcuts (Ctrl+V) go on.
bool CaractereAdmis(const QKeyEvent* touche)
{
    const QString texte = touche->text();
    if (texte.isEmpty() || !texte.front().isPrint() ||
        (touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    return ChiffreOuVirgule(texte.front());
}

// The same rule for whatever reaches the text, a paste or a drop included: a "." becomes the
// comma, and a text holding anything else is turned away whole, the field keeping its text.
class FiltreMontant : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& texte, int&) const override
    {
        texte.replace(u'.', u',');
        return std::all_of(texte.cbegin(), texte.cend(), ChiffreOuVirgule) ? Acceptable : Invalid;
    }
};
} // namespace

FenetreCalcul::FenetreCalcul(Messages& messages, const Horloge& horloge, QWidget* parent)
    : QDialog(parent), messages_(messages), horloge_(horloge)
{}

void FenetreCalcul::Installe(const Controles& controles, const QStringList& entetes)
{
    BordureDialogue(this);
    c_ = controles;
    modele_ = new ModeleGrille(entetes, this);
    modele_->SetRangeesMin(LignesGrille);
    modele_->PresenteRangees(lignes_);
    PresenteGrille(c_.tableau, modele_);
    AjouteCommandesTableau(this, c_.tableau, qobject_cast<QBoxLayout*>(c_.calculer->parentWidget()->layout()),
                           horloge_, messages_);
    c_.tableau->verticalHeader()->hide();
    c_.tableau->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c_.tableau->verticalHeader()->setDefaultSectionSize(20);
    c_.tableau->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c_.tableau->horizontalHeader()->setHighlightSections(false);
    // The form cannot give a font's size in pixels.
    QFont police(QStringLiteral("MS Sans Serif"));
    police.setPixelSize(13);
    police.setBold(true);
    c_.tableau->setFont(police);

    auto* filtre = new FiltreMontant(this);
    for (QLineEdit* champ : {c_.capital, c_.taux, c_.mensualite}) {
        champ->installEventFilter(this);
        champ->setValidator(filtre);
    }
    // Neither button may be pressed by Enter: Enter computes, once.
    for (QPushButton* bouton : {c_.calculer, c_.fermer}) {
        bouton->setAutoDefault(false);
        bouton->setDefault(false);
    }
    connect(c_.calculer, &QPushButton::clicked, this, &FenetreCalcul::calculerClicked);
    connect(c_.fermer, &QPushButton::clicked, this, &QDialog::accept);
    c_.tableau->installEventFilter(this);
    MinimumsSelonPolice(this);
}

void FenetreCalcul::Largeurs()
{
    // The form's widths at its size; what the window gains goes to the columns by their share.
    int total = 0;
    for (int largeur : LargeursDuDessin)
        total += largeur;
    const int gain = largeurDeBase_ > 0 ? std::max(0, c_.tableau->width() - largeurDeBase_) : 0;
    int donne = 0;
    for (int colonne = 0; colonne < Colonnes; ++colonne) {
        const int part = colonne + 1 < Colonnes ? gain * LargeursDuDessin[colonne] / total : gain - donne;
        donne += part;
        c_.tableau->setColumnWidth(colonne, LargeursDuDessin[colonne] + part);
    }
}

std::string FenetreCalcul::Texte(const QLineEdit* champ) const
{
    return Vers1252(champ->text());
}

int FenetreCalcul::Duree() const
{
    return LitDuree(Vers1252(c_.duree->cleanText()));
}

void FenetreCalcul::Raz()
{
    lignes_.clear();
    modele_->Recharge();
}

void FenetreCalcul::calculerClicked()
{
    Garde(messages_, [this] {
        Calcul calcul = Calcule();
        if (calcul.issue == Calcul::Refus)
            messages_.Informe(VersQ(calcul.message));
        if (calcul.issue != Calcul::Tableau)
            return;
        Raz();
        c_.mensualite->setText(VersQ(calcul.mensualite));
        if (calcul.duree)
            c_.duree->setValue(*calcul.duree);
        lignes_ = std::move(calcul.lignes);
        modele_->Recharge();
        c_.tableau->scrollToTop();
    });
}

bool FenetreCalcul::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == c_.tableau && evenement->type() == QEvent::Resize)
        Largeurs();
    if (evenement->type() == QEvent::KeyPress &&
        (objet == c_.capital || objet == c_.taux || objet == c_.mensualite)) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            calculerClicked();
            return true;
        }
        if (!CaractereAdmis(touche))
            return true;
    }
    return QDialog::eventFilter(objet, evenement);
}

void FenetreCalcul::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    if (largeurDeBase_ == 0)
        largeurDeBase_ = c_.tableau->width();
    Largeurs();
    c_.capital->setFocus();
}
