#include "tables/account_dialog.h"
#include "ui_account_dialog.h"

#include "ui/dialog.h"

#include "tables/accounts.h"
#include "ui/text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

constexpr QStringView ChiffresSolde = u"0123456789,";

} // namespace

TForm3::TForm3(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), ui_(std::make_unique<Ui::TForm3>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    Refuse1252(ui_->Edit1, messages_);
    Refuse1252(ui_->Edit2, messages_);
    // Typed keys are filtered below; this keeps pasted or dropped text to the same set.
    ui_->Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), ui_->Edit2));
    ui_->Edit2->installEventFilter(this);

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

TForm3::~TForm3() = default;

void TForm3::Init(const std::string& nom, const std::string& solde, std::vector<std::string> existants)
{
    ui_->Edit1->setText(VersQ(nom));
    ui_->Edit2->setText(VersQ(solde));
    existants_ = std::move(existants);
}

void TForm3::Result(std::string& nom, std::string& solde) const
{
    nom.clear();
    solde.clear();
    if (!Issue())
        return;
    nom = Vers1252(ui_->Edit1->text());
    solde = CompleteSolde(Vers1252(ui_->Edit2->text()));
}

void TForm3::Button1Click()
{
    const auto refus =
        RefusCompte(Vers1252(ui_->Edit1->text()), CompleteSolde(Vers1252(ui_->Edit2->text())), existants_);
    if (refus) {
        messages_.Informe(VersQ(*refus));
        ui_->Edit1->setFocus();
        ui_->Edit1->selectAll();
        return;
    }
    accept();
}

void TForm3::Button2Click()
{
    reject();
}

bool TForm3::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != ui_->Edit2 || evenement->type() != QEvent::KeyPress)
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
    ui_->Edit1->setFocus();
}
