#include "import/rules_dialog.h"

#include "import/normalise.h"
#include "tables/categories.h"
#include "ui/messages.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString AChoisir = QStringLiteral("(à choisir)");

} // namespace

TRegles::TRegles(Messages& messages, MemoireImport& memoire, QWidget* parent)
    : QDialog(parent), messages_(messages), memoire_(memoire)
{
    setObjectName(QStringLiteral("TRegles"));
    setWindowTitle(QStringLiteral("Règles d'affectation"));
    auto* disposition = new QVBoxLayout(this);
    auto* aide =
        new QLabel(QStringLiteral("Une opération importée dont la description contient le texte reçoit "
                                  "le poste. Les règles sont essayées dans l'ordre, avant les postes "
                                  "appris."),
                   this);
    aide->setWordWrap(true);
    disposition->addWidget(aide);

    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("regles"));
    table_->setHorizontalHeaderLabels({QStringLiteral("La description contient"), QStringLiteral("Poste")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setMinimumSize(520, 240);
    disposition->addWidget(table_);

    auto* boutons = new QHBoxLayout;
    auto bouton = [&](const QString& texte, const char* nom, auto&& action) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        boutons->addWidget(b);
    };
    bouton(QStringLiteral("&Ajouter"), "ajouter", [this] {
        const int r = table_->rowCount();
        AjouteRangee(r, {});
        table_->setCurrentCell(r, 0);
        table_->editItem(table_->item(r, 0));
    });
    bouton(QStringLiteral("&Supprimer"), "supprimer", [this] {
        if (table_->currentRow() >= 0)
            table_->removeRow(table_->currentRow());
    });
    bouton(QStringLiteral("&Monter"), "monter", [this] { Deplace(-1); });
    bouton(QStringLiteral("&Descendre"), "descendre", [this] { Deplace(1); });
    boutons->addStretch();
    disposition->addLayout(boutons);

    auto* fin = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    fin->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    fin->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    connect(fin, &QDialogButtonBox::accepted, this, &TRegles::Valide);
    connect(fin, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(fin);
}

void TRegles::AjouteRangee(int rangee, const RegleImport& regle)
{
    table_->insertRow(rangee);
    table_->setItem(rangee, 0, new QTableWidgetItem(VersQ(regle.contient)));
    auto* poste = new QComboBox(table_);
    poste->addItem(AChoisir);
    int choisi = 0;
    for (std::size_t i = 0; i < postes_.size(); ++i) {
        poste->addItem(VersQ(postes_[i]));
        if (!regle.poste.empty() && MinusculeInitiale(postes_[i]) == MinusculeInitiale(regle.poste))
            choisi = static_cast<int>(i) + 1;
    }
    // A category no longer in the list stays shown, so that nothing is lost unseen.
    if (choisi == 0 && !regle.poste.empty()) {
        poste->addItem(VersQ(regle.poste));
        choisi = poste->count() - 1;
    }
    poste->setCurrentIndex(choisi);
    table_->setCellWidget(rangee, 1, poste);
}

void TRegles::Charge(const std::vector<std::string>& postes, const RegleImport* nouvelle)
{
    postes_ = postes;
    table_->setRowCount(0);
    for (const auto& r : memoire_.Regles())
        AjouteRangee(table_->rowCount(), r);
    if (nouvelle) {
        AjouteRangee(0, *nouvelle);
        table_->setCurrentCell(0, 0);
    }
}

void TRegles::Deplace(int sens)
{
    const int r = table_->currentRow(), cible = r + sens;
    if (r < 0 || cible < 0 || cible >= table_->rowCount())
        return;
    const QString texte = table_->item(r, 0)->text(), autre = table_->item(cible, 0)->text();
    auto* a = static_cast<QComboBox*>(table_->cellWidget(r, 1));
    auto* b = static_cast<QComboBox*>(table_->cellWidget(cible, 1));
    const QString pa = a->currentText(), pb = b->currentText();
    table_->item(r, 0)->setText(autre);
    table_->item(cible, 0)->setText(texte);
    auto choisit = [](QComboBox* c, const QString& t) {
        if (c->findText(t) < 0)
            c->addItem(t);
        c->setCurrentIndex(c->findText(t));
    };
    choisit(a, pb);
    choisit(b, pa);
    table_->setCurrentCell(cible, 0);
}

void TRegles::Valide()
{
    std::vector<RegleImport> regles;
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QString texte = table_->item(r, 0)->text().trimmed();
        const auto* poste = static_cast<QComboBox*>(table_->cellWidget(r, 1));
        if (texte.isEmpty())
            continue;
        if (poste->currentIndex() <= 0) {
            table_->setCurrentCell(r, 1);
            messages_.Informe(QStringLiteral("Choisissez le poste de la règle « %1 ».").arg(texte));
            return;
        }
        if (NormaliseLibelle(Vers1252(texte)).empty()) {
            table_->setCurrentCell(r, 0);
            messages_.Informe(QStringLiteral("La règle « %1 » ne contient aucun mot : les chiffres et la "
                                             "ponctuation ne comptent pas.")
                                  .arg(texte));
            return;
        }
        regles.push_back({Vers1252(texte), MinusculeInitiale(Vers1252(poste->currentText()))});
    }
    memoire_.FixeRegles(regles);
    accept();
}
