#include "app/welcome_window.h"

#include "app/data_folder.h"
#include "tables/categories.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QLabel* Texte(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* Titre(const QString& texte, QWidget* parent, double echelle)
{
    auto* l = Texte(texte, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * echelle);
    l->setFont(f);
    return l;
}

QPushButton* Bouton(const QString& texte, const char* nom, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return b;
}

// The import command, when the frame has one.
} // namespace

TPostesCourants::TPostesCourants(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PostesCourants"));
    setWindowTitle(QStringLiteral("Postes courants"));
    auto* tout = new QVBoxLayout(this);
    auto* texte = Texte(QStringLiteral("Décochez les postes dont vous n'avez pas besoin. Vous pourrez en "
                                       "ajouter, renommer ou supprimer dans Fichier > Postes."),
                        this);
    tout->addWidget(texte);
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("Liste"));
    for (const QString& nom : Proposes()) {
        auto* article = new QListWidgetItem(nom, liste_);
        article->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        article->setCheckState(Qt::Checked);
    }
    const int rangee = liste_->sizeHintForRow(0);
    const int cadreListe = 2 * liste_->frameWidth();
    liste_->setMinimumHeight(rangee * 4 + cadreListe);
    liste_->setMinimumWidth(liste_->sizeHintForColumn(0) + liste_->verticalScrollBar()->sizeHint().width() +
                            2 * cadreListe);
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    // The layout counts a wrapped text's lines at its widest: at the narrowest, the text's height
    // is reserved, or the list would run under the buttons.
    const QMargins marges = tout->contentsMargins();
    texte->setMinimumHeight(texte->heightForWidth(minimumWidth() - marges.left() - marges.right()));
    tout->addWidget(liste_, 1);
    auto* boutons = new QDialogButtonBox(this);
    auto* ajouter = boutons->addButton(QStringLiteral("&Ajouter"), QDialogButtonBox::AcceptRole);
    ajouter->setObjectName(QStringLiteral("Ajouter"));
    boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Annuler"));
    tout->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Ten names in sight when it opens, fewer on a screen too small for them.
    QSize taille = sizeHint();
    taille.rheight() += std::max(0, rangee * 10 + cadreListe - liste_->sizeHint().height());
    resize(taille.boundedTo(screen()->availableSize()));
    liste_->setFocus();
}

QStringList TPostesCourants::Proposes()
{
    // No name starts with an accented capital: its first letter could never carry the used mark.
    return {QStringLiteral("Alimentation"),   QStringLiteral("Logement"),
            QStringLiteral("Eau et énergie"), QStringLiteral("Téléphone et internet"),
            QStringLiteral("Transports"),     QStringLiteral("Assurances"),
            QStringLiteral("Santé"),          QStringLiteral("Enfants"),
            QStringLiteral("Habillement"),    QStringLiteral("Loisirs"),
            QStringLiteral("Vacances"),       QStringLiteral("Cadeaux"),
            QStringLiteral("Impôts"),         QStringLiteral("Frais bancaires"),
            QStringLiteral("Divers"),         QStringLiteral("Salaire"),
            QStringLiteral("Allocations"),    QStringLiteral("Remboursements")};
}

QStringList TPostesCourants::Coches() const
{
    QStringList r;
    for (int i = 0; i < liste_->count(); ++i)
        if (liste_->item(i)->checkState() == Qt::Checked)
            r << liste_->item(i)->text();
    return r;
}

