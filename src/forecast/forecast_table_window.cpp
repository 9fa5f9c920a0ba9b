#include "forecast/forecast_table_window.h"

#include "common/date.h"
#include "tables/categories.h"
#include "ui/combo.h"
#include "ui/dialog.h"
#include "ui/qt_text.h"
#include "ui_forecast_table_window.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

TTableauP::TTableauP(const Horloge& horloge, Previsions& table, const Postes& postes, QWidget* parent)
    : QDialog(parent), horloge_(horloge), table_(table), postes_(postes),
      ui_(std::make_unique<Ui::TTableauP>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    ChoixDansLaListe(ui_->poste);

    champs_ = {ui_->mois1, ui_->mois2, ui_->mois3, ui_->mois4,  ui_->mois5,  ui_->mois6,
               ui_->mois7, ui_->mois8, ui_->mois9, ui_->mois10, ui_->mois11, ui_->mois12};
    // At most nine digits, by any route, so that an amount always reads as a whole number.
    auto* chiffres = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
    for (auto* champ : champs_) {
        champ->setValidator(chiffres);
        champ->installEventFilter(this);
        // Delete, cut, paste and undo change the text without a typed character.
        connect(champ, &QLineEdit::textEdited, this, [this] { Saisie(); });
    }

    connect(ui_->boutonFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->annee, &QSpinBox::valueChanged, this, &TTableauP::anneeChanged);
    connect(ui_->poste, &QComboBox::currentTextChanged, this, &TTableauP::posteChanged);
}

TTableauP::~TTableauP() = default;

void TTableauP::SetLectureSeule(bool lectureSeule)
{
    lectureSeule_ = lectureSeule;
    LitPrevi();
}

void TTableauP::LitPrevi()
{
    const MontantsAnnee montants = APoste() ? table_.Lit(annee_, poste_) : MontantsAnnee{};
    const bool saisie = APoste() && !lectureSeule_;
    for (std::size_t m = 0; m < champs_.size(); ++m) {
        champs_[m]->setText(VersQ(montants[m]));
        champs_[m]->setEnabled(saisie);
    }
    previSaisie_ = false;
}

void TTableauP::EcritPrevi()
{
    if (!previSaisie_ || !APoste() || lectureSeule_)
        return;
    MontantsAnnee montants;
    for (std::size_t m = 0; m < champs_.size(); ++m)
        montants[m] = Vers1252(champs_[m]->text());
    table_.Ecrit(annee_, poste_, montants);
}

void TTableauP::done(int resultat)
{
    EcritPrevi();
    QDialog::done(resultat);
}

void TTableauP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening, not at every activation, so that a message box over the window does
    // not send it back to the first category.
    Ouverture();
}

void TTableauP::Ouverture()
{
    {
        // Filling the selectors must not write the fields under another year or category.
        const QSignalBlocker annee(ui_->annee);
        const QSignalBlocker poste(ui_->poste);
        RemplitSelecteur(ui_->poste, postes_.Noms());
        ui_->annee->setValue(horloge_.Aujourdhui().annee);
        if (ui_->poste->count() > 0)
            ui_->poste->setCurrentIndex(0);
    }
    ui_->poste->setEnabled(ui_->poste->count() > 0);
    annee_ = ui_->annee->value();
    poste_ = Vers1252(ui_->poste->currentText());
    LitPrevi();
    ui_->mois1->setFocus();
}

void TTableauP::anneeChanged(int annee)
{
    EcritPrevi();
    annee_ = annee;
    LitPrevi();
    FocusAuPremierMois();
}

void TTableauP::posteChanged(const QString& texte)
{
    EcritPrevi();
    poste_ = Vers1252(texte);
    LitPrevi();
    FocusAuPremierMois();
}

void TTableauP::FocusAuPremierMois()
{
    // A click into another month's field that ends the year's typing keeps its place.
    for (auto* champ : champs_)
        if (champ->hasFocus())
            return;
    ui_->mois1->setFocus();
}

void TTableauP::Saisie()
{
    previSaisie_ = true;
    table_.Marque();
}

bool TTableauP::eventFilter(QObject* objet, QEvent* e)
{
    // Every typed character marks the fields, even one the validator turns away.
    if (e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        const QString texte = touche->text();
        const bool tape = touche->key() == Qt::Key_Backspace || (!texte.isEmpty() && texte.at(0).isPrint());
        for (auto* champ : champs_)
            if (tape && objet == champ && champ->isEnabled())
                Saisie();
    }
    return QDialog::eventFilter(objet, e);
}
