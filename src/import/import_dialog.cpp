/*
 * Takes a bank statement from its file to the ledger through a preview the user can correct.
 * Prepare and Relit read the file into `releve_`, and Analyse turns that into the lines of
 * `apercu_`, or of `enAttente_` while the account typed is not usable. Remplit then sizes the grid
 * and Resume counts the lines. The grid's model reads `apercu_` in place, so a replaced list must
 * be followed by a reset of the model. Changes of account, bank account or rules go through
 * Analyse again, and Importe hands the same `apercu_` to ImporteReleve.
 */
#include "import/import_dialog.h"
#include "ui_import_dialog.h"

#include "common/text.h"
#include "import/proposal.h"
#include "import/rules_dialog.h"
#include "ledger/budget.h"
#include "ledger/month.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/qt_text.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <optional>

namespace {

// Indexed by the column numbers of TImport: a column added or moved there must be added or moved
// here too.
const char16_t* const Titres[] = {u"",         u"Date",  u"Description", u"Dépenses",
                                  u"Recettes", u"Poste", u"Remarque"};
// Stands both for an empty category in the grid and for entry 0 of the category picker, which
// PosteChoisi ignores.
const QString AChoisir = QStringLiteral("(à choisir)");

} // namespace

// The preview's lines, read from the core's list as the view paints them: a statement of
// thousands of lines is shown at once.
class ModeleApercu : public QAbstractTableModel
{
public:
    // Holds a reference to the dialog's list, not a copy, so the list must outlive the model.
    // `coche` runs after each tick the user changes.
    ModeleApercu(Apercu& apercu, std::function<void()> coche, QObject* parent)
        : QAbstractTableModel(parent), apercu_(apercu), coche_(std::move(coche))
    {}
    // Called once the list has been replaced: the reset makes the view forget its selection and
    // ask for the row count again.
    void Recharge()
    {
        beginResetModel();
        endResetModel();
    }
    // The whole row is signalled, since a new category also alters the tick, the font and the
    // remark.
    void Change(int rangee) { emit dataChanged(index(rangee, 0), index(rangee, TImport::NbCols - 1)); }
    void ToutChange()
    {
        // Without rows the last index would be built from row -1, so nothing is signalled.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, TImport::NbCols - 1));
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // In a flat table a valid parent is a cell, and cells have no children.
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
        // No column is editable as text: the category changes through the picker below the grid's
        // selection, the tick through setData.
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
        // A category not sure enough stands apart until the user confirms it.
        if (l.aVerifier && i.column() == TImport::ColPoste) {
            // Only the font and the colour are answered here; the cell's other roles, its text
            // included, go on to the code below.
            if (role == Qt::FontRole) {
                QFont f;
                f.setItalic(true);
                return f;
            }
            if (role == Qt::ForegroundRole)
                return QBrush(QColor(0x9C, 0x5A, 0x00));
        }
        // A remark too long for its column is read whole in its tip too.
        if (role == Qt::ToolTipRole && i.column() == TImport::ColRemarque)
            return data(i, Qt::DisplayRole);
        if (role != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case TImport::ColDate:
            return VersQ(l.Jour());
        // A cut description shows its mark; the ledger receives the text before it.
        case TImport::ColDescription:
            // The mark is added to the text shown only; `libelle` itself stays as it will be
            // filed.
            return VersQ(l.libelle) + (l.coupe ? QStringLiteral("…") : QString());
        case TImport::ColDepenses:
            return VersQ(l.Depense());
        case TImport::ColRecettes:
            return VersQ(l.Recette());
        case TImport::ColPoste:
            return l.poste.empty() ? AChoisir : VersQ(l.poste);
        case TImport::ColRemarque: {
            // The reasons add up in one text: a cut line without a category reads "poste à choisir
            // ; description coupée à 242 caractères". An empty category hides "à vérifier", so the
            // two never appear together.
            QStringList remarques;
            if (!l.doublon.empty())
                remarques << QStringLiteral("Doublon : ") + VersQ(l.doublon);
            if (!l.horsMois.empty())
                remarques << QStringLiteral("Non importable : ") + VersQ(l.horsMois);
            if (l.poste.empty())
                remarques << QStringLiteral("poste à choisir");
            else if (l.aVerifier)
                remarques << QStringLiteral("poste à vérifier");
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
        auto& l = apercu_.lignes[static_cast<std::size_t>(i.row())];
        // Stored before the callback below, because the free rows of a month are judged on the
        // ticked lines.
        l.coche = valeur.toInt() == Qt::Checked;
        // Ticked, a category to check is the user's.
        if (l.coche)
            l.aVerifier = false;
        emit dataChanged(index(i.row(), 0), index(i.row(), TImport::NbCols - 1));
        // The dialog may take the tick back here when the month is full; the true returned only
        // says that the change was handled.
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
    // Lance gets its path from this function; an empty one, as when the user cancels, ends Lance
    // before anything is read.
    choixFichier_ = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Importer un relevé"), QString(),
            QStringLiteral("Relevés (*.ofx *.qfx *.qif *.csv *.txt);;Tous les fichiers (*)"));
    };
    // Recompte comes before Resume in the callback, so that the summary counts the ticks left
    // after the full months are marked. The dialog owns the model as its parent.
    modele_ = new ModeleApercu(
        apercu_,
        [this] {
            Recompte();
            Resume();
        },
        this);
    auto* g = ui_->lignes;
    g->setModel(modele_);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setStretchLastSection(true);
    // `activated` fires on the user's choice and not when code sets the index, so the pickers can
    // be filled and preset without starting an analysis each time.
    connect(ui_->compte, &QComboBox::activated, this, [this] { CompteChoisi(); });
    connect(ui_->banque, &QComboBox::activated, this, [this] { BanqueChoisie(); });
    connect(ui_->poste, &QComboBox::activated, this, &TImport::PosteChoisi);
    connect(ui_->relire, &QPushButton::clicked, this, &TImport::Relit);
    connect(ui_->importer, &QPushButton::clicked, this, &TImport::Importe);
    connect(ui_->regles, &QPushButton::clicked, this, [this] { OuvreRegles(nullptr); });
    connect(ui_->annuler, &QPushButton::clicked, this, &QDialog::reject);
}

TImport::~TImport() = default;

// True only when the dialog was accepted; a cancelled choice of file and a failed reading both
// give false without showing it.
bool TImport::Lance(const std::string& compteCourant)
{
    const QString chemin = choixFichier_();
    if (chemin.isEmpty() || !Prepare(chemin.toLocal8Bit().toStdString(), compteCourant))
        return false;
    return exec() == QDialog::Accepted;
}

void TImport::Oublie()
{
    apercu_ = Apercu();
    enAttente_ = Apercu();
    // The view must drop its rows as soon as the list behind them is emptied, or it could ask for
    // lines that are gone.
    modele_->Recharge();
    releve_ = Releve();
    csv_ = LectureCsv();
    estCsv_ = false;
    nouveau_ = false;
}

// accept and reject both end here, so the statement is let go however the dialog closes.
// `compteImporte_` and `soldeReleve_` are not cleared and can still be read afterwards.
void TImport::done(int resultat)
{
    Oublie();
    ui_->refusees->clear();
    // The grid's row header keeps room for every row it once had: a new one holds none.
    auto* rangees = new QHeaderView(Qt::Vertical, ui_->lignes);
    // The constructor hid the header it found; this new one has to be hidden as well.
    rangees->setVisible(false);
    ui_->lignes->setVerticalHeader(rangees);
    QDialog::done(resultat);
}

// Adds up what the preview, the waiting lines and the statement still hold, refused lines
// included. A refused line can count twice, since Analyse copies those lines where it moves the
// transactions.
std::size_t TImport::OperationsTenues() const
{
    return apercu_.lignes.size() + enAttente_.lignes.size() + releve_.operations.size() +
           csv_.releve.operations.size() + apercu_.refusees.size() + enAttente_.refusees.size() +
           releve_.refusees.size();
}

// Returns false before any picker is touched when the file cannot be read. Otherwise the pickers
// are filled first and Analyse comes last, as it reads the account from them.
bool TImport::Prepare(const std::string& chemin, const std::string& compteCourant)
{
    nomFichier_ = Vers1252(QFileInfo(QString::fromLocal8Bit(chemin)).fileName());
    // The statement shown before is let go first: two long ones are not held at once.
    Oublie();
    chemin_ = chemin;
    // The file's bytes are let go once read: "Relire" reads the file again.
    const bool lu = Garde(messages_, [&] {
        csv_ = LectureCsv();
        releve_ = LitReleve(LitFichierReleve(chemin_), memoire_, &csv_);
    });
    // Kept apart because Oublie empties `releve_` on closing. After a failed reading it is empty,
    // so the balance of an earlier statement does not linger.
    soldeReleve_ = lu ? releve_.solde : std::nullopt;
    compteImporte_.clear();
    if (!lu)
        return false;
    // Tells Analyse that the transactions are in `releve_`, waiting to be moved into the preview.
    nouveau_ = true;
    estCsv_ = releve_.format == "CSV";

    compteCourant_ = compteCourant;
    ui_->compte->clear();
    for (const auto& n : comptes_.Noms())
        ui_->compte->addItem(VersQ(n));
    // A file of several bank accounts: one is shown and imported at a time.
    compteBanque_ = releve_.compteBanque;
    ui_->banque->clear();
    for (const auto& c : releve_.comptes)
        ui_->banque->addItem(VersQ(c));
    ui_->banque->setVisible(releve_.comptes.size() > 1);
    ui_->titreBanque->setVisible(releve_.comptes.size() > 1);
    // Needs both the account list and `compteBanque_`, set just above.
    ProposeCompte();

    RemplitPostes();

    ui_->colonnes->setVisible(estCsv_);
    if (estCsv_) {
        QComboBox* combos[] = {ui_->colDate, ui_->colLibelle, ui_->colMontant, ui_->colDebit, ui_->colCredit};
        // A table without a header comes with the columns its rows point to.
        const ColonnesCsv& c = !csv_.connues && csv_.devinees.Complet() ? csv_.devinees : csv_.colonnes;
        // Same order as `combos`: entry k here is preset in picker k.
        const int choix[] = {c.date, c.libelle, c.montant, c.debit, c.credit};
        for (int k = 0; k < 5; ++k) {
            combos[k]->clear();
            // Entry 0 means no column, which shifts the others by one: column 2 is entry 3, and a
            // column of -1 selects entry 0.
            combos[k]->addItem(QStringLiteral("(aucune)"));
            for (int c = 0; c < csv_.nbColonnes; ++c) {
                const QString titre = c < static_cast<int>(csv_.titres.size()) &&
                                              !csv_.titres[static_cast<std::size_t>(c)].empty()
                                          ? VersQ(csv_.titres[static_cast<std::size_t>(c)])
                                          : QString();
                // A long title is shortened here, so that five pickers fit beside each other.
                const QString court = titre.size() > 18 ? titre.left(17) + QStringLiteral("…") : titre;
                // Columns are numbered from 1 for the user: the first, titled "Date", reads "1 :
                // Date", or just "1" without a title. A title of 25 characters keeps 17 and the
                // ellipsis.
                combos[k]->addItem(titre.isEmpty() ? QString::number(c + 1)
                                                   : QStringLiteral("%1 : %2").arg(c + 1).arg(court));
            }
            combos[k]->setCurrentIndex(choix[k] + 1);
            combos[k]->setMinimumWidth(combos[k]->sizeHint().width());
        }
    }
    // Both texts go in one call to arg, so a "%2" within the file name is not taken for a place to
    // fill.
    QString titre = QStringLiteral("%1 (%2)").arg(VersQ(nomFichier_), VersQ(releve_.format));
    if (releve_.comptes.size() > 1)
        titre += QStringLiteral(", %1 comptes de la banque : importez-les l'un après l'autre")
                     .arg(releve_.comptes.size());
    else if (!releve_.compteBanque.empty())
        titre += QStringLiteral(", compte de la banque : %1").arg(VersQ(releve_.compteBanque));
    // Known columns get a hint only when they are the ones surely deduced from the rows; unknown
    // ones ask for a check when the guess is complete, for a choice when it is not.
    if (estCsv_ && csv_.connues && csv_.devineesSures && csv_.colonnes == csv_.devinees)
        titre += QStringLiteral(". Colonnes déduites des lignes : changez-les au besoin, puis « Relire ».");
    else if (estCsv_ && !csv_.connues)
        titre +=
            csv_.devinees.Complet()
                ? QStringLiteral(". Vérifiez les colonnes proposées, puis « Relire ».")
                : QStringLiteral(". Choisissez les colonnes de la date, de la description et du montant, "
                                 "puis « Relire ».");
    ui_->fichier->setText(titre);
    Analyse();
    return true;
}

void TImport::RemplitPostes()
{
    ui_->poste->clear();
    ui_->poste->addItem(AChoisir);
    for (const auto& p : postes_.Noms())
        ui_->poste->addItem(VersQ(p));
}

// The reverse of the shift made in Prepare: "(aucune)", entry 0, becomes -1. The values are given
// by position, so their order must follow the fields of ColonnesCsv.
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
    // Read into locals first: if the reading fails, the statement and the preview on screen stay
    // as they were.
    LectureCsv csv;
    Releve releve;
    if (!Garde(messages_, [&] { releve = LitReleve(LitFichierReleve(chemin_), memoire_, &csv, &choisies); }))
        return;
    csv_ = std::move(csv);
    releve_ = std::move(releve);
    nouveau_ = true;
    ui_->fichier->setText(QStringLiteral("%1 (%2)").arg(VersQ(nomFichier_), VersQ(releve_.format)));
    Analyse();
}

