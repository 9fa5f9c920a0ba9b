#include "tables/categories_window.h"
#include "ui_categories_window.h"

#include "ui/combo.h"
#include "ui/dialog.h"

#include "tables/lines_model.h"
#include "ui/text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TPostes::TPostes(Messages& messages, Postes& table, QWidget* parent)
    : QDialog(parent), messages_(messages), table_(table), ui_(std::make_unique<Ui::TPostes>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    Refuse1252(ui_->Edit1, messages_);
    ui_->Edit1->installEventFilter(this);
    modele_ = new ModeleLignes(table_.Noms(), this);
    ui_->ListBox1->setModel(modele_);

    connect(ui_->Button4, &QPushButton::clicked, this, &TPostes::Button4Click);
    connect(ui_->Button5, &QPushButton::clicked, this, &TPostes::Button4Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &TPostes::Button3Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &TPostes::Button1Click);
}

TPostes::~TPostes() = default;

std::optional<std::size_t> TPostes::Selection() const
{
    const auto choisies = ui_->ListBox1->selectionModel()->selectedIndexes();
    if (choisies.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(choisies.front().row());
}

void TPostes::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Edit1, ui_->Button5, ui_->Button4, ui_->Button3})
        w->setEnabled(!lectureSeule);
}

void TPostes::Button4Click()
{
    if (lectureSeule_)
        return;
    const std::string saisie = Vers1252(ui_->Edit1->text());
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
    ui_->ListBox1->scrollTo(modele_->index(static_cast<int>(*place)));
    ui_->Edit1->clear();
    ui_->Edit1->setFocus();
    emit postesModifies();
}

void TPostes::Button3Click()
{
    if (lectureSeule_)
        return;
    const auto choisi = Selection();
    if (!choisi)
        return;
    if (const auto refus = table_.RefusSuppression(*choisi)) {
        messages_.Informe(VersQ(*refus));
        return;
    }
    const bool oui = messages_.Confirme(VersQ(table_.QuestionSuppression(*choisi)));
    table_.Supprime(*choisi, oui);
    modele_->Recharge();
    ui_->Edit1->clear();
    if (oui)
        emit postesModifies();
}

void TPostes::Button1Click()
{
    accept();
}

bool TPostes::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui_->Edit1 && evenement->type() == QEvent::KeyPress) {
        const auto touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Consumed, so that it does not also press the default button.
            Button4Click();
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
    ui_->Edit1->setFocus();
}
