/*
 * Runs the window on one month of the ledger: the grid, one entry line used for typing, correcting
 * and pasting, the totals and the balances. The grid reads the month's cells straight from Budget,
 * so a change goes to Budget first and the display is refreshed after it. The entry line remembers
 * the stored texts it was filled from, and a field left as shown is filed from the stored text,
 * not from what the field displays. Being read-only or without an account closes the entry line.
 * The code moves the focus between entry fields through Focus, which keeps the checks in
 * eventFilter quiet.
 */
#include "ledger/budget_window.h"
#include "ui_budget_window.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/text.h"
#include "ledger/found_entry.h"
#include "tables/accounts.h"
#include "tables/categories.h"
#include "ui/combo.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/mask_edit.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "ui/table_commands.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// Starting widths in column order, date first. LargeursDeDepart never goes below them, and Aligne
// uses them to work out how far the user or the font has moved each column.
constexpr int LargeursColonnes[NbColonnes] = {90, 160, 212, 100, 100, 10};
// The titles above the grid, drawn with their own widths.
constexpr int LargeursTitres[5] = {90, 159, 217, 103, 80};
constexpr int HauteurRangee = 22;

// What the widest cell of a column must show whole, whatever the font.
int LargeurUtile(const QFontMetrics& fm, int colonne)
{
    const int marge = 8;
    switch (colonne) {
    case ColDate:
        return fm.horizontalAdvance(QStringLiteral("00/00/0000")) + marge;
    case ColDepenses:
    case ColRecettes:
        // A sample text is measured rather than the cells, so the width does not depend on the
        // month shown. It allows for a negative amount of nine whole digits.
        return fm.horizontalAdvance(QStringLiteral("-999999999,99")) + marge;
    default:
        // Zero loses the std::max in LargeursDeDepart, which leaves such a column its design
        // width.
        return 0;
    }
}

// A stored text as a one-line field can show it: line ends and TABs become spaces.
QString Affichable(const std::string& texte)
{
    // Each character is replaced by exactly one space, so a CR LF pair becomes two. What is shown
    // can therefore differ from what is stored, which is why Remplit keeps both.
    QString q = VersQ(texte);
    for (QChar& c : q)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return q;
}

} // namespace