TAccueil::TAccueil(Etapes etapes, const Dossier& dossier, QMdiArea& zone, QMdiSubWindow& budget)
    : QScrollArea(zone.viewport()), etapes_(std::move(etapes)), dossier_(dossier), zone_(zone),
      budget_(budget)
{
    setObjectName(QStringLiteral("Accueil"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(this);
    page->setMaximumWidth(fontMetrics().averageCharWidth() * 90);
    auto* tout = new QVBoxLayout(page);
    tout->setSpacing(fontMetrics().height() / 2);

    tout->addWidget(Titre(QStringLiteral("Bienvenue dans Varnel Budget"), page, 1.6));
    tout->addWidget(
        Texte(QStringLiteral(
                  "Varnel Budget tient le budget du ménage : vos comptes bancaires, vos postes de budget "
                  "et, pour chaque compte, le livre de ses écritures mois par mois, que vous pointez sur "
                  "le relevé de la banque. Il passe lui-même les virements automatiques et les débits "
                  "différés, et en tire les soldes, la répartition par postes, le bilan annuel et "
                  "l'état des prévisions."),
              page));
    auto* texteDossier =
        Texte(QStringLiteral("Vos données sont gardées dans le dossier %1, dans les fichiers "
                             "Budget.*. Rien n'y est écrit avant que vous choisissiez « Enregistrer » "
                             "(Ctrl+S) ou « Quitter » (Alt+X ou Ctrl+Q).")
                  .arg(QDir::toNativeSeparators(QDir::currentPath())),
              page);
    texteDossier->setObjectName(QStringLiteral("Dossier"));
    tout->addWidget(texteDossier);

    tout->addSpacing(fontMetrics().height());
    tout->addWidget(Titre(QStringLiteral("1. Créez un compte"), page, 1.2));
    tout->addWidget(
        Texte(QStringLiteral("Son intitulé (par exemple « Compte courant ») et son solde de départ, "
                             "celui de votre dernier relevé."),
              page));
    auto* compte = Bouton(QStringLiteral("&Créer un compte..."), "CreerCompte", page);
    tout->addWidget(compte);
    etatCompte_ = Texte(QString(), page);
    etatCompte_->setObjectName(QStringLiteral("EtatCompte"));
    tout->addWidget(etatCompte_);

    tout->addWidget(Titre(QStringLiteral("2. Choisissez vos postes"), page, 1.2));
    tout->addWidget(Texte(QStringLiteral("Les postes classent les écritures : alimentation, logement, "
                                         "salaire… Prenez ceux d'une liste toute prête, ou tapez les vôtres "
                                         "dans Fichier > Postes (Ctrl+Maj+P)."),
                          page));
    auto* postes = Bouton(QStringLiteral("Choisir des &postes..."), "ChoisirPostes", page);
    tout->addWidget(postes);
    etatPostes_ = Texte(QString(), page);
    etatPostes_->setObjectName(QStringLiteral("EtatPostes"));
    tout->addWidget(etatPostes_);

    tout->addWidget(Titre(QStringLiteral("3. Saisissez vos écritures"), page, 1.2));
    tout->addWidget(
        Texte(QStringLiteral("Dans le livre du compte : la date, le poste, la description, le montant "
                             "en dépense ou en recette, puis Entrée."),
              page));
    auto* saisir = Bouton(QStringLiteral("&Saisir les écritures"), "Saisir", page);
    tout->addWidget(saisir);
    if (QAction* import = etapes_.importer) {
        auto* importer = Bouton(QStringLiteral("&Importer un relevé..."), "Importer", page);
        tout->addWidget(importer);
        connect(importer, &QPushButton::clicked, import, &QAction::trigger);
    }

    tout->addSpacing(fontMetrics().height());
    tout->addWidget(
        Texte(QStringLiteral("F1 ouvre l'aide de la fenêtre où vous êtes ; le sommaire est dans "
                             "le menu Aide. Cet accueil ne revient plus une fois un compte créé."),
              page));
    tout->addStretch(1);
    setWidget(page);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    connect(compte, &QPushButton::clicked, this, &TAccueil::CreeCompte);
    connect(postes, &QPushButton::clicked, this, &TAccueil::ChoisitPostes);
    connect(saisir, &QPushButton::clicked, etapes_.saisie, &QAction::trigger);
    connect(etapes_.saisie, &QAction::triggered, this, &TAccueil::Saisit);
    for (QAction* a : etapes_.changent)
        connect(a, &QAction::triggered, this, &TAccueil::Actualise);

    postes->setEnabled(dossier_.Lu(dossier_.postes()));
    compte->setEnabled(dossier_.Lu(dossier_.comptes()));

    budget_.hide();
    zone_.viewport()->installEventFilter(this);
    setGeometry(zone_.viewport()->rect());
    Actualise();
    show();
    raise();
    compte->setFocus();
}

// Qt drops the filter on the viewport by itself, which may already be going when the frame ends.
TAccueil::~TAccueil() = default;

bool TAccueil::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == zone_.viewport() && evenement->type() == QEvent::Resize)
        setGeometry(zone_.viewport()->rect());
    return QScrollArea::eventFilter(objet, evenement);
}

void TAccueil::Actualise()
{
    const auto noms = dossier_.comptes().Noms();
    etatCompte_->setText(noms.empty()       ? QStringLiteral("Aucun compte pour l'instant.")
                         : noms.size() == 1 ? QStringLiteral("Compte créé : %1.").arg(VersQ(noms.front()))
                                            : QStringLiteral("%1 comptes créés.").arg(noms.size()));
    const auto n = dossier_.postes().Noms().size();
    etatPostes_->setText(n == 0   ? QStringLiteral("Aucun poste pour l'instant.")
                         : n == 1 ? QStringLiteral("1 poste.")
                                  : QStringLiteral("%1 postes.").arg(n));
}

void TAccueil::CreeCompte()
{
    etapes_.creeCompte();
    Actualise();
}

void TAccueil::ChoisitPostes()
{
    TPostesCourants choix(this);
    if (choix.exec() == QDialog::Accepted) {
        std::vector<std::string> noms;
        for (const QString& nom : choix.Coches())
            noms.push_back(Vers1252(nom));
        etapes_.ajoutePostes(noms);
    }
    Actualise();
}

void TAccueil::Saisit()
{
    hide();
    budget_.show();
    deleteLater();
}