// The account proposed: the one this bank account went to last time, else the ledger's.
void TImport::ProposeCompte()
{
    const auto noms = comptes_.Noms();
    const std::string dernier = memoire_.Compte(compteBanque_);
    // The remembered account counts only if it is still in the list.
    const std::string propose = !dernier.empty() && std::find(noms.begin(), noms.end(), dernier) != noms.end()
                                    ? dernier
                                    : compteCourant_;
    // An account missing from the list gives -1, and its name is then written into the field as
    // typed text.
    const int index = ui_->compte->findText(VersQ(propose));
    if (index >= 0)
        ui_->compte->setCurrentIndex(index);
    else
        ui_->compte->setEditText(VersQ(propose));
}

void TImport::BanqueChoisie()
{
    // Set first, since both calls below work from it. Analyse builds this account's lines afresh
    // from `releve_`.
    compteBanque_ = Vers1252(ui_->banque->currentText());
    ProposeCompte();
    Analyse();
}

TRegles& TImport::Regles()
{
    // Made at the first use and kept for the next ones.
    if (!regles_)
        regles_ = new TRegles(messages_, memoire_, parentWidget() ? parentWidget() : this);
    return *regles_;
}

// `nouvelle` is null from the button, or the rule PosteChoisi suggests from a correction.
void TImport::OuvreRegles(const RegleImport* nouvelle)
{
    TRegles& r = Regles();
    r.Charge(postes_.Noms(), nouvelle);
    bool change = false;
    {
        // The memory is put into the undo step before the rules dialog runs, as that dialog is
        // what changes it. The block ends the step before the proposals are made again.
        Pas pas(budget_.Pile(), "la modification des r\xE8gles d'affectation");
        GardeTable(pas, memoire_);
        change = r.exec() == QDialog::Accepted;
        // Annuler leaves the rules as they were: the step goes with what it changed.
        if (change)
            pas.Termine();
    }
    if (!change)
        return;
    // The proposals again, the user's own choices kept.
    struct Choix
    {
        std::size_t ligne;
        std::string poste;
        bool coche;
    };
    std::vector<Choix> choix;
    // A line counts as the user's when its category differs from the one proposed; its tick is
    // kept along with it.
    for (std::size_t i = 0; i < apercu_.lignes.size(); ++i)
        if (const auto& a = apercu_.lignes[i]; a.poste != a.propose)
            choix.push_back({i, a.poste, a.coche});
    const std::size_t avant = apercu_.lignes.size();
    Analyse();
    // The choices are kept by position, which means nothing once the number of lines differs.
    if (avant != apercu_.lignes.size())
        return;
    for (const auto& c : choix) {
        auto& l = apercu_.lignes[c.ligne];
        l.poste = c.poste;
        l.coche = c.coche;
        l.aVerifier = false;
    }
    // The ticks put back may exceed a month's free rows, so these are checked again.
    Recompte();
    modele_->ToutChange();
    Resume();
}

