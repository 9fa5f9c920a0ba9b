#include "tables/categories_window.h"

#include "ui/combo.h"
#include "ui/dialog.h"

#include "tables/lines_model.h"
#include "ui/text.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

TPostes::TPostes(Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages)
{
    setWindowTitle(QStringLiteral("Postes de budget"));
    BordureDialogue(this);
    setFixedSize(382, 278);

    Label1 = new QLabel(QStringLiteral("Nouveau poste"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(216);
    Label1->setBuddy(Edit1);
    Refuse1252(Edit1, messages_);
    Edit1->installEventFilter(this);
    Button5 = new QPushButton(QStringLiteral("Envoi"), this);
    Button5->setObjectName(QStringLiteral("Button5"));

    modele_ = new ModeleLignes(table_.Noms(), this);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(modele_);
    ListBox1->setFixedSize(241, 187);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setUniformItemSizes(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Button4 = new QPushButton(QStringLiteral("Ajouter"), Bevel1);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button3 = new QPushButton(QStringLiteral("Supprimer"), Bevel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("OK"), Bevel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto* cadre = new QVBoxLayout(Bevel1);
    cadre->addWidget(Button4);
    cadre->addWidget(Button3);
    cadre->addStretch();
    cadre->addWidget(Button1);

    auto* grille = new QGridLayout(this);
    grille->addWidget(Label1, 0, 0, 1, 2);
    grille->addWidget(Edit1, 1, 0);
    grille->addWidget(Button5, 1, 1, Qt::AlignLeft);
    grille->addWidget(ListBox1, 2, 0, Qt::AlignTop | Qt::AlignLeft);
    grille->addWidget(Bevel1, 2, 1);
    grille->setColumnStretch(1, 1);
    grille->setRowStretch(2, 1);

    setTabOrder(Edit1, Button5);
    setTabOrder(Button5, ListBox1);
    setTabOrder(ListBox1, Button4);
    setTabOrder(Button4, Button3);
    setTabOrder(Button3, Button1);

    connect(Button4, &QPushButton::clicked, this, &TPostes::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TPostes::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TPostes::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TPostes::Button1Click);
}

void TPostes::LitPostes(QComboBox* selecteur) const
{
    RemplitSelecteur(selecteur, table_.Noms());
}

void TPostes::Cpt(std::vector<std::string>& liste) const
{
    liste = table_.Noms();
}

void TPostes::EcritPostes(const std::vector<std::string>& noms)
{
    if (lectureSeule_)
        return;
    table_.EcritPostes(noms);
    modele_->Recharge();
}

std::optional<std::size_t> TPostes::Selection() const
{
    const auto choisies = ListBox1->selectionModel()->selectedIndexes();
    if (choisies.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(choisies.front().row());
}

void TPostes::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Button5, Button4, Button3})
        w->setEnabled(!lectureSeule);
}

void TPostes::Button4Click()
{
    if (lectureSeule_)
        return;
    const std::string saisie = Vers1252(Edit1->text());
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
    ListBox1->scrollTo(modele_->index(static_cast<int>(*place)));
    Edit1->clear();
    Edit1->setFocus();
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
    Edit1->clear();
    if (oui)
        emit postesModifies();
}

void TPostes::Button1Click()
{
    accept();
}

bool TPostes::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == Edit1 && evenement->type() == QEvent::KeyPress) {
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
    Edit1->setFocus();
}
