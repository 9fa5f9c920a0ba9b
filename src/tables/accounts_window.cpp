/*
 * Lists the accounts with the sum of their opening balances, and lets the user add one, change a
 * balance or delete one. The handlers go through the shared form or a question, apply the answer
 * to table_, reload the grid, recompute the total and emit comptesModifies. The grid receives the
 * table's lines once, at construction, so a change to them must be followed by Recharge. A row
 * number in the list is also the index in table_.
 */
#include "tables/accounts_window.h"
#include "ui_accounts_window.h"

#include "ui/combo.h"
#include "ui/dialog.h"

#include "tables/account_dialog.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TComptes::TComptes(Messages& messages, Comptes& table, TForm3& form3, QWidget* parent)
    : QDialog(parent), messages_(messages), form3_(form3), ui_(std::make_unique<Ui::TComptes>()),
      table_(table)
{
    ui_->setupUi(this);
    BordureDialogue(this);

    modele_ = new ModeleGrille(1, this);
    modele_->PresenteListe(table_.Lignes());
    ui_->listeComptes->setModel(modele_);
    ui_->listeComptes->setFont(PoliceFixe());
    // The total is right-aligned by its leading spaces, which only a fixed pitch shows.
    ui_->soldeTotal->setFont(PoliceFixe());
    // Room for 17 digits, two more than the 15 characters of the total. Set before the window's
    // size is fixed below.
    ui_->soldeTotal->setFixedWidth(
        ui_->soldeTotal->fontMetrics().horizontalAdvance(QString(17, QLatin1Char('0'))));
    Refuse1252(ui_->soldeTotal, messages_);
    TailleFixe(this);
    // Once, at creation: from then on the window opens where the user left it.
    CentreSurEcran(this);

    connect(ui_->boutonAjouter, &QPushButton::clicked, this, &TComptes::ajouterClicked);
    connect(ui_->boutonModifier, &QPushButton::clicked, this, &TComptes::modifierClicked);
    connect(ui_->boutonSupprimer, &QPushButton::clicked, this, &TComptes::supprimerClicked);
    connect(ui_->listeComptes, &QAbstractItemView::doubleClicked, this, &TComptes::modifierClicked);
    connect(ui_->boutonOk, &QPushButton::clicked, this, &TComptes::okClicked);
}

TComptes::~TComptes() = default;

void TComptes::SoldeTot()
{
    // A balance that is not a number makes the sum throw. Garde reports it, and the field keeps
    // its previous text.
    Garde(messages_, [this] { ui_->soldeTotal->setText(VersQ(table_.SoldeTot())); });
}

void TComptes::SetLectureSeule(bool lectureSeule)
{
    // Kept as well as greying the buttons: a double-click in the list reaches modifierClicked
    // without any button, so the handlers test the flag themselves.
    lectureSeule_ = lectureSeule;
    ui_->boutonAjouter->setEnabled(!lectureSeule);
    ui_->boutonModifier->setEnabled(!lectureSeule);
    ui_->boutonSupprimer->setEnabled(!lectureSeule);
}

void TComptes::ajouterClicked()
{
    if (lectureSeule_)
        return;
    form3_.setWindowTitle(QStringLiteral("Ajouter compte"));
    // The current lines go with the form, which refuses a name or an account code already taken.
    form3_.Init({}, {}, table_.Lignes());
    form3_.exec();
    std::string nom, solde;
    form3_.Result(nom, solde);
    // Covers both a cancelled form, whose texts come back empty, and an OK with no name typed.
    if (nom.empty())
        return;
    table_.Ajoute(nom, solde);
    modele_->Recharge();
    ui_->listeComptes->scrollToBottom();
    SoldeTot();
    emit comptesModifies();
}

std::optional<std::size_t> TComptes::Choisi() const
{
    const auto choisies = ui_->listeComptes->selectionModel()->selectedIndexes();
    if (choisies.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(choisies.front().row());
}

void TComptes::modifierClicked()
{
    if (lectureSeule_)
        return;
    const auto i = Choisi();
    if (!i)
        return;
    std::string nom, solde;
    // Index *i stays valid across exec only as long as the table is not changed while the form is
    // open.
    DecoupeCompte(table_.Lignes()[*i], nom, solde);
    form3_.setWindowTitle(QStringLiteral("Modifier compte"));
    form3_.InitModif(nom, solde);
    form3_.exec();
    std::string lu, nouveau;
    form3_.Result(lu, nouveau);
    // The name is filled in from the start here, so acceptance is what tells a change from a
    // cancel. The name read back is not used.
    if (!form3_.Issue())
        return;
    table_.ModifieSolde(*i, nouveau);
    modele_->Recharge();
    // Makes the changed line current again after the reload.
    ui_->listeComptes->setCurrentIndex(ui_->listeComptes->model()->index(static_cast<int>(*i), 0));
    SoldeTot();
    emit comptesModifies();
}

void TComptes::supprimerClicked()
{
    if (lectureSeule_)
        return;
    const auto choisi = Choisi();
    if (!choisi)
        return;
    const std::size_t i = *choisi;
    // The refusal comes before the question, so the user is not asked to confirm what cannot be
    // done.
    if (const auto refus = table_.RefusSuppression(i, employe_)) {
        messages_.Informe(VersQ(*refus));
        return;
    }
    const bool oui = messages_.Confirme(VersQ(table_.QuestionSuppression(i)));
    // Called on a "no" too: the table then counts as changed although no line goes. The grid and
    // the signal follow only a real deletion.
    table_.Supprime(i, oui, employe_);
    if (oui)
        modele_->Recharge();
    SoldeTot();
    if (oui)
        emit comptesModifies();
}

void TComptes::okClicked()
{
    accept();
}

void TComptes::showEvent(QShowEvent* evenement)
{
    // The table may have been loaded since the last opening.
    modele_->Recharge();
    QDialog::showEvent(evenement);
    // Loading a table does not pass through the handlers above, so the total is computed again at
    // each opening.
    SoldeTot();
}