// Rebuilds the preview from one of three sources, then proposes categories and marks for the
// account now in the picker. Lines are moved from holder to holder, so each source has to be left
// empty or marked as used.
void TImport::Analyse()
{
    const std::string compte = Vers1252(ui_->compte->currentText());
    // The lines: from the file's account shown, from a statement just read (its transactions
    // moved, not copied), else those of the preview, proposed again.
    Apercu lignes;
    if (releve_.comptes.size() > 1) {
        // A copy is taken here: `releve_` must keep its transactions for the other bank accounts.
        lignes = LignesDuReleve(DuCompte(releve_, compteBanque_));
    } else if (nouveau_) {
        Releve r;
        r.format = releve_.format;
        r.compteBanque = releve_.compteBanque;
        r.refusees = releve_.refusees;
        r.operations = std::move(releve_.operations);
        // A moved-from deque has no promised content; a new one makes it surely empty.
        releve_.operations = std::deque<Operation>();
        lignes = LignesDuReleve(std::move(r));
    } else {
        // Lines set aside for want of an account come first. Refused lines count too, so a
        // statement with nothing else is not lost: an unusable account sends the lines to
        // `enAttente_`, and the next usable one brings them back.
        lignes = std::move(enAttente_.lignes.empty() && enAttente_.refusees.empty() ? apercu_ : enAttente_);
    }
    // Left set, the next change of account would take its lines from the emptied `releve_` instead
    // of the preview.
    nouveau_ = false;
    apercu_ = Apercu();
    enAttente_ = Apercu();
    // Without an account the preview is empty; its lines wait for one.
    if (CodeCompteTientSurTrois(compte)) {
        apercu_ = std::move(lignes);
        Repropose(apercu_, budget_.Registre(), postes_.Noms(), memoire_, compte);
    } else {
        enAttente_ = std::move(lignes);
    }
    Remplit();
}

