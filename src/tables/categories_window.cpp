#include "tables/categories_window.h"
#include "ui_categories_window.h"

#include "ui/combo.h"
#include "ui/dialog.h"

#include "ui/grid.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TPostes::TPostes(Messages& messages, Postes& table, QWidget* parent)
    : QDialog(parent), messages_(messages), table_(table), ui_(std::make_unique<Ui::TPostes>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    TailleFixe(this);
    Refuse1252(ui_->nouveauPoste, messages_);
    ui_->nouveauPoste->installEventFilter(this);
    modele_ = new ModeleGrille(1, this);
    modele_->PresenteListe(table_.Noms());
    ui_->listePostes->setModel(modele_);

    connect(ui_->boutonAjouter, &QPushButton::clicked, this, &TPostes::ajouterClicked);
    connect(ui_->boutonEnvoi, &QPushButton::clicked, this, &TPostes::ajouterClicked);
    connect(ui_->boutonSupprimer, &QPushButton::clicked, this, &TPostes::supprimerClicked);
    connect(ui_->boutonOk, &QPushButton::clicked, this, &TPostes::okClicked);
}

TPostes::~TPostes() = default;

std::optional<std::size_t> TPostes::Selection() const
{
    const auto choisies = ui_->listePostes->selectionModel()->selectedIndexes();
    if (choisies.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(choisies.front().row());
}

void TPostes::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->nouveauPoste, ui_->boutonEnvoi, ui_->boutonAjouter,
                                                      ui_->boutonSupprimer})
        w->setEnabled(!lectureSeule);
}

void TPostes::ajouterClicked()
{
    if (lectureSeule_)
        return;
    const std::string saisie = Vers1252(ui_->nouveauPoste->text());
    std::optional<std::size_t> place;
    if (const auto choisi = Selection()) {
        if (table_.Renomme(*choisi, saisie))
            place = choisi;
    } else {
        place = table_.Ajoute(saisie);
    }
    if (!place)
        return;
    modele_->Recharge();
    ui_->listePostes->scrollTo(modele_->index(static_cast<int>(*place), 0));
    ui_->nouveauPoste->clear();
    ui_->nouveauPoste->setFocus();
    emit postesModifies();
}

void TPostes::supprimerClicked()
{
    if (lectureSeule_)
        return;
    const auto choisi = Selection();
    if (!choisi)
        return;
    if (const auto refus = table_.RefusSuppression(*choisi, employe_)) {
        messages_.Informe(VersQ(*refus));
        return;
    }
    const bool oui = messages_.Confirme(VersQ(table_.QuestionSuppression(*choisi)));
    table_.Supprime(*choisi, oui, employe_);
    modele_->Recharge();
    ui_->nouveauPoste->clear();
    if (oui)
        emit postesModifies();
}

void TPostes::okClicked()
{
    accept();
}

bool TPostes::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui_->nouveauPoste && evenement->type() == QEvent::KeyPress) {
        const auto touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Consumed, so that it does not also press the default button.
            ajouterClicked();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void TPostes::showEvent(QShowEvent* evenement)
{
    // Also clears the selection; the table may have been loaded since the last opening.
    modele_->Recharge();
    QDialog::showEvent(evenement);
    ui_->nouveauPoste->setFocus();
}
