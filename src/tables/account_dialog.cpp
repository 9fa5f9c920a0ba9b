/*
 * Asks for an account's name and opening balance, and accepts them only once the checks of the
 * accounts table pass. Init or InitModif comes before each exec: they fill the fields and set
 * modif_, which decides the checks made, whether the name can be edited and where the focus goes.
 * okClicked and Result complete the balance in the same way, so the text handed back is the one
 * that was checked.
 */
#include "tables/account_dialog.h"
#include "ui_account_dialog.h"

#include "ui/dialog.h"

#include "tables/accounts.h"
#include "ui/qt_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// Shared by the validator and the key filter, so that typed and pasted text obey the same set.
constexpr QStringView ChiffresSolde = u"0123456789,";

// Digits and the decimal comma; a dot, typed or pasted, is the comma, as in the ledger.
class ValideSolde : public QValidator
{
public:
    using QValidator::QValidator;
    // The text is changed in place and the field takes it back: 12.5 becomes 12,5. The number of
    // commas is not checked here; whether the text reads as an amount is decided on OK.
    State validate(QString& texte, int&) const override
    {
        texte.replace(u'.', u',');
        for (QChar c : texte)
            if (!ChiffresSolde.contains(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TForm3::TForm3(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), ui_(std::make_unique<Ui::TForm3>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    TailleFixe(this);
    Refuse1252(ui_->intitule, messages_);
    Refuse1252(ui_->soldeInitial, messages_);
    // Typed keys are filtered below; this keeps pasted or dropped text to the same set.
    ui_->soldeInitial->setValidator(new ValideSolde(ui_->soldeInitial));
    ui_->soldeInitial->installEventFilter(this);

    connect(ui_->boutonOk, &QPushButton::clicked, this, &TForm3::okClicked);
    connect(ui_->boutonAnnuler, &QPushButton::clicked, this, &TForm3::annulerClicked);
}

TForm3::~TForm3() = default;

void TForm3::Init(const std::string& nom, const std::string& solde, std::vector<std::string> existants)
{
    ui_->intitule->setText(VersQ(nom));
    ui_->soldeInitial->setText(VersQ(solde));
    existants_ = std::move(existants);
    modif_ = false;
    // The dialog is reused, and an earlier InitModif may have locked the name.
    ui_->intitule->setReadOnly(false);
}

void TForm3::InitModif(const std::string& nom, const std::string& solde)
{
    // Init must come first: it resets modif_ and unlocks the name, which would undo the two lines
    // below.
    Init(nom, solde);
    modif_ = true;
    ui_->intitule->setReadOnly(true);
}

void TForm3::Result(std::string& nom, std::string& solde) const
{
    // Cleared first, so that a cancelled dialog never leaves the caller's old texts in place.
    nom.clear();
    solde.clear();
    if (!Issue())
        return;
    nom = Vers1252(ui_->intitule->text());
    solde = CompleteSolde(Vers1252(ui_->soldeInitial->text()));
}

void TForm3::okClicked()
{
    const std::string nom = Vers1252(ui_->intitule->text());
    const std::string solde = CompleteSolde(Vers1252(ui_->soldeInitial->text()));
    // A change keeps the name, so only the balance can be refused.
    const auto refus = modif_ ? RefusSolde(nom, solde) : RefusCompte(nom, solde, existants_);
    if (refus) {
        messages_.Informe(VersQ(*refus));
        // The field at fault: the name's refusals come first, the balance's last.
        QLineEdit* champ = modif_ || !RefusCompte(nom, ",00", existants_) ? ui_->soldeInitial : ui_->intitule;
        champ->setFocus();
        champ->selectAll();
        return;
    }
    accept();
}

void TForm3::annulerClicked()
{
    reject();
}

bool TForm3::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != ui_->soldeInitial || evenement->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        // Enter validates here and is consumed; passed on, it could reach the dialog's default
        // button and validate twice.
        okClicked();
        return true;
    }
    if (touche->key() == Qt::Key_Backspace)
        return true;
    // Shortcuts (copy, paste, undo) pass: the validator still guards the text.
    if (touche->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString texte = touche->text();
    // Only printable characters are tested, so Tab, Delete and the arrows still work. The dot
    // passes because the validator turns it into a comma.
    for (QChar c : texte)
        if (c.isPrint() && !ChiffresSolde.contains(c) && c != u'.')
            return true;
    return false;
}

void TForm3::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    if (modif_) {
        ui_->soldeInitial->setFocus();
        ui_->soldeInitial->selectAll();
    } else {
        ui_->intitule->setFocus();
    }
}