namespace {
// The first lines whose remark is measured to wrap it.
constexpr int LignesMesurees = 2000;
} // namespace

// The model is reset first, as the widths and heights below are measured on the texts it gives.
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
        // Descriptions and remarks stop at 420 pixels, the others at 260: with a margin of 20, a
        // 100-pixel text gets 120 and a 500-pixel description 420.
        g->setColumnWidth(c, std::min(largeur + marge, c == ColDescription || c == ColRemarque ? 420 : 260));
    }
    // A remark wider than its column wraps, on three lines at most, in the first lines (beyond
    // them its tip shows it whole): measuring every line of a long statement would delay it.
    g->setWordWrap(true);
    const int dispo = g->columnWidth(ColRemarque) - marge / 2;
    const int ligne = g->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < std::min(modele_->rowCount(), LignesMesurees); ++r) {
        const QString remarque = modele_->index(r, ColRemarque).data().toString();
        // A cheap estimate at half the average character width avoids measuring short remarks.
        // With 400 pixels and an average of 8, 60 characters give 240 and are taken as fitting;
        // 120 give 480 and are measured.
        const int largeur =
            remarque.size() * m.averageCharWidth() / 2 < dispo ? 0 : m.horizontalAdvance(remarque);
        // Division rounded up, at most 3: for 400 pixels available, a width of 450 gives 2 lines,
        // 900 gives 3 and 1700 would give 5 but stays at 3. The lower bound of 1 avoids dividing
        // by zero.
        const int lignes = largeur <= dispo ? 1 : std::min(3, (largeur + dispo - 1) / std::max(dispo, 1));
        // A row already at another height is set too, so one that was tall for an earlier remark
        // shrinks back.
        if (lignes > 1 || g->rowHeight(r) != ligne)
            g->setRowHeight(r, ligne + (lignes - 1) * m.lineSpacing());
    }
    // The window opens wide enough for its columns, as far as the screen allows.
    if (!isVisible()) {
        int total = g->verticalHeader()->width() + g->frameWidth() * 2 +
                    g->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + layout()->contentsMargins().left() +
                    layout()->contentsMargins().right();
        for (int c = 0; c < NbCols; ++c)
            total += g->columnWidth(c);
        const QScreen* ecran = screen();
        const int large = ecran ? ecran->availableGeometry().width() - 40 : total;
        // Never narrower than now: at 800 wide, with columns needing 1500 on a 1366-pixel screen,
        // the window becomes 1326 wide.
        resize(std::max(width(), std::min(total, large)), height());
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
    // The counts overlap: a duplicate without a category adds to both, so they need not sum to the
    // number of lines.
    int coches = 0, doublons = 0, sansPoste = 0, horsMois = 0, aVerifier = 0;
    for (const auto& l : apercu_.lignes) {
        coches += l.coche;
        aVerifier += l.aVerifier;
        doublons += !l.doublon.empty();
        sansPoste += l.poste.empty();
        horsMois += !l.horsMois.empty();
    }
    QString resume = QStringLiteral("%1 à importer, %2 doublon(s), %3 sans poste")
                         .arg(coches)
                         .arg(doublons)
                         .arg(sansPoste);
    if (aVerifier > 0)
        resume += QStringLiteral(", %1 à vérifier").arg(aVerifier);
    if (horsMois > 0)
        resume += QStringLiteral(", %1 sans place dans leur mois").arg(horsMois);
    ui_->resume->setText(resume);
    // With nothing ticked there is nothing to file.
    ui_->importer->setEnabled(coches > 0);
}