// Borrows the messages, clock, ledger and categories by reference, so all four must outlive the
// window. The signals are connected once the form exists, and the entry line starts empty.
TBudget::TBudget(Messages& messages, const Horloge& horloge, Budget& budget, Postes& postes, QWidget* parent)
    : QWidget(parent), messages_(messages), horloge_(horloge), budget_(budget), postes_(postes),
      ui_(std::make_unique<Ui::TBudget>())
{
    ui_->setupUi(this);
    ui_->boutonPrecedent->setIcon(IconeDessinee(Dessin::FlecheGauche));
    ui_->boutonSuivant->setIcon(IconeDessinee(Dessin::FlecheDroite));
    ui_->boutonSupprimer->setIcon(IconeDessinee(Dessin::Corbeille));

    ChoixDansLaListe(ui_->poste);
    for (auto* champ : {ui_->description, ui_->depense, ui_->recette})
        Refuse1252(champ, messages_);

    // The grid shows the month model's cells; they are the only copy.
    modele_ = new ModeleGrille(NbColonnes, this);
    modele_->Aligne(ColDepenses, Qt::AlignRight | Qt::AlignVCenter);
    modele_->Aligne(ColRecettes, Qt::AlignRight | Qt::AlignVCenter);
    modele_->Aligne(ColPointage, Qt::AlignCenter);
    // The grid has a fixed number of rows whatever the month holds, so a row index from it may lie
    // past the last entry. Supprime and CopieRangee compare it with NbLignes for that reason.
    modele_->Presente([] { return std::size_t{NbRangees}; },
                      [this](std::size_t r, int c) {
                          // The view borrows the cell's characters without copying them, so it is
                          // good only until the month changes.
                          return std::string_view(budget_.MoisAffiche().Cellule(c, static_cast<int>(r)));
                      });
    PresenteGrille(ui_->grilleMois, modele_);
    AjouteCommandesTableau(
        this, ui_->grilleMois, ui_->ligneHaut, horloge_, messages_, [this] { return ui_->titre->text(); },
        ui_->enTete->Titres());
    ui_->grilleMois->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Done before sectionResized is connected below, so setting six widths does not run Aligne six
    // times. The first resize of the viewport aligns everything.
    LargeursDeDepart();
    // The viewport gets its own filter because its resizes, which decide the room left for the
    // description, are what eventFilter answers with Aligne.
    ui_->grilleMois->viewport()->installEventFilter(this);
    connect(ui_->grilleMois->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Aligne(); });

    // The buttons are looked up by name, boutonMois1 to boutonMois12. Renaming one in the form
    // still compiles, but its connection then fails at run time.
    for (int m = 1; m <= 12; ++m)
        connect(findChild<QPushButton*>(QStringLiteral("boutonMois%1").arg(m)), &QPushButton::clicked, this,
                [this, m] { AllerAuMois(m); });

    connect(ui_->boutonValider, &QPushButton::clicked, this, &TBudget::Valide);
    connect(ui_->boutonSuivant, &QToolButton::clicked, this, &TBudget::MoisSuivant);
    connect(ui_->boutonPrecedent, &QToolButton::clicked, this, &TBudget::MoisPrecedent);
    connect(ui_->boutonSupprimer, &QToolButton::clicked, this, &TBudget::Supprime);
    connect(ui_->grilleMois, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Corrige(i.row()); });
    connect(ui_->grilleMois, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Marque(i.column(), i.row()); });
    // The flag is read at the click, not when connecting, so SetComptesIllisibles can change what
    // the button does at any moment.
    connect(ui_->boutonComptes, &QPushButton::clicked, this, [this] {
        if (comptesIllisibles_)
            emit demandeRestauration();
        else
            emit demandeComptes();
    });
    ui_->aucunCompte->hide();

    // The selector and its inner line edit are both watched, since the focus can leave either. The
    // window itself is watched for the keys its children pass up.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->date, ui_->poste, ui_->poste->lineEdit(), ui_->description,
                                         ui_->depense, ui_->recette, ui_->grilleMois, this})
        w->installEventFilter(this);

    Raz();
}

// Defined here, where the generated header makes Ui::TBudget a complete type: deleting what ui_
// holds needs it.
TBudget::~TBudget() = default;

// The design's widths, widened where a larger font would cut a date or an amount.
void TBudget::LargeursDeDepart()
{
    QTableView* grille = ui_->grilleMois;
    const QFontMetrics fm = grille->fontMetrics();
    for (int c = 0; c < NbColonnes; ++c)
        grille->setColumnWidth(c, std::max(LargeursColonnes[c], LargeurUtile(fm, c)));
    // A row is 22 pixels high unless the font needs more: a font 18 pixels high gives 24.
    grille->verticalHeader()->setDefaultSectionSize(std::max(HauteurRangee, fm.height() + 6));
    grille->verticalHeader()->setMinimumSectionSize(grille->verticalHeader()->defaultSectionSize());

    // The strip of months takes the width of its longest label plus a margin, and never less than
    // the form's minimum.
    int mois = 0;
    for (auto* bouton : ui_->boutonsMois->findChildren<QPushButton*>())
        mois = std::max(mois, bouton->fontMetrics().horizontalAdvance(bouton->text()) + 10);
    ui_->boutonsMois->setFixedWidth(std::max(ui_->boutonsMois->minimumWidth(), mois + 2));
}

