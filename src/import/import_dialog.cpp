#include "import/import_dialog.h"
#include "ui_import_dialog.h"

#include "common/text.h"
#include "ledger/budget.h"
#include "ledger/month.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

const char16_t* const Titres[] = {u"",         u"Date",  u"Description", u"Dépenses",
                                  u"Recettes", u"Poste", u"Remarque"};
const QString AChoisir = QStringLiteral("(à choisir)");

} // namespace

TImport::TImport(Messages& messages, Budget& budget, Postes& postes, const Comptes& comptes,
                 MemoireImport& memoire, QWidget* parent)
    : QDialog(parent), messages_(messages), budget_(budget), postes_(postes), comptes_(comptes),
      memoire_(memoire), ui_(std::make_unique<Ui::TImport>())
{
    ui_->setupUi(this);
    choixFichier_ = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Importer un relevé"), QString(),
            QStringLiteral("Relevés (*.ofx *.qfx *.qif *.csv *.txt);;Tous les fichiers (*)"));
    };
    auto* g = ui_->lignes;
    g->setColumnCount(NbCols);
    QStringList titres;
    for (const auto* t : Titres)
        titres << QString::fromUtf16(t);
    g->setHorizontalHeaderLabels(titres);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    g->horizontalHeader()->setStretchLastSection(false);
    connect(ui_->compte, &QComboBox::activated, this, [this] { CompteChoisi(); });
    connect(ui_->poste, &QComboBox::activated, this, &TImport::PosteChoisi);
    connect(ui_->relire, &QPushButton::clicked, this, &TImport::Relit);
    connect(ui_->importer, &QPushButton::clicked, this, &TImport::Importe);
    connect(ui_->annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (remplit_ || item->column() != ColCoche)
            return;
        apercu_.lignes[static_cast<std::size_t>(item->row())].coche = item->checkState() == Qt::Checked;
        Resume();
    });
}

TImport::~TImport() = default;

bool TImport::Lance(const std::string& compteCourant)
{
    const QString chemin = choixFichier_();
    if (chemin.isEmpty() || !Prepare(chemin.toLocal8Bit().toStdString(), compteCourant))
        return false;
    return exec() == QDialog::Accepted;
}

bool TImport::Prepare(const std::string& chemin, const std::string& compteCourant)
{
    nomFichier_ = Vers1252(QFileInfo(QString::fromLocal8Bit(chemin)).fileName());
    const bool lu = Garde(messages_, [&] {
        octets_ = LitFichierReleve(chemin);
        csv_ = LectureCsv();
        releve_ = LitReleve(octets_, memoire_, &csv_);
    });
    if (!lu)
        return false;
    estCsv_ = releve_.format == "CSV";

    // The account: the one this bank account went to last time, else the ledger's.
    ui_->compte->clear();
    const auto noms = comptes_.Noms();
    for (const auto& n : noms)
        ui_->compte->addItem(VersQ(n));
    const std::string dernier = memoire_.Compte(releve_.compteBanque);
    const std::string propose = !dernier.empty() && std::find(noms.begin(), noms.end(), dernier) != noms.end()
                                    ? dernier
                                    : compteCourant;
    const int index = ui_->compte->findText(VersQ(propose));
    if (index >= 0)
        ui_->compte->setCurrentIndex(index);
    else
        ui_->compte->setEditText(VersQ(propose));

    ui_->poste->clear();
    ui_->poste->addItem(AChoisir);
    for (const auto& p : postes_.Noms())
        ui_->poste->addItem(VersQ(p));

    ui_->colonnes->setVisible(estCsv_);
    if (estCsv_) {
        QComboBox* combos[] = {ui_->colDate, ui_->colLibelle, ui_->colMontant, ui_->colDebit, ui_->colCredit};
        const int choix[] = {csv_.colonnes.date, csv_.colonnes.libelle, csv_.colonnes.montant,
                             csv_.colonnes.debit, csv_.colonnes.credit};
        for (int k = 0; k < 5; ++k) {
            combos[k]->clear();
            combos[k]->addItem(QStringLiteral("(aucune)"));
            for (int c = 0; c < csv_.nbColonnes; ++c) {
                const QString titre = c < static_cast<int>(csv_.titres.size()) &&
                                              !csv_.titres[static_cast<std::size_t>(c)].empty()
                                          ? VersQ(csv_.titres[static_cast<std::size_t>(c)])
                                          : QString();
                combos[k]->addItem(titre.isEmpty() ? QString::number(c + 1)
                                                   : QStringLiteral("%1 : %2").arg(c + 1).arg(titre));
            }
            combos[k]->setCurrentIndex(choix[k] + 1);
        }
    }
    QString titre = QStringLiteral("%1 (%2)").arg(VersQ(nomFichier_), VersQ(releve_.format));
    if (!releve_.compteBanque.empty())
        titre += QStringLiteral(", compte de la banque : %1").arg(VersQ(releve_.compteBanque));
    if (estCsv_ && !csv_.connues)
        titre += QStringLiteral(". Choisissez les colonnes de la date, de la description et du montant, puis "
                                "« Relire ».");
    ui_->fichier->setText(titre);
    Analyse();
    return true;
}

ColonnesCsv TImport::ColonnesChoisies() const
{
    return {ui_->colDate->currentIndex() - 1, ui_->colLibelle->currentIndex() - 1,
            ui_->colMontant->currentIndex() - 1, ui_->colDebit->currentIndex() - 1,
            ui_->colCredit->currentIndex() - 1};
}