// Marks again the ticked lines their month cannot take, which may untick some. The summary is not
// refreshed here: callers follow with Resume.
void TImport::Recompte()
{
    const std::string compte = Vers1252(ui_->compte->currentText());
    if (!CodeCompteTientSurTrois(compte))
        return;
    MarqueHorsMois(apercu_, budget_.Registre(), compte);
    modele_->ToutChange();
}

void TImport::CompteChoisi()
{
    // Duplicates and free rows depend on the account, so the lines are proposed again in full.
    Analyse();
}

void TImport::PosteChoisi(int index)
{
    if (index <= 0)
        return;
    const std::string poste = Vers1252(ui_->poste->itemText(index));
    const auto choisies = ui_->lignes->selectionModel()->selectedRows();
    // A proposal corrected on one line: the user may make it a rule.
    std::optional<RegleImport> regle;
    // A rule is offered only for a single line that had a proposal, was given another category and
    // is not a duplicate: "Loyer" proposed and "Courses" chosen, for example.
    if (choisies.size() == 1) {
        const auto& l = apercu_.lignes[static_cast<std::size_t>(choisies.front().row())];
        if (!l.propose.empty() && l.propose != poste && l.doublon.empty())
            regle = RegleImport{TexteDeRegle(l.libelle), MinusculeInitiale(poste)};
    }
    for (const QModelIndex& i : choisies) {
        auto& l = apercu_.lignes[static_cast<std::size_t>(i.row())];
        // Tested before the category is overwritten below. A line held back for its category
        // becomes ticked; one with a sure category that the user unticked stays so, as does a
        // duplicate.
        if ((l.poste.empty() || l.aVerifier) && l.doublon.empty())
            l.coche = true;
        l.poste = poste;
        l.aVerifier = false;
        modele_->Change(i.row());
    }
    Recompte();
    Resume();
    // Asked once the lines hold the new category, since OuvreRegles recognises the user's choices
    // by it. The rule is a copy, so it outlives the list that Analyse replaces.
    if (regle && messages_.Confirme(QStringLiteral("Donner toujours le poste « %1 » aux opérations dont la "
                                                   "description contient « %2 » ? (Règles d'affectation)")
                                        .arg(VersQ(poste), VersQ(regle->contient))))
        OuvreRegles(&*regle);
}

