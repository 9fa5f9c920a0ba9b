#include "import/import_dialog.h"
#include "ui_import_dialog.h"

#include "common/text.h"
#include "ledger/budget.h"
#include "ledger/month.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/qt_text.h"

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace {

const char16_t* const Titres[] = {u"",         u"Date",  u"Description", u"Dépenses",
                                  u"Recettes", u"Poste", u"Remarque"};
const QString AChoisir = QStringLiteral("(à choisir)");

} // namespace

// The preview's lines, read from the core's list as the view paints them: a statement of
// thousands of lines is shown at once.
class ModeleApercu : public QAbstractTableModel
{
public:
    ModeleApercu(Apercu& apercu, std::function<void()> coche, QObject* parent)
        : QAbstractTableModel(parent), apercu_(apercu), coche_(std::move(coche))
    {}
    void Recharge()
    {
        beginResetModel();
        endResetModel();
    }
    void Change(int rangee) { emit dataChanged(index(rangee, 0), index(rangee, TImport::NbCols - 1)); }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(apercu_.lignes.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : TImport::NbCols;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < TImport::NbCols)
            return QString::fromUtf16(Titres[section]);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return i.column() == TImport::ColCoche ? f | Qt::ItemIsUserCheckable : f;
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const auto& l = apercu_.lignes[static_cast<std::size_t>(i.row())];
        if (role == Qt::CheckStateRole && i.column() == TImport::ColCoche)
            return l.coche ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole &&
            (i.column() == TImport::ColDepenses || i.column() == TImport::ColRecettes))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case TImport::ColDate:
            return VersQ(l.date);
        // A cut description shows its mark; the ledger receives the text before it.
        case TImport::ColDescription:
            return VersQ(l.libelle) + (l.coupe ? QStringLiteral("…") : QString());
        case TImport::ColDepenses:
            return VersQ(l.depense);
        case TImport::ColRecettes:
            return VersQ(l.recette);
        case TImport::ColPoste:
            return l.poste.empty() ? AChoisir : VersQ(l.poste);
        case TImport::ColRemarque: {
            QStringList remarques;
            if (!l.doublon.empty())
                remarques << QStringLiteral("Doublon : ") + VersQ(l.doublon);
            if (l.poste.empty())
                remarques << QStringLiteral("poste à choisir");
            if (l.op.approche)
                remarques << QStringLiteral("texte adapté au jeu de caractères");
            if (l.coupe)
                remarques << QStringLiteral("description coupée à %1 caractères").arg(LongueurLibelle);
            return remarques.join(QStringLiteral(" ; "));
        }
        default:
            return {};
        }
    }
    bool setData(const QModelIndex& i, const QVariant& valeur, int role) override
    {
        if (!i.isValid() || role != Qt::CheckStateRole || i.column() != TImport::ColCoche)
            return false;
        apercu_.lignes[static_cast<std::size_t>(i.row())].coche = valeur.toInt() == Qt::Checked;
        emit dataChanged(i, i);
        coche_();
        return true;
    }

private:
    Apercu& apercu_;
    std::function<void()> coche_;
};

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
    modele_ = new ModeleApercu(
        apercu_, [this] { Resume(); }, this);
    auto* g = ui_->lignes;
    g->setModel(modele_);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->compte, &QComboBox::activated, this, [this] { CompteChoisi(); });
    connect(ui_->poste, &QComboBox::activated, this, &TImport::PosteChoisi);
    connect(ui_->relire, &QPushButton::clicked, this, &TImport::Relit);
    connect(ui_->importer, &QPushButton::clicked, this, &TImport::Importe);
    connect(ui_->annuler, &QPushButton::clicked, this, &QDialog::reject);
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
                // A long title is shortened here, so that five pickers fit beside each other.
                const QString court = titre.size() > 18 ? titre.left(17) + QStringLiteral("…") : titre;
                combos[k]->addItem(titre.isEmpty() ? QString::number(c + 1)
                                                   : QStringLiteral("%1 : %2").arg(c + 1).arg(court));
            }
            combos[k]->setCurrentIndex(choix[k] + 1);
            combos[k]->setMinimumWidth(combos[k]->sizeHint().width());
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
    modele_->Recharge();
    // Widths from the first lines' texts: measuring thousands of lines would delay the preview.
    auto* g = ui_->lignes;
    const QFontMetrics m(g->font());
    const int marge = 2 * m.horizontalAdvance(QLatin1Char('M'));
    for (int c = 0; c < NbCols; ++c) {
        int largeur = m.horizontalAdvance(modele_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        if (c == ColCoche)
            largeur = g->style()->pixelMetric(QStyle::PM_IndicatorWidth) + marge;
        for (int r = 0; r < std::min(modele_->rowCount(), 200); ++r)
            largeur = std::max(largeur, m.horizontalAdvance(modele_->index(r, c).data().toString()));
        // Amounts and dates keep their whole text whatever the lines below hold.
        if (c == ColDepenses || c == ColRecettes)
            largeur = std::max(largeur, m.horizontalAdvance(QStringLiteral("9999999999,99")));
        g->setColumnWidth(c, std::min(largeur + marge, c == ColDescription || c == ColRemarque ? 420 : 260));
    }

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
    for (const QModelIndex& i : ui_->lignes->selectionModel()->selectedRows()) {
        auto& l = apercu_.lignes[static_cast<std::size_t>(i.row())];
        if (l.poste.empty() && l.doublon.empty())
            l.coche = true;
        l.poste = poste;
        modele_->Change(i.row());
    }
    Resume();
}

void TImport::Importe()
{
    const std::string compte = Vers1252(ui_->compte->currentText());
    BilanImport bilan;
    // One step of the undo list: the month on screen as it stood, every month filed into, the
    // categories' marks and what the import remembers.
    Pas pas(budget_.Pile(), "l'import du relev\xE9");
    const bool fait = Garde(messages_, [&] {
        VerifieNomCompte(compte);
        GardeMois(pas, budget_);
        GardeTable(pas, memoire_);
        for (const auto& l : apercu_.lignes)
            if (l.coche)
                GardeStockage(pas, budget_, CleMois(CodeCompte(compte), l.op.date.annee, l.op.date.mois));
        budget_.EcritMois();
        bilan = ::Importe(apercu_, budget_.Store(), postes_, memoire_, compte, ui_->pointe->isChecked());
        if (estCsv_ && !(csv_.colonnes == ColonnesCsv()))
            memoire_.NoteColonnes(csv_.entete, csv_.colonnes);
        // The month on screen is read again: it may have received entries.
        budget_.LitMois();
    });
    if (!fait)
        return; // the step is abandoned: nothing of the import stays
    pas.Termine();
    messages_.Informe(VersQ(TexteBilan(bilan)));
    accept();
}