// The description column takes the width the other columns leave; the entry line, the titles
// and the totals follow the columns.
void TBudget::Aligne()
{
    QTableView* grille = ui_->grilleMois;
    int autres = 0;
    for (int c = 0; c < NbColonnes; ++c)
        if (c != ColDescription)
            autres += grille->columnWidth(c);
    // With the design widths the other columns take 460. A viewport of 700 leaves 240 for the
    // description; one of 600 would leave 140, so it keeps 212 and the grid is wider than its
    // viewport.
    const int description = std::max(LargeursColonnes[ColDescription], grille->viewport()->width() - autres);
    // Setting the width emits sectionResized, which calls this method again. That inner call finds
    // the width right and does the rest, so this one stops; without the comparison the two would
    // call each other endlessly.
    if (grille->columnWidth(ColDescription) != description) {
        grille->setColumnWidth(ColDescription, description); // comes back here
        return;
    }

    // The null entry is the description: it gets a maximum below instead of a fixed width, so it
    // can still shrink with the window.
    QWidget* champs[] = {ui_->date, ui_->poste, nullptr, ui_->depense, ui_->recette};
    for (int c = 0; c < 5; ++c) {
        if (champs[c])
            champs[c]->setFixedWidth(grille->columnWidth(c));
        // Each title keeps its design offset from its column. The description's title is 217 for a
        // column of 212, so a column widened to 240 gives a title of 245.
        ui_->enTete->resizeSection(c, LargeursTitres[c] + grille->columnWidth(c) - LargeursColonnes[c]);
    }
    ui_->description->setMaximumWidth(description);
    for (auto [total, colonne] :
         {std::pair{ui_->totalDepenses, ColDepenses}, std::pair{ui_->totalRecettes, ColRecettes},
          std::pair{ui_->soldeFin, ColDepenses}, std::pair{ui_->soldePointe, ColRecettes}}) {
        total->setFixedWidth(grille->columnWidth(colonne));
        AfficheEntier(total, total->text()); // fitted again to its new width
    }
    // The totals end where the receipts column ends.
    const int fin =
        grille->viewport()
            ->mapTo(this,
                    QPoint(grille->columnViewportPosition(ColRecettes) + grille->columnWidth(ColRecettes), 0))
            .x();
    // The spacer fills what lies between the end of the receipts column and the right margin: a
    // width of 800, a margin of 9 and a column ending at 760 leave 31. A column ending beyond the
    // margin gives 0.
    const int reste = std::max(0, width() - layout()->contentsMargins().right() - fin);
    // A spacer's new size counts only once its layout is invalidated. Doing both only on a real
    // change avoids a fresh layout at every call.
    if (ui_->espace7->sizeHint().width() != reste) {
        ui_->espace7->changeSize(reste, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        ui_->totaux->invalidate();
    }
    // The pointed balance under the receipts, as the totals.
    if (ui_->espaceSoldes5->sizeHint().width() != reste) {
        ui_->espaceSoldes5->changeSize(reste, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        ui_->soldes->invalidate();
    }
}

void TBudget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    RemplitPostes();
}

void TBudget::closeEvent(QCloseEvent* e)
{
    // The ledger stays open for the whole run.
    e->ignore();
}

void TBudget::Active()
{
    Relit();
    actif_ = true;
}

void TBudget::Relit()
{
    // Another window may have changed the categories: the entry line and a correction in
    // progress stay as they were.
    const Ligne ligne = Releve();
    RemplitPostes();
    // The result is not tested: whether or not the month could be written back and read again, the
    // window goes on to show what the ledger now holds.
    Garde(messages_, [this] { budget_.RelitMois(); });
    Affiche();
    // Rows that were just read may hold an amount that does not parse, and this is when the user
    // is told. After a filing or a deletion the same call passes false, so the message does not
    // return each time.
    AfficheTotaux(true);
    Restaure(ligne);
}

void TBudget::RemplitPostes()
{
    // The typed text is put back even when the new list lacks it; Valide then refuses it and asks
    // for another category.
    const QString texte = ui_->poste->currentText();
    RemplitSelecteur(ui_->poste, postes_.Noms());
    ui_->poste->setEditText(texte);
}

TBudget::Ligne TBudget::Releve() const
{
    QWidget* focus = nullptr;
    // The selector's focus sits in its inner line edit, hence the ancestor test. When the focus is
    // on none of the five fields, null is kept and Restaure falls back on the date.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->date, ui_->poste, ui_->description, ui_->depense, ui_->recette})
        if (w == focusWidget() || w->isAncestorOf(focusWidget()))
            focus = w;
    return {TextesChamps(), remplis_, affiches_, actifs_, depuisRangee_, focus};
}

void TBudget::Restaure(const Ligne& ligne)
{
    ui_->date->SetTexte(ligne.textes[0]);
    ui_->poste->setEditText(ligne.textes[1]);
    ui_->description->setText(ligne.textes[2]);
    ui_->depense->setText(ligne.textes[3]);
    ui_->recette->setText(ligne.textes[4]);
    // The texts and their bookkeeping go back together, so a field that was untouched before still
    // counts as untouched and files its stored text.
    remplis_ = ligne.remplis;
    affiches_ = ligne.affiches;
    actifs_ = ligne.actifs;
    depuisRangee_ = ligne.depuisRangee;
    // A disabled field cannot take the focus. If the date is disabled as well, as when read-only,
    // the focus is left where it is.
    QWidget* focus = ligne.focus && ligne.focus->isEnabled() ? ligne.focus : ui_->date;
    if (focus->isEnabled())
        Focus(focus);
}

void TBudget::Desactive()
{
    actif_ = false;
}

void TBudget::Rafraichit(bool mois)
{
    // With `mois` the month is shown afresh and the entry line emptied; without it only the list
    // of categories changes and what is being typed stays.
    if (mois) {
        RemplitPostes();
        MontreMois();
    } else {
        const Ligne ligne = Releve();
        RemplitPostes();
        Restaure(ligne);
    }
}

bool TBudget::SetCompte(const std::string& nom, bool lit)
{
    if (lit && isVisible() && nom == budget_.MoisAffiche().NomCompte()) {
        Relit(); // the same account: nothing typed is lost
        return true;
    }
    return Garde(messages_, [&] {
        // A hidden window holding changes still passes true to the ledger, so they are written
        // back, but shows nothing. MontreMois sits inside the guarded call, so an exception from
        // the change of account skips it.
        const bool montre = lit && isVisible();
        // Changes on screen go back under their own account before the name changes.
        budget_.SetCompte(nom, montre || budget_.MoisAffiche().MoisModifie());
        if (montre)
            MontreMois();
    });
}

void TBudget::LitMois()
{
    budget_.LitMois();
    MontreMois();
}

// What every read of a month shows: title, rows, totals, an empty entry line.
void TBudget::MontreMois()
{
    Affiche();
    AfficheTotaux(true);
    Focus(ui_->date);
    Raz();
}

void TBudget::Affiche()
{
    ui_->titre->setText(VersQ(budget_.MoisAffiche().Titre()));
    modele_->Rafraichit();
}

void TBudget::AfficheTotaux(bool signale)
{
    std::string illisible;
    const auto [depenses, recettes] = budget_.MoisAffiche().Total(&illisible);
    AfficheEntier(ui_->totalDepenses, VersQ(depenses));
    AfficheEntier(ui_->totalRecettes, VersQ(recettes));
    if (signale && !illisible.empty())
        messages_.Erreur(VersQ(illisible));
    AfficheSoldes();
}

std::optional<SoldesMois> TBudget::SoldesAffiches(int auJour) const
{
    if (aucunCompte_)
        return std::nullopt;
    // Without an accounts table the opening balance counts as 0. With one, an opening balance that
    // does not read gives no result at all, rather than balances computed from a wrong start.
    const std::optional<double> ouverture =
        comptes_ ? SoldeOuverture(comptes_->Lignes(), budget_.MoisAffiche().NomCompte()) : 0.0;
    if (!ouverture)
        return std::nullopt;
    return budget_.SoldesDuMois(*ouverture, auJour);
}

void TBudget::AfficheSoldes()
{
    const auto soldes = SoldesAffiches();
    // Without an account there is no balance; one whose opening balance does not read has one
    // that cannot be told.
    const QString inconnu = aucunCompte_ ? QString() : QStringLiteral("?");
    const QString raison =
        soldes || aucunCompte_
            ? QString()
            : QStringLiteral("Le solde d'ouverture du compte ne se lit pas comme un montant : "
                             "corrigez-le dans Fichier > Comptes.");
    AfficheEntier(ui_->soldeFin, soldes ? VersQ(FormatMontant(soldes->fin)) : inconnu);
    AfficheEntier(ui_->soldePointe, soldes ? VersQ(FormatMontant(soldes->pointe)) : inconnu);
    ui_->soldeFin->setToolTip(raison);
    ui_->soldePointe->setToolTip(raison);
    // Sent at every call, whether or not the amounts changed. A slot that led straight back here
    // would loop.
    emit soldesChanges();
}

// Clearing actifs_ is enough to make the remembered texts void, so remplis_ and affiches_ keep
// their old values. tampon_ is left alone: an entry copied in one month can be pasted in another.
void TBudget::Raz()
{
    actifs_.fill(false);
    depuisRangee_ = false;
    ui_->date->SetTexte(QStringLiteral("__/__/____"));
    ui_->poste->setCurrentIndex(-1);
    ui_->poste->setEditText(QString());
    ui_->description->clear();
    ui_->depense->clear();
    ui_->recette->clear();
}

// The order fixes the field numbers used elsewhere: 0 is the date, 1 the category, then
// description, expense and receipt. Saisie, remplis_ and affiches_ are filled in the same order.
std::array<QString, 5> TBudget::TextesChamps() const
{
    return {ui_->date->Texte(), ui_->poste->currentText(), ui_->description->text(), ui_->depense->text(),
            ui_->recette->text()};
}

bool TBudget::Inchange(std::size_t champ) const
{
    // The texts are compared, not the keystrokes: a field changed and then typed back as it was
    // counts as unchanged.
    return actifs_[champ] && TextesChamps()[champ] == affiches_[champ];
}

Saisie TBudget::LigneSaisie() const
{
    const auto textes = TextesChamps();
    std::array<std::string, 5> s;
    // A description stored as "a", TAB, "b" shows as "a b". Left alone it is filed with its TAB;
    // edited to "a bc" it is filed as typed, with the space.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = actifs_[i] && textes[i] == affiches_[i] ? remplis_[i] : Vers1252(textes[i]);
    return {s[0], s[1], s[2], s[3], s[4]};
}

void TBudget::Remplit(const Saisie& saisie, bool depuisRangee)
{
    ui_->date->SetTexte(Affichable(saisie.date));
    ui_->poste->setEditText(Affichable(saisie.poste));
    ui_->description->setText(Affichable(saisie.description));
    ui_->depense->setText(Affichable(saisie.depense));
    ui_->recette->setText(Affichable(saisie.recette));
    remplis_ = {saisie.date, saisie.poste, saisie.description, saisie.depense, saisie.recette};
    // Read back from the fields instead of reusing the texts given to them, so that any adjustment
    // a field makes is not mistaken for typing.
    affiches_ = TextesChamps();
    actifs_.fill(true);
    // Only Corrige passes true. Valide then accepts the row's untouched date as stored, while a
    // pasted date goes through the checks.
    depuisRangee_ = depuisRangee;
}

void TBudget::SetLectureSeule(bool lectureSeule, const QString& raison)
{
    lectureSeule_ = lectureSeule;
    // The delete button keeps its own tip.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->date, ui_->poste, ui_->description, ui_->depense,
                                                      ui_->recette, ui_->boutonValider})
        w->setToolTip(lectureSeule ? raison : QString());
    MetAJourSaisie();
}