void TImport::Importe()
{
    const std::string compte = Vers1252(ui_->compte->currentText());
    OptionsImport options;
    options.pointe = ui_->pointe->isChecked();
    options.csv = estCsv_ ? &csv_ : nullptr;
    BilanImport bilan;
    // On failure the dialog stays open with its preview, and the user can correct it and try
    // again.
    if (!Garde(messages_,
               [&] { bilan = ImporteReleve(budget_, postes_, memoire_, apercu_, compte, options); }))
        return;
    // Set only after a successful import, so it names the last account that really received lines.
    compteImporte_ = compte;
    messages_.Informe(VersQ(TexteBilan(bilan)));
    // The file's next bank account, if any, is shown in its turn.
    if (releve_.comptes.size() > 1) {
        // Once an entry is removed, the next one takes its index: after entry 1 of 3, index 1 is
        // the former third. After the last entry, the minimum below falls back to the new last
        // one. `releve_.comptes` is not shortened, so Analyse still picks by bank account.
        const int fait = ui_->banque->currentIndex();
        ui_->banque->removeItem(fait);
        if (ui_->banque->count() > 0) {
            // The import marked the categories it used: they are offered as the table now holds them.
            RemplitPostes();
            ui_->banque->setCurrentIndex(std::min(fait, ui_->banque->count() - 1));
            // Called by hand, as setting the index in code does not fire `activated`.
            BanqueChoisie();
            return;
        }
    }
    // Reached for a statement of a single account, or once the picker has no bank account left.
    accept();
}
