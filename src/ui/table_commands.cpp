#include "ui/table_commands.h"

#include "common/amount.h"
#include "common/date.h"
#include "common/errors.h"
#include "ui/messages.h"
#include "ui/qt_text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolButton>

#include <algorithm>

namespace {

ChoixFichier& Choix()
{
    static ChoixFichier choix = [](QWidget* parent, const QString& legende, const QString& filtre) {
        return QFileDialog::getSaveFileName(parent, legende, QString(), filtre);
    };
    return choix;
}

// A file written whole or not at all.
bool EcritFichier(const QString& chemin, const QByteArray& contenu)
{
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(contenu) != contenu.size())
        return false;
    return f.commit();
}

QString AvecExtension(QString chemin, const QString& extension)
{
    if (!chemin.isEmpty() && !chemin.endsWith(extension, Qt::CaseInsensitive))
        chemin += extension;
    return chemin;
}

} // namespace

void RemplaceChoixFichier(ChoixFichier choix)
{
    Choix() = std::move(choix);
}

QString ChoisitFichier(QWidget* parent, const QString& legende, const QString& filtre)
{
    return Choix()(parent, legende, filtre);
}

TableauExport TableauDeGrille(const QAbstractItemView* grille, const QString& titre, const QString& periode,
                              const QStringList& entetes)
{
    TableauExport t;
    t.titre = Vers1252(titre);
    t.periode = Vers1252(periode);
    const QAbstractItemModel* m = grille->model();
    const int colonnes = m->columnCount();
    for (int c = 0; c < colonnes; ++c)
        t.entetes.push_back(Vers1252(entetes.isEmpty()
                                         ? m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()
                                         : entetes.value(c)));
    const int n = m->rowCount();
    t.rangees.reserve(static_cast<std::size_t>(n));
    std::vector<std::string> rangee(static_cast<std::size_t>(colonnes));
    for (int r = 0; r < n; ++r) {
        bool vide = true;
        for (int c = 0; c < colonnes; ++c) {
            rangee[static_cast<std::size_t>(c)] = Vers1252(m->index(r, c).data(Qt::DisplayRole).toString());
            vide = vide && rangee[static_cast<std::size_t>(c)].find_first_not_of(' ') == std::string::npos;
        }
        if (!vide)
            t.rangees.push_back(rangee);
    }
    t.chiffres = ColonnesChiffres(t.rangees, static_cast<std::size_t>(colonnes));
    return t;
}