void TBudget::SetComptesIllisibles(const QString& fichier)
{
    comptesIllisibles_ = true;
    // Only the wording and the button change here; SetAucunCompte is what shows them.
    ui_->texteAucunCompte->setText(
        QStringLiteral("Le fichier %1 n'a pas pu être lu : ses comptes ne sont pas disponibles.")
            .arg(fichier));
    ui_->boutonComptes->setText(QStringLiteral("&Restaurer une sauvegarde..."));
}

void TBudget::SetAucunCompte(bool aucun)
{
    // Set before AfficheSoldes, which reads it to choose between empty balances and question
    // marks.
    aucunCompte_ = aucun;
    AfficheSoldes();
    ui_->aucunCompte->setVisible(aucun);
    MetAJourSaisie();
    if (aucun && isVisible())
        ui_->boutonComptes->setFocus();
}

void TBudget::MetAJourSaisie()
{
    // Each setter changes its own flag and then comes here, so lifting one reason does not reopen
    // the entry line while the other holds.
    const bool saisie = !lectureSeule_ && !aucunCompte_;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->date, ui_->poste, ui_->description, ui_->depense,
                                                      ui_->recette, ui_->boutonValider, ui_->boutonSupprimer})
        w->setEnabled(saisie);
}

int TBudget::TrouvePoste(const std::string& nom) const
{
    // Both sides get a capital initial, because that capital is only the used mark: "courses"
    // finds "Courses". The other letters must match in case.
    const std::string cherche = MajusculeInitiale(nom);
    for (int i = 0; i < ui_->poste->count(); ++i)
        if (MajusculeInitiale(Vers1252(ui_->poste->itemText(i))) == cherche)
            return i;
    return -1;
}

