#include "tables/accounts_window.h"

#include "ui/combo.h"
#include "ui/dialog.h"

#include "tables/account_dialog.h"
#include "tables/lines_model.h"
#include "ui/guard.h"
#include "ui/text.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QVBoxLayout>

TComptes::TComptes(Messages& messages, TForm3& form3, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages), form3_(form3)
{
    setWindowTitle(QStringLiteral("Gestion des comptes"));
    BordureDialogue(this);
    setFixedSize(431, 252);
    // Once, at creation: from then on the window opens where the user left it.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());

    auto* titres = new QStandardItemModel(0, 2, this);
    titres->setHorizontalHeaderLabels({QStringLiteral("Libellé"), QStringLiteral("    Solde")});
    Header1 = new QHeaderView(Qt::Horizontal, this);
    Header1->setObjectName(QStringLiteral("Header1"));
    Header1->setModel(titres);
    Header1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Header1->setSectionResizeMode(QHeaderView::Fixed);
    Header1->setStretchLastSection(false);
    Header1->setSectionsClickable(false);
    Header1->resizeSection(0, 165);
    Header1->resizeSection(1, 69);
    Header1->setFixedSize(281, 25);

    modele_ = new ModeleLignes(table_.Lignes(), this);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(modele_);
    ListBox1->setFixedSize(281, 145);
    ListBox1->setFont(PoliceFixe());
    QPalette noir = ListBox1->palette();
    noir.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(noir);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setUniformItemSizes(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Button1 = new QPushButton(QStringLiteral("Ajouter"), Bevel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Supprimer"), Bevel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto* cadre = new QVBoxLayout(Bevel1);
    cadre->addWidget(Button1);
    cadre->addWidget(Button3);
    cadre->addStretch();

    Label1 = new QLabel(QStringLiteral("Solde total"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    // The total is right-aligned by its leading spaces, which only a fixed pitch shows.
    Edit1->setFont(PoliceFixe());
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QString(17, QLatin1Char('0'))));
    Label1->setBuddy(Edit1);
    Refuse1252(Edit1, messages_);
    Button4 = new QPushButton(QStringLiteral("Ok"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setDefault(true);

    auto* liste = new QVBoxLayout;
    liste->setSpacing(0);
    liste->addWidget(Header1);
    liste->addWidget(ListBox1);
    auto* haut = new QHBoxLayout;
    haut->addLayout(liste);
    haut->addSpacing(12);
    haut->addWidget(Bevel1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(Label1);
    bas->addWidget(Edit1);
    bas->addStretch();
    bas->addWidget(Button4);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addStretch();
    tout->addLayout(bas);

    setTabOrder(ListBox1, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button4);

    connect(Button1, &QPushButton::clicked, this, &TComptes::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TComptes::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TComptes::Button4Click);
}

void TComptes::LitComptes(QComboBox* selecteur) const
{
    RemplitSelecteur(selecteur, table_.Noms());
}

void TComptes::Cpt(std::vector<std::string>& liste) const
{
    liste = table_.Lignes();
}

void TComptes::SoldeTot()
{
    Garde(messages_, [this] { Edit1->setText(VersQ(table_.SoldeTot())); });
}

void TComptes::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    Button1->setEnabled(!lectureSeule);
    Button3->setEnabled(!lectureSeule);
}

void TComptes::Button1Click()
{
    if (lectureSeule_)
        return;
    form3_.setWindowTitle(QStringLiteral("Ajouter compte"));
    form3_.Init({}, {}, table_.Lignes());
    form3_.exec();
    std::string nom, solde;
    form3_.Result(nom, solde);
    if (nom.empty())
        return;
    table_.Ajoute(nom, solde);
    modele_->Recharge();
    ListBox1->scrollToBottom();
    SoldeTot();
}

void TComptes::Button3Click()
{
    if (lectureSeule_)
        return;
    const auto choisies = ListBox1->selectionModel()->selectedIndexes();
    if (choisies.isEmpty())
        return;
    const auto i = static_cast<std::size_t>(choisies.front().row());
    if (const auto refus = table_.RefusSuppression(i)) {
        messages_.Informe(VersQ(*refus));
        return;
    }
    const bool oui = messages_.Confirme(VersQ(table_.QuestionSuppression(i)));
    table_.Supprime(i, oui);
    if (oui)
        modele_->Recharge();
    SoldeTot();
}

void TComptes::Button4Click()
{
    accept();
}

void TComptes::showEvent(QShowEvent* evenement)
{
    // The table may have been loaded since the last opening.
    modele_->Recharge();
    QDialog::showEvent(evenement);
    SoldeTot();
}
