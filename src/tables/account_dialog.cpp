#include "tables/account_dialog.h"

#include "ui/dialog.h"

#include "tables/accounts.h"
#include "ui/text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr QStringView ChiffresSolde = u"0123456789,";

} // namespace

TForm3::TForm3(Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages)
{
    setWindowTitle(QStringLiteral("Form3"));
    BordureDialogue(this);
    setFixedSize(359, 243);

    Label1 = new QLabel(QStringLiteral("Intitulé"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(QStringLiteral("Solde initial"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    Refuse1252(Edit1, messages_);
    Refuse1252(Edit2, messages_);
    // Typed keys are filtered below; this keeps pasted or dropped text to the same set.
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), Edit2));
    Edit2->installEventFilter(this);

    auto* champs = new QVBoxLayout;
    champs->addWidget(Label1);
    champs->addWidget(Edit1);
    champs->addSpacing(12);
    champs->addWidget(Label2);
    champs->addWidget(Edit2);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    boutons->addWidget(Button2);
    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(24, 24, 24, 16);
    tout->addLayout(champs);
    tout->addStretch();
    tout->addLayout(boutons);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

void TForm3::Init(const std::string& nom, const std::string& solde, std::vector<std::string> existants)
{
    Edit1->setText(VersQ(nom));
    Edit2->setText(VersQ(solde));
    existants_ = std::move(existants);
}

void TForm3::Result(std::string& nom, std::string& solde) const
{
    nom.clear();
    solde.clear();
    if (!issue_)
        return;
    nom = Vers1252(Edit1->text());
    solde = CompleteSolde(Vers1252(Edit2->text()));
}

void TForm3::Button1Click()
{
    const auto refus =
        RefusCompte(Vers1252(Edit1->text()), CompleteSolde(Vers1252(Edit2->text())), existants_);
    if (refus) {
        messages_.Informe(VersQ(*refus));
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    issue_ = true;
    accept();
}

void TForm3::Button2Click()
{
    reject();
}

void TForm3::reject()
{
    issue_ = false;
    QDialog::reject();
}

bool TForm3::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != Edit2 || evenement->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        Button1Click();
        return true;
    }
    if (touche->key() == Qt::Key_Backspace)
        return true;
    // Shortcuts (copy, paste, undo) pass: the validator still guards the text.
    if (touche->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString texte = touche->text();
    for (QChar c : texte)
        if (c.isPrint() && !ChiffresSolde.contains(c))
            return true;
    return false;
}

void TForm3::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    Edit1->setFocus();
}