void TBudget::Valide()
{
    // Enter reaches this method through eventFilter without the button, so disabling the button is
    // not enough.
    if (lectureSeule_ || aucunCompte_)
        return;
    if (ui_->depense->text().isEmpty() && ui_->recette->text().isEmpty()) {
        Focus(ui_->depense);
        return;
    }
    // The date of the row being corrected, left as it is, goes back as the row held it.
    if (!(depuisRangee_ && Inchange(0))) {
        CompleteDate();
        if (!DateAcceptable()) {
            Focus(ui_->date);
            return;
        }
    }
    Saisie saisie = LigneSaisie();
    // On every road (typed, pasted, corrected) the category is one of the list as it is now.
    if (ui_->poste->count() > 0 || !saisie.poste.empty()) {
        const int i = saisie.poste.empty() ? -1 : TrouvePoste(saisie.poste);
        if (i < 0) {
            messages_.Informe(saisie.poste.empty()
                                  ? QStringLiteral("Choisissez un poste")
                                  : QStringLiteral("Le poste %1 n'existe plus : choisissez un poste")
                                        .arg(VersQ(saisie.poste)));
            Focus(ui_->poste);
            return;
        }
        // The list's spelling replaces the typed one: "courses" is filed as "Courses" if the list
        // has it so.
        saisie.poste = Vers1252(ui_->poste->itemText(i));
    }
    // A date the user typed that falls in another month: its month, or this one, or neither.
    std::optional<bool> ailleurs = false;
    // The question is skipped for a corrected row whose date was not touched, even if that date
    // belongs to another month: the entry stays where it is.
    if (!(depuisRangee_ && Inchange(0)))
        ailleurs = ClasseAilleurs(saisie);
    if (!ailleurs) {
        Focus(ui_->date);
        return;
    }
    // The core files the entry and marks its category in the table, one step of the undo list.
    if (!Garde(messages_, [&] {
            if (*ailleurs)
                budget_.ClasseDansSonMois(saisie);
            else
                budget_.Valide(saisie);
        }))
        return;
    // Reached only when the filing succeeded; after a failure the entry line stays as typed, ready
    // to be put right. The list is filled again because filing may have given the category its
    // capital.
    RemplitPostes();
    Raz();
    Focus(ui_->date);
    Affiche();
    AfficheTotaux(false);
}

