#include "help/help_window.h"

#include "help/pages.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Lower case without accents, so that "debit" finds "Débit".
QString Simplifie(const QString& texte)
{
    const QString decompose = texte.normalized(QString::NormalizationForm_D).toCaseFolded();
    QString r;
    r.reserve(decompose.size());
    for (const QChar c : decompose)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r;
}

QString TexteDe(std::string_view fichier)
{
    QFile f(TAide::Adresse(fichier).mid(3)); // "qrc:/aide/…" read as ":/aide/…"
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(f.readAll()));
    return document.toPlainText();
}

} // namespace

TAide::TAide(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Aide"));
    setWindowTitle(QStringLiteral("Aide de Varnel Budget"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Over a window shown modally too: the help is read beside the window it speaks of.
    setWindowModality(Qt::ApplicationModal);

    recherche_ = new QLineEdit(this);
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(QStringLiteral("Rechercher dans l'aide (Ctrl+F)"));
    recherche_->setClearButtonEnabled(true);
    auto* titreRecherche = new QLabel(QStringLiteral("&Rechercher :"), this);
    titreRecherche->setBuddy(recherche_);
    resultat_ = new QLabel(this);
    resultat_->setObjectName(QStringLiteral("resultat"));
    resultat_->setWordWrap(true);
    sommaire_ = new QListWidget(this);
    sommaire_->setObjectName(QStringLiteral("sommaire"));
    auto* titreSommaire = new QLabel(QStringLiteral("&Sommaire :"), this);
    titreSommaire->setBuddy(sommaire_);
    for (const auto& p : PagesAide()) {
        auto* article = new QListWidgetItem(VersQ(p.titre), sommaire_);
        article->setData(Qt::UserRole, VersQ(p.fichier));
    }

    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("page"));
    page_->setOpenExternalLinks(false);

    boutonPrecedente_ = new QPushButton(QStringLiteral("&Précédente"), this);
    boutonPrecedente_->setObjectName(QStringLiteral("boutonPrecedente"));
    boutonPrecedente_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    boutonPrecedente_->setToolTip(QStringLiteral("Page précédente (Alt+Gauche)"));
    boutonSuivante_ = new QPushButton(QStringLiteral("S&uivante"), this);
    boutonSuivante_->setObjectName(QStringLiteral("boutonSuivante"));
    boutonSuivante_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    boutonSuivante_->setToolTip(QStringLiteral("Page suivante (Alt+Droite)"));
    auto* boutonFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    boutonFermer->setObjectName(QStringLiteral("boutonFermer"));
    boutonFermer->setToolTip(QStringLiteral("Fermer l'aide (Echap)"));
    for (auto* b : {boutonPrecedente_, boutonSuivante_, boutonFermer})
        b->setAutoDefault(false);

    auto* gauche = new QWidget(this);
    auto* colonne = new QVBoxLayout(gauche);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(titreRecherche);
    colonne->addWidget(recherche_);
    colonne->addWidget(resultat_);
    colonne->addWidget(titreSommaire);
    colonne->addWidget(sommaire_, 1);
    auto* partage = new QSplitter(this);
    partage->addWidget(gauche);
    partage->addWidget(page_);
    partage->setStretchFactor(1, 1);
    partage->setChildrenCollapsible(false);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(boutonPrecedente_);
    boutons->addWidget(boutonSuivante_);
    boutons->addStretch(1);
    boutons->addWidget(boutonFermer);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(partage, 1);
    tout->addLayout(boutons);

    const int largeurSommaire = sommaire_->sizeHintForColumn(0) + 2 * sommaire_->frameWidth() + 24;
    sommaire_->setMinimumWidth(largeurSommaire);
    partage->setSizes({largeurSommaire, 3 * largeurSommaire});
    resize(QSize(largeurSommaire * 4, largeurSommaire * 3));

    connect(recherche_, &QLineEdit::textChanged, this, &TAide::Cherche);
    connect(recherche_, &QLineEdit::returnPressed, this, &TAide::OuvreTrouvee);
    auto ouvre = [this](QListWidgetItem* article) {
        page_->setSource(QUrl(QStringLiteral("qrc:/aide/") + article->data(Qt::UserRole).toString()));
    };
    connect(sommaire_, &QListWidget::itemActivated, this, ouvre);
    connect(sommaire_, &QListWidget::itemClicked, this, ouvre);
    connect(page_, &QTextBrowser::sourceChanged, this, &TAide::SuitPage);
    connect(page_, &QTextBrowser::backwardAvailable, boutonPrecedente_, &QPushButton::setEnabled);
    connect(page_, &QTextBrowser::forwardAvailable, boutonSuivante_, &QPushButton::setEnabled);
    connect(boutonPrecedente_, &QPushButton::clicked, page_, &QTextBrowser::backward);
    connect(boutonSuivante_, &QPushButton::clicked, page_, &QTextBrowser::forward);
    connect(boutonFermer, &QPushButton::clicked, this, &QDialog::close);
    boutonPrecedente_->setEnabled(false);
    boutonSuivante_->setEnabled(false);

    qApp->installEventFilter(this);
}

TAide::~TAide()
{
    qApp->removeEventFilter(this);
}

QString TAide::Adresse(std::string_view fichier)
{
    return QStringLiteral("qrc:/aide/") + VersQ(fichier);
}

std::string_view TAide::PageDe(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
            if (const PageAide* p = PageDeClasse(m->className()))
                return p->fichier;
    return PageSommaire;
}

void TAide::Montre(std::string_view page)
{
    page_->setSource(QUrl(Adresse(page)));
    SuitPage();
    if (!isVisible()) {
        if (QScreen* ecran = parentWidget() ? parentWidget()->screen() : screen()) {
            const QRect zone = ecran->availableGeometry();
            resize(size().boundedTo(zone.size() * 9 / 10));
            move(zone.center() - rect().center());
        }
        show();
    }
    raise();
    activateWindow();
    page_->setFocus();
}

QStringList TAide::PagesListees() const
{
    QStringList r;
    for (int i = 0; i < sommaire_->count(); ++i)
        if (!sommaire_->item(i)->isHidden())
            r << sommaire_->item(i)->data(Qt::UserRole).toString();
    return r;
}

QString TAide::PageAffichee() const
{
    return page_->source().fileName();
}

void TAide::Cherche(const QString& texte)
{
    const QStringList mots = Simplifie(texte).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Read at the first search rather than at start-up, which may never need them.
    if (textes_.empty())
        for (const auto& p : PagesAide())
            textes_.push_back(Simplifie(TexteDe(p.fichier)));
    int trouvees = 0;
    for (int i = 0; i < sommaire_->count(); ++i) {
        bool toutes = true;
        for (const auto& m : mots)
            toutes = toutes && textes_[static_cast<std::size_t>(i)].contains(m);
        sommaire_->item(i)->setHidden(!toutes);
        trouvees += toutes ? 1 : 0;
    }
    if (mots.isEmpty())
        resultat_->clear();
    else if (trouvees == 0)
        resultat_->setText(QStringLiteral("Aucune page ne contient « %1 ».").arg(texte.trimmed()));
    else
        resultat_->setText(trouvees == 1 ? QStringLiteral("1 page trouvée.")
                                         : QStringLiteral("%1 pages trouvées.").arg(trouvees));
}

void TAide::OuvreTrouvee()
{
    const QStringList trouvees = PagesListees();
    if (trouvees.isEmpty() || recherche_->text().trimmed().isEmpty())
        return;
    page_->setSource(QUrl(QStringLiteral("qrc:/aide/") + trouvees.front()));
    // The first word, marked where it first appears in the page.
    const QString mot = recherche_->text().trimmed().split(QLatin1Char(' ')).front();
    page_->moveCursor(QTextCursor::Start);
    page_->find(mot);
    page_->setFocus();
}

void TAide::SuitPage()
{
    const QString fichier = PageAffichee();
    for (int i = 0; i < sommaire_->count(); ++i)
        if (sommaire_->item(i)->data(Qt::UserRole).toString() == fichier) {
            const QSignalBlocker bloque(sommaire_);
            sommaire_->setCurrentRow(i);
        }
}

bool TAide::eventFilter(QObject* objet, QEvent* evenement)
{
    const auto type = evenement->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->matches(QKeySequence::Find) && isActiveWindow() && type == QEvent::KeyPress) {
            recherche_->setFocus();
            recherche_->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

GuetteAide::GuetteAide(QWidget* parent) : QObject(parent), parent_(parent)
{
    qApp->installEventFilter(this);
}

GuetteAide::~GuetteAide()
{
    qApp->removeEventFilter(this);
}

TAide& GuetteAide::Aide()
{
    if (!aide_)
        aide_ = new TAide(parent_);
    return *aide_;
}

bool GuetteAide::eventFilter(QObject* objet, QEvent* evenement)
{
    const auto type = evenement->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const auto mods = touche->modifiers() & ~Qt::KeypadModifier;
    if (touche->key() != Qt::Key_F1 || mods != Qt::NoModifier)
        return false;
    // The key is taken from the menu's shortcut, so that the page is the window's own.
    touche->accept();
    if (type == QEvent::KeyPress) {
        // The widget the key went to; the focus widget when it reached the window first.
        QWidget* ici = qobject_cast<QWidget*>(objet);
        if (!ici)
            ici = QApplication::focusWidget();
        if (!ici)
            ici = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                    : QApplication::activeWindow();
        Aide().Montre(TAide::PageDe(ici));
    }
    return true;
}