void TImport::Relit()
{
    const ColonnesCsv choisies = ColonnesChoisies();
    if (!choisies.Complet()) {
        messages_.Informe(QStringLiteral("Choisissez au moins la date, la description et un montant."));
        return;
    }
    LectureCsv csv;
    Releve releve;
    if (!Garde(messages_, [&] { releve = LitReleve(octets_, memoire_, &csv, &choisies); }))
        return;
    csv_ = std::move(csv);
    releve_ = std::move(releve);
    ui_->fichier->setText(QStringLiteral("%1 (%2)").arg(VersQ(nomFichier_), VersQ(releve_.format)));
    Analyse();
}

void TImport::Analyse()
{
    const std::string compte = Vers1252(ui_->compte->currentText());
    if (!CodeCompteTientSurTrois(compte)) {
        apercu_ = Apercu();
    } else {
        apercu_ = ::Prepare(releve_, budget_.Store(), postes_.Noms(), memoire_, compte);
    }
    Remplit();
}

void TImport::Remplit()
{
    remplit_ = true;
    auto* g = ui_->lignes;
    g->setUpdatesEnabled(false);
    g->clearContents();
    g->setRowCount(static_cast<int>(apercu_.lignes.size()));
    for (int r = 0; r < g->rowCount(); ++r) {
        const auto& l = apercu_.lignes[static_cast<std::size_t>(r)];
        auto* coche = new QTableWidgetItem();
        coche->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        coche->setCheckState(l.coche ? Qt::Checked : Qt::Unchecked);
        g->setItem(r, ColCoche, coche);
        g->setItem(r, ColDate, new QTableWidgetItem(VersQ(l.date)));
        // A cut description shows its mark; the ledger receives the text before it.
        g->setItem(r, ColDescription,
                   new QTableWidgetItem(VersQ(l.libelle) + (l.coupe ? QStringLiteral("…") : QString())));
        for (int c : {ColDepenses, ColRecettes}) {
            auto* m = new QTableWidgetItem(VersQ(c == ColDepenses ? l.depense : l.recette));
            m->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, m);
        }
        g->setItem(r, ColPoste, new QTableWidgetItem(l.poste.empty() ? AChoisir : VersQ(l.poste)));
        QStringList remarques;
        if (!l.doublon.empty())
            remarques << QStringLiteral("Doublon : ") + VersQ(l.doublon);
        if (l.poste.empty())
            remarques << QStringLiteral("poste à choisir");
        if (l.op.approche)
            remarques << QStringLiteral("texte adapté au jeu de caractères");
        if (l.coupe)
            remarques << QStringLiteral("description coupée à %1 caractères").arg(LongueurLibelle);
        g->setItem(r, ColRemarque, new QTableWidgetItem(remarques.join(QStringLiteral(" ; "))));
    }
    g->setUpdatesEnabled(true);
    remplit_ = false;

    QStringList refusees;
    for (const auto& l : apercu_.refusees)
        refusees << VersQ(AvecLigne(l.ligne, l.message));
    ui_->refusees->setVisible(!refusees.isEmpty());
    ui_->refusees->setPlainText(refusees.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Lignes non lues (elles ne seront pas importées) :\n") +
                                          refusees.join(QLatin1Char('\n')));
    Resume();
}

void TImport::Resume()
{
    int coches = 0, doublons = 0, sansPoste = 0;
    for (const auto& l : apercu_.lignes) {
        coches += l.coche;
        doublons += !l.doublon.empty();
        sansPoste += l.poste.empty();
    }
    ui_->resume->setText(QStringLiteral("%1 à importer, %2 doublon(s), %3 sans poste")
                             .arg(coches)
                             .arg(doublons)
                             .arg(sansPoste));
    ui_->importer->setEnabled(coches > 0);
}

void TImport::CompteChoisi()
{
    Analyse();
}

void TImport::PosteChoisi(int index)
{
    if (index <= 0)
        return;
    const std::string poste = Vers1252(ui_->poste->itemText(index));
    remplit_ = true;
    for (const auto& plage : ui_->lignes->selectedRanges())
        for (int r = plage.topRow(); r <= plage.bottomRow(); ++r) {
            auto& l = apercu_.lignes[static_cast<std::size_t>(r)];
            const bool sansPoste = l.poste.empty();
            l.poste = poste;
            ui_->lignes->item(r, ColPoste)->setText(VersQ(poste));
            if (sansPoste && l.doublon.empty()) {
                l.coche = true;
                ui_->lignes->item(r, ColCoche)->setCheckState(Qt::Checked);
            }
        }
    remplit_ = false;
    Resume();
}

void TImport::Importe()
{
    const std::string compte = Vers1252(ui_->compte->currentText());
    BilanImport bilan;
    const bool fait = Garde(messages_, [&] {
        VerifieNomCompte(compte);
        budget_.EcritMois();
        bilan = ::Importe(apercu_, budget_.Store(), postes_, memoire_, compte, ui_->pointe->isChecked());
        if (estCsv_ && !(csv_.colonnes == ColonnesCsv()))
            memoire_.NoteColonnes(csv_.entete, csv_.colonnes);
        // The month on screen is read again: it may have received entries.
        budget_.LitMois();
    });
    if (!fait)
        return;
    messages_.Informe(VersQ(TexteBilan(bilan)));
    accept();
}