std::optional<bool> TBudget::ClasseAilleurs(const Saisie& saisie)
{
    const auto autre = budget_.AutreMois(saisie.date);
    if (!autre)
        return false;
    const auto nom = [](int annee, int mois) {
        return VersQ(NomMois(mois)).toLower() + QLatin1Char(' ') + QString::number(annee);
    };
    const Mois& m = budget_.MoisAffiche();
    // The case numbers follow the order of the buttons. Any other answer counts as a cancel, and
    // Valide then files nothing and returns to the date.
    switch (messages_.Choisit(
        QStringLiteral("La date %1 n'est pas en %2 : classer l'écriture en %3 ?")
            .arg(VersQ(saisie.date), nom(m.Annee(), m.NumeroMois()), nom(autre->first, autre->second)),
        {QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Annuler")})) {
    case 0:
        return true;
    case 1:
        return false;
    default:
        return std::nullopt;
    }
}

void TBudget::CompleteDate()
{
    if (ui_->date->EstVide())
        ui_->date->SetTexte(VersQ(TexteDate(horloge_.Aujourdhui())));
}

bool TBudget::DateAcceptable()
{
    if (DateValide(Vers1252(ui_->date->Texte())))
        return true;
    messages_.Informe(
        QStringLiteral("Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, "
                       "ou laissez le champ vide pour la date du jour."));
    return false;
}

// The window's own moves of the focus are not the user leaving a field: no check runs, so
// that a refused field and the selector's check never send the focus back and forth.
void TBudget::Focus(QWidget* champ)
{
    // The earlier value is put back rather than false, so a nested call does not switch the checks
    // on while an outer one is still moving the focus.
    const bool avant = deplaceFocus_;
    deplaceFocus_ = true;
    champ->setFocus();
    deplaceFocus_ = avant;
}

void TBudget::FocusApres(QWidget* champ)
{
    // While a FocusOut is being handled the focus is still on its way to another widget, which
    // would take it back. Waiting for the event loop lets this move come last, and having the
    // field as context drops the call if it is destroyed meanwhile.
    QTimer::singleShot(0, champ, [this, champ] { Focus(champ); });
}

void TBudget::VerifiePoste()
{
    // An empty category is asked for at validation, with a message: leaving the selector
    // empty must not hold the focus, or what is typed next would be lost.
    if (!ui_->poste->currentText().isEmpty())
        MarquePoste();
}

void TBudget::MarquePoste()
{
    const QString texte = ui_->poste->currentText();
    if (texte.isEmpty())
        return;
    const std::string nom = Vers1252(texte);
    if (PosteUtilise(nom))
        return;
    const QString marque = VersQ(MajusculeInitiale(nom));
    // Must be read before the text is replaced, since it compares the field with affiches_.
    // Without the update below, the marked name would look typed, and the stored text would give
    // way to its displayed form.
    const bool inchange = Inchange(1);
    ui_->poste->setEditText(marque);
    if (inchange) { // the stored text, marked, is still the program's own
        remplis_[1] = MajusculeInitiale(remplis_[1]);
        affiches_[1] = marque;
    }
}

void TBudget::Corrige(int rangee)
{
    // The grid stays enabled when the entry line is closed, so a double click still arrives here.
    if (lectureSeule_ || aucunCompte_)
        return;
    const auto saisie = budget_.MoisAffiche().Corrige(rangee);
    if (!saisie)
        return;
    Remplit(*saisie, true);
    Focus(ui_->date);
}

void TBudget::Supprime()
{
    if (lectureSeule_ || aucunCompte_)
        return;
    const QModelIndex courant = ui_->grilleMois->currentIndex();
    if (!courant.isValid())
        return;
    // Worked out before the deletion changes the count. With 12 entries, row 11 holds the last one
    // and row 12 is blank: only the first gets the message.
    const bool ecriture = courant.row() < budget_.MoisAffiche().NbLignes();
    budget_.Supprime(courant.row());
    Affiche();
    AfficheTotaux(false);
    if (ecriture)
        emit etat(QStringLiteral("Écriture supprimée : Ctrl+Z pour l'annuler"));
}

void TBudget::CopieRangee()
{
    const QModelIndex courant = ui_->grilleMois->currentIndex();
    if (!courant.isValid() || courant.row() >= budget_.MoisAffiche().NbLignes())
        return;
    const auto& r = budget_.MoisAffiche().Cellules(courant.row());
    // Coller reads tampon_, not the clipboard, so text copied in another program since then does
    // not replace this entry.
    tampon_ = {r[ColDate], r[ColPoste], r[ColDescription], std::string(Rogne(r[ColDepenses])),
               std::string(Rogne(r[ColRecettes]))};
    // Other programs get the row as a line of tab-separated texts.
    QGuiApplication::clipboard()->setText(QStringList{VersQ(tampon_.date), VersQ(tampon_.poste),
                                                      VersQ(tampon_.description), VersQ(tampon_.depense),
                                                      VersQ(tampon_.recette)}
                                              .join(QLatin1Char('\t')));
    emit etat(QStringLiteral("Écriture copiée : Ctrl+V la reprend dans la ligne de saisie"));
}

void TBudget::Marque(int col, int rangee)
{
    if (lectureSeule_ || aucunCompte_)
        return;
    // Outside marking mode a click only selects. The totals are not worked out again after a mark,
    // only the balances, one of which counts the marked rows.
    if (!budget_.MoisAffiche().Pointage())
        return;
    budget_.Marque(col, rangee);
    modele_->Rafraichit();
    AfficheSoldes();
}

void TBudget::SetPointage(bool actif)
{
    budget_.MoisAffiche().SetPointage(actif);
    // Marking works on a cell, whose column is passed to Marque; otherwise a click selects the
    // entry as a whole row.
    ui_->grilleMois->setSelectionBehavior(actif ? QAbstractItemView::SelectItems
                                                : QAbstractItemView::SelectRows);
}

void TBudget::Navigue(const std::function<void()>& aller)
{
    // The outcome is ignored on purpose of display: MontreMois shows whichever month the ledger is
    // on after the attempt, and empties the entry line in either case.
    Garde(messages_, aller);
    MontreMois();
}

void TBudget::MoisSuivant()
{
    Navigue([this] { budget_.MoisSuivant(); });
}

void TBudget::MoisPrecedent()
{
    Navigue([this] { budget_.MoisPrecedent(); });
}

void TBudget::AllerAuMois(int mois)
{
    Navigue([this, mois] { budget_.AllerA(budget_.MoisAffiche().Annee(), mois); });
}

void TBudget::Copier()
{
    // Taken through LigneSaisie, so an untouched field is copied with its stored line ends and
    // TABs, not the spaces shown.
    tampon_ = LigneSaisie();
}

void TBudget::Coller()
{
    if (lectureSeule_ || aucunCompte_)
        return;
    Remplit(tampon_, false);
}

bool TBudget::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == ui_->grilleMois->viewport()) {
        if (e->type() == QEvent::Resize)
            Aligne();
        return QWidget::eventFilter(objet, e);
    }
    if (TouchePage(
            e, [this] { MoisSuivant(); }, [this] { MoisPrecedent(); }))
        return true;
    if (e->type() == QEvent::KeyPress && objet == ui_->grilleMois) {
        // The grid's own keys for its entries: Delete as the trash button, Ctrl+C and Ctrl+V
        // beside the menu's Ctrl+Maj ones.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            Supprime();
            return true;
        }
        if (k->matches(QKeySequence::Copy)) {
            CopieRangee();
            return true;
        }
        if (k->matches(QKeySequence::Paste)) {
            // The key is consumed even when pasting is closed, so it does not go on to the grid.
            if (!lectureSeule_ && !aucunCompte_) {
                Coller();
                Focus(ui_->date);
            }
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Qt passes a key that a child leaves unhandled up to its parent, so Enter can also arrive
        // on the window itself. Returning true stops it there and keeps it from validating twice.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (objet == ui_->description || objet == ui_->depense || objet == ui_->recette || objet == this)) {
            Valide();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent*>(e)->reason();
        // Only a move inside the window counts as leaving a field, not a message box or
        // another application taking the focus.
        const bool quitte = raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
                            raison == Qt::MouseFocusReason || raison == Qt::OtherFocusReason;
        // A plain setFocus in code also gives OtherFocusReason, so the reason alone cannot tell
        // the user's moves from the window's own; deplaceFocus_ does.
        if (!quitte || deplaceFocus_) {
            // not the user leaving the field
        } else if (objet == ui_->date) {
            // An empty date is filled with today's before the test, so only a date really typed
            // wrong brings the focus back.
            CompleteDate();
            if (!DateAcceptable())
                FocusApres(ui_->date);
        } else if ((objet == ui_->poste || objet == ui_->poste->lineEdit()) &&
                   !ui_->poste->view()->isVisible()) {
            // Skipped while the drop-down list is open: the focus has then gone to the list, and
            // the choice is still being made.
            VerifiePoste();
        } else if (objet == ui_->recette && !ui_->depense->text().isEmpty()) {
            FocusApres(ui_->depense);
        }
    }
    return QWidget::eventFilter(objet, e);
}

bool TBudget::SelectionneEcriture(const EcritureTrouvee& ecriture)
{
    // Only the month on screen is searched, so the caller must have brought up the right account
    // and month first. A negative row leaves the selection as it was.
    const int trouvee = RangeeEcriture(budget_.MoisAffiche(), ecriture);
    if (trouvee < 0)
        return false;
    // Supprime and CopieRangee act on the current index, so it is set along with the selection.
    // With the focus on the grid, Delete and Ctrl+C then apply to this row at once.
    ui_->grilleMois->setCurrentIndex(modele_->index(trouvee, 0));
    ui_->grilleMois->selectRow(trouvee);
    ui_->grilleMois->scrollTo(modele_->index(trouvee, 0));
    ui_->grilleMois->setFocus();
    return true;
}