int DessineTableau(QPagedPaintDevice& pages, const TableauExport& t, const QString& datePrinted)
{
    QPainter p(&pages);
    if (!p.isActive())
        return 0;
    const QRect zone = pages.pageLayout().paintRectPixels(pages.logicalDpiX());
    const double largeur = zone.width(), hauteur = zone.height();
    QFont police(QStringLiteral("Liberation Sans"));
    police.setPointSizeF(9);
    QFont gras = police;
    gras.setBold(true);
    QFont grand = gras;
    grand.setPointSizeF(14);
    p.setFont(police);
    const QFontMetricsF fm(police, &pages);
    const QFontMetricsF fmGras(gras, &pages);
    const double ligne = fm.height() * 1.3;
    const double marge = fm.averageCharWidth() * 2;

    // The figures' totals, in the program's amount format.
    const auto totaux = Totaux(t);
    std::vector<std::string> rangeeTotaux(t.entetes.size());
    bool aDesTotaux = false;
    for (std::size_t c = 0; c < totaux.size(); ++c)
        if (totaux[c]) {
            rangeeTotaux[c] = FormatMontant(*totaux[c]);
            aDesTotaux = true;
        }
    if (aDesTotaux && !rangeeTotaux.empty() && !t.chiffres.empty() && !t.chiffres[0])
        rangeeTotaux[0] = "Total";

    // Column widths from the header and a sample of rows; figures are never cut, the texts
    // give up room when the page is too narrow.
    const std::size_t n = t.entetes.size();
    std::vector<double> largeurs(n, 0);
    auto mesure = [&](const std::vector<std::string>& r, const QFontMetricsF& m) {
        for (std::size_t c = 0; c < n && c < r.size(); ++c) {
            const std::string_view v = c < t.chiffres.size() && t.chiffres[c] ? TexteChiffre(r[c]) : r[c];
            largeurs[c] = std::max(largeurs[c], m.horizontalAdvance(VersQ(std::string(v))) + marge);
        }
    };
    mesure(t.entetes, fmGras);
    const std::size_t echantillon = std::min<std::size_t>(t.rangees.size(), 2000);
    for (std::size_t r = 0; r < echantillon; ++r)
        mesure(t.rangees[r], fm);
    mesure(rangeeTotaux, fmGras);
    double total = 0, textes = 0;
    for (std::size_t c = 0; c < n; ++c) {
        total += largeurs[c];
        if (!(c < t.chiffres.size() && t.chiffres[c]))
            textes += largeurs[c];
    }
    if (total > largeur && textes > 0) {
        const double facteur = std::max(0.2, (textes - (total - largeur)) / textes);
        for (std::size_t c = 0; c < n; ++c)
            if (!(c < t.chiffres.size() && t.chiffres[c]))
                largeurs[c] *= facteur;
    }

    const double entete = ligne * 4.5;
    const double pied = ligne * 1.5;
    const auto parPage =
        std::max<std::size_t>(1, static_cast<std::size_t>((hauteur - entete - pied) / ligne));
    const std::size_t lignes = t.rangees.size() + (aDesTotaux ? 1 : 0);
    const int nombrePages = static_cast<int>(std::max<std::size_t>(1, (lignes + parPage - 1) / parPage));

    auto dessineRangee = [&](const std::vector<std::string>& r, double y, const QFont& f) {
        p.setFont(f);
        const QFontMetricsF m(f, &pages);
        double x = 0;
        for (std::size_t c = 0; c < n; ++c) {
            const bool chiffre = c < t.chiffres.size() && t.chiffres[c];
            QString texte =
                c < r.size() ? VersQ(std::string(chiffre ? TexteChiffre(r[c]) : r[c])) : QString();
            const QRectF cellule(x + marge / 2, y, largeurs[c] - marge, ligne);
            if (!chiffre)
                texte = m.elidedText(texte, Qt::ElideRight, cellule.width());
            p.drawText(cellule, Qt::AlignVCenter | (chiffre ? Qt::AlignRight : Qt::AlignLeft), texte);
            x += largeurs[c];
        }
    };

    std::size_t suivante = 0;
    for (int page = 1; page <= nombrePages; ++page) {
        if (page > 1)
            pages.newPage();
        p.setFont(grand);
        p.drawText(QRectF(0, 0, largeur, ligne * 1.5), Qt::AlignLeft | Qt::AlignVCenter, VersQ(t.titre));
        p.setFont(police);
        p.drawText(QRectF(0, ligne * 1.5, largeur, ligne), Qt::AlignLeft | Qt::AlignVCenter,
                   VersQ(t.periode));
        p.drawText(QRectF(0, ligne * 1.5, largeur, ligne), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Imprimé le %1").arg(datePrinted));
        double y = ligne * 3;
        dessineRangee(t.entetes, y, gras);
        y += ligne;
        p.drawLine(QPointF(0, y), QPointF(largeur, y));
        for (std::size_t k = 0; k < parPage && suivante < t.rangees.size(); ++k, ++suivante) {
            dessineRangee(t.rangees[suivante], y, police);
            y += ligne;
        }
        if (page == nombrePages && aDesTotaux) {
            p.drawLine(QPointF(0, y), QPointF(largeur, y));
            dessineRangee(rangeeTotaux, y, gras);
        }
        p.setFont(police);
        p.drawText(QRectF(0, hauteur - ligne, largeur, ligne), Qt::AlignCenter,
                   QStringLiteral("Page %1 / %2").arg(page).arg(nombrePages));
    }
    return nombrePages;
}

CommandesTableau::CommandesTableau(QWidget* fenetre, Source source, const Horloge& horloge,
                                   Messages& messages)
    : QObject(fenetre), fenetre_(fenetre), source_(std::move(source)), horloge_(horloge), messages_(messages)
{
    bouton_ = new QToolButton(fenetre);
    bouton_->setObjectName(QStringLiteral("boutonImprimer"));
    bouton_->setText(QStringLiteral("Imprimer"));
    bouton_->setPopupMode(QToolButton::MenuButtonPopup);
    bouton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(bouton_);
    struct Commande
    {
        const char* nom;
        QString texte;
        QKeySequence touche;
        void (CommandesTableau::*action)();
    };
    const Commande commandes[] = {
        // Ctrl+Alt: in the ledger these live beside the frame's own Ctrl+Shift commands, and two
        // actions on one key in one window would both stay silent.
        {"actionImprimer", QStringLiteral("&Imprimer..."), QKeySequence(Qt::CTRL | Qt::Key_P),
         &CommandesTableau::Imprime},
        {"actionApercu", QStringLiteral("&Aperçu avant impression..."),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), &CommandesTableau::Apercu},
        {"actionPdf", QStringLiteral("Enregistrer en &PDF..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D),
         nullptr},
        {"actionCsv", QStringLiteral("Exporter en &CSV..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E),
         nullptr},
        {"actionCopier", QStringLiteral("Copier le &tableau"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
         &CommandesTableau::Copie},
    };
    for (const auto& c : commandes) {
        auto* a = new QAction(c.texte, fenetre);
        a->setObjectName(QString::fromLatin1(c.nom));
        a->setShortcut(c.touche);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setShortcutVisibleInContextMenu(true);
        fenetre->addAction(a);
        menu->addAction(a);
        if (c.action)
            connect(a, &QAction::triggered, this, c.action);
        else if (QLatin1String(c.nom) == QLatin1String("actionPdf"))
            connect(a, &QAction::triggered, this, [this] { EnregistrePdf(); });
        else
            connect(a, &QAction::triggered, this, [this] { EnregistreCsv(); });
        if (c.action == &CommandesTableau::Imprime)
            bouton_->setDefaultAction(a);
    }
    bouton_->setMenu(menu);
    bouton_->setText(QStringLiteral("Imprimer"));
    bouton_->setToolTip(QStringLiteral("Imprimer, enregistrer ou copier le tableau (Ctrl+P)"));
    bouton_->setFocusPolicy(Qt::StrongFocus);
}

QString CommandesTableau::DateDuJour() const
{
    return VersQ(TexteDate(horloge_.Aujourdhui()));
}

void CommandesTableau::Imprime()
{
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintDialog dialogue(&imprimante, fenetre_);
    dialogue.setWindowTitle(QStringLiteral("Imprimer"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    DessineTableau(imprimante, source_(), DateDuJour());
}

void CommandesTableau::Apercu()
{
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintPreviewDialog apercu(&imprimante, fenetre_);
    apercu.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    const TableauExport t = source_();
    connect(&apercu, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* p) { DessineTableau(*p, t, DateDuJour()); });
    apercu.exec();
}

bool CommandesTableau::EcritPdf(const QString& chemin)
{
    // Drawn to a temporary name first, so that a failure never leaves half a file.
    const QString provisoire = chemin + QStringLiteral(".tmp");
    {
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(provisoire);
        imprimante.setPageSize(QPageSize(QPageSize::A4));
        imprimante.setDocName(fenetre_->windowTitle());
        if (DessineTableau(imprimante, source_(), DateDuJour()) == 0) {
            QFile::remove(provisoire);
            messages_.Erreur(VersQ(ErreurFichier::Creation(Vers1252(chemin)).what()));
            return false;
        }
    }
    QFile::remove(chemin);
    if (!QFile::rename(provisoire, chemin)) {
        QFile::remove(provisoire);
        messages_.Erreur(VersQ(ErreurFichier::Creation(Vers1252(chemin)).what()));
        return false;
    }
    return true;
}

bool CommandesTableau::EcritCsv(const QString& chemin)
{
    const std::string csv = Csv(source_());
    if (!EcritFichier(chemin, QByteArray::fromRawData(csv.data(), static_cast<qsizetype>(csv.size())))) {
        messages_.Erreur(VersQ(ErreurFichier::Creation(Vers1252(chemin)).what()));
        return false;
    }
    return true;
}

bool CommandesTableau::EnregistrePdf()
{
    const QString chemin = AvecExtension(
        ChoisitFichier(fenetre_, QStringLiteral("Enregistrer en PDF"), QStringLiteral("PDF (*.pdf)")),
        QStringLiteral(".pdf"));
    return !chemin.isEmpty() && EcritPdf(chemin);
}

bool CommandesTableau::EnregistreCsv()
{
    const QString chemin = AvecExtension(
        ChoisitFichier(fenetre_, QStringLiteral("Exporter en CSV"), QStringLiteral("CSV (*.csv)")),
        QStringLiteral(".csv"));
    return !chemin.isEmpty() && EcritCsv(chemin);
}

void CommandesTableau::Copie()
{
    QGuiApplication::clipboard()->setText(VersQ(TexteTabule(source_())));
}

CommandesTableau* AjouteCommandesTableau(QWidget* fenetre, QAbstractItemView* grille, QBoxLayout* barre,
                                         const Horloge& horloge, Messages& messages,
                                         std::function<QString()> periode, QStringList entetes)
{
    auto* c = new CommandesTableau(
        fenetre,
        [fenetre, grille, periode, entetes] {
            return TableauDeGrille(grille, fenetre->windowTitle(), periode ? periode() : QString(), entetes);
        },
        horloge, messages);
    if (barre)
        barre->addWidget(c->Bouton());
    return c;
}
