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
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

QString& Propose()
{
    static QString nom;
    return nom;
}

ChoixFichier& Choix()
{
    static ChoixFichier choix = [](QWidget* parent, const QString& legende, const QString& filtre) {
        return QFileDialog::getSaveFileName(parent, legende, Propose(), filtre);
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

QString ChoisitFichier(QWidget* parent, const QString& legende, const QString& filtre,
                       const QString& nomPropose)
{
    Propose() = nomPropose;
    return Choix()(parent, legende, filtre);
}

QString NomPropose()
{
    return Propose();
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

namespace {

// Each Windows-1252 character's advance in a font: a text's width estimated as their sum, in
// one pass over its bytes, close to its measured width (kerning aside).
class Avances
{
public:
    explicit Avances(const QFontMetricsF& m)
    {
        for (int c = 0; c < 256; ++c)
            avances_[static_cast<std::size_t>(c)] =
                m.horizontalAdvance(VersQ(std::string(1, static_cast<char>(c))));
    }
    double Estime(std::string_view t) const
    {
        double l = 0;
        for (const char c : t)
            l += avances_[static_cast<unsigned char>(c)];
        return l;
    }

private:
    std::array<double, 256> avances_{};
};

// A column's widest cells by estimate, measured exactly at the end: kerning moves a text by
// far less than the gap between the widest few and the others.
class PlusLarges
{
public:
    void Propose(std::string_view t, double estimation)
    {
        if (candidats_.size() < Nombre) {
            candidats_.push_back({estimation, t});
            if (candidats_.size() == Nombre)
                std::make_heap(candidats_.begin(), candidats_.end(), Plus);
        } else if (estimation > candidats_.front().first) {
            std::pop_heap(candidats_.begin(), candidats_.end(), Plus);
            candidats_.back() = {estimation, t};
            std::push_heap(candidats_.begin(), candidats_.end(), Plus);
        }
    }
    double Mesure(const QFontMetricsF& m) const
    {
        double l = 0;
        for (const auto& [estimation, t] : candidats_)
            l = std::max({l, estimation, m.horizontalAdvance(VersQ(t))});
        return l;
    }

private:
    static constexpr std::size_t Nombre = 8;
    // The heap keeps the narrowest candidate on top.
    static bool Plus(const std::pair<double, std::string_view>& a,
                     const std::pair<double, std::string_view>& b)
    {
        return a.first > b.first;
    }
    std::vector<std::pair<double, std::string_view>> candidats_;
};

// A text in at most `lignes` lines of `largeur`, broken between words (inside a word too long
// for a line), the last line cut with an ellipsis when the text goes on.
QStringList Coupe(const QString& texte, const QFont& police, const QPaintDevice* appareil, double largeur,
                  int lignes)
{
    QStringList r;
    QTextLayout mise(texte, police, appareil);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    mise.beginLayout();
    int suite = 0;
    while (r.size() < lignes - 1) {
        QTextLine l = mise.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(largeur);
        r << texte.mid(l.textStart(), l.textLength()).trimmed();
        suite = l.textStart() + l.textLength();
        if (suite >= texte.size())
            break;
    }
    mise.endLayout();
    if (suite < texte.size())
        r << QFontMetricsF(police, appareil).elidedText(texte.mid(suite).trimmed(), Qt::ElideRight, largeur);
    return r;
}

} // namespace

MiseEnPageTableau MiseEnPage(const TableauExport& t, const std::vector<std::vector<std::string>>& totaux,
                             const QFontMetricsF& police, const QFontMetricsF& gras, double largeur,
                             double marge)
{
    const std::size_t n = t.entetes.size();
    auto chiffre = [&](std::size_t c) { return c < t.chiffres.size() && t.chiffres[c]; };
    MiseEnPageTableau m;
    m.largeurs.assign(n, 0);
    m.souple = n;

    // One pass over every row: each column's width estimated from its bytes, the widest few
    // kept to be measured.
    const Avances avances(police);
    std::vector<PlusLarges> plusLarges(n);
    std::vector<double> estimations(n, 0);
    for (const auto& r : t.rangees)
        for (std::size_t c = 0; c < n && c < r.size(); ++c) {
            const std::string_view v = chiffre(c) ? TexteChiffre(r[c]) : std::string_view(r[c]);
            const double e = avances.Estime(v);
            if (e >= estimations[c] * 0.9) {
                estimations[c] = std::max(estimations[c], e);
                plusLarges[c].Propose(v, e);
            }
        }
    auto mesureGras = [&](const std::vector<std::string>& r) {
        for (std::size_t c = 0; c < n && c < r.size(); ++c) {
            const std::string_view v = chiffre(c) ? TexteChiffre(r[c]) : std::string_view(r[c]);
            m.largeurs[c] = std::max(m.largeurs[c], gras.horizontalAdvance(VersQ(v)) + marge);
        }
    };
    mesureGras(t.entetes);
    for (const auto& r : totaux)
        mesureGras(r);
    for (std::size_t c = 0; c < n; ++c)
        m.largeurs[c] = std::max(m.largeurs[c], plusLarges[c].Mesure(police) + marge);

    double total = 0;
    for (const double l : m.largeurs)
        total += l;
    if (total <= largeur)
        return m;

    // Too wide for the page: the widest text column gives way, the others keep their whole
    // width; below its floor, every text column shrinks in proportion as a last resort.
    for (std::size_t c = 0; c < n; ++c)
        if (!chiffre(c) && (m.souple == n || m.largeurs[c] > m.largeurs[m.souple]))
            m.souple = c;
    if (m.souple == n)
        return m;
    const double plancher = std::min(m.largeurs[m.souple], police.averageCharWidth() * 12 + marge);
    const double reste = largeur - (total - m.largeurs[m.souple]);
    m.largeurs[m.souple] = std::max(reste, plancher);
    total = 0;
    for (const double l : m.largeurs)
        total += l;
    if (total > largeur) {
        double textes = 0;
        for (std::size_t c = 0; c < n; ++c)
            if (!chiffre(c))
                textes += m.largeurs[c];
        const double facteur = std::max(0.2, (textes - (total - largeur)) / textes);
        for (std::size_t c = 0; c < n; ++c)
            if (!chiffre(c))
                m.largeurs[c] *= facteur;
    }

    // The rows whose cell of that column does not hold on one line take two: the estimate
    // settles most, the measure the close ones.
    const double place = m.largeurs[m.souple] - marge;
    m.lignes.assign(t.rangees.size(), 1);
    for (std::size_t r = 0; r < t.rangees.size(); ++r) {
        if (m.souple >= t.rangees[r].size())
            continue;
        const std::string& v = t.rangees[r][m.souple];
        const double e = avances.Estime(v);
        if (e > place * 0.95 && (e > place * 1.05 || police.horizontalAdvance(VersQ(v)) > place))
            m.lignes[r] = 2;
    }
    return m;
}

int DessineTableau(QPagedPaintDevice& pages, const TableauExport& t, const QString& datePrinted,
                   const SuiteDessin& suite)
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
    const std::size_t n = t.entetes.size();
    auto chiffre = [&](std::size_t c) { return c < t.chiffres.size() && t.chiffres[c]; };

    // The totals given, or else the figures' sums in the program's amount format.
    std::vector<std::vector<std::string>> totaux = t.totaux;
    if (totaux.empty()) {
        const auto sommes = Totaux(t);
        std::vector<std::string> rangee(n);
        bool aDesTotaux = false;
        for (std::size_t c = 0; c < sommes.size() && c < n; ++c)
            if (sommes[c]) {
                rangee[c] = FormatMontant(*sommes[c]);
                aDesTotaux = true;
            }
        if (aDesTotaux && n > 0 && !chiffre(0))
            rangee[0] = "Total";
        if (aDesTotaux)
            totaux.push_back(std::move(rangee));
    }
    const MiseEnPageTableau mise = MiseEnPage(t, totaux, fm, fmGras, largeur, marge);

    // Rows by page: a row of two lines never straddles two pages; the totals stand together
    // after the last row.
    const double entete = ligne * 4.5;
    const double pied = ligne * 1.5;
    const auto parPage =
        std::max<std::size_t>(2, static_cast<std::size_t>((hauteur - entete - pied) / ligne));
    std::vector<std::size_t> debuts{0};
    std::size_t occupees = 0;
    for (std::size_t r = 0; r < t.rangees.size(); ++r) {
        const std::size_t h = mise.lignes.empty() ? 1 : mise.lignes[r];
        if (occupees + h > parPage) {
            debuts.push_back(r);
            occupees = 0;
        }
        occupees += h;
    }
    if (!totaux.empty() && occupees > 0 && occupees + totaux.size() > parPage) {
        debuts.push_back(t.rangees.size());
        occupees = 0;
    }
    const int nombrePages = static_cast<int>(debuts.size());

    auto dessineRangee = [&](const std::vector<std::string>& r, double y, const QFont& f, int lignes) {
        p.setFont(f);
        const QFontMetricsF mf(f, &pages);
        double x = 0;
        for (std::size_t c = 0; c < n; ++c) {
            const bool figure = chiffre(c);
            const QString texte =
                c < r.size() ? VersQ(std::string_view(figure ? TexteChiffre(r[c]) : r[c])) : QString();
            const double l = mise.largeurs[c] - marge;
            if (figure) {
                p.drawText(QRectF(x + marge / 2, y, l, ligne), Qt::AlignVCenter | Qt::AlignRight, texte);
            } else {
                const QStringList morceaux = lignes > 1 && c == mise.souple
                                                 ? Coupe(texte, f, &pages, l, lignes)
                                                 : QStringList{mf.elidedText(texte, Qt::ElideRight, l)};
                for (int k = 0; k < morceaux.size(); ++k)
                    p.drawText(QRectF(x + marge / 2, y + k * ligne, l, ligne),
                               Qt::AlignVCenter | Qt::AlignLeft, morceaux[k]);
            }
            x += mise.largeurs[c];
        }
    };

    for (int page = 1; page <= nombrePages; ++page) {
        if (suite && !suite(page, nombrePages))
            return 0;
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
        dessineRangee(t.entetes, y, gras, 1);
        y += ligne;
        p.drawLine(QPointF(0, y), QPointF(largeur, y));
        const std::size_t fin =
            page < nombrePages ? debuts[static_cast<std::size_t>(page)] : t.rangees.size();
        for (std::size_t r = debuts[static_cast<std::size_t>(page - 1)]; r < fin; ++r) {
            const int h = mise.lignes.empty() ? 1 : mise.lignes[r];
            dessineRangee(t.rangees[r], y, police, h);
            y += ligne * h;
        }
        if (page == nombrePages && !totaux.empty()) {
            p.drawLine(QPointF(0, y), QPointF(largeur, y));
            for (const auto& total : totaux) {
                dessineRangee(total, y, gras, 1);
                y += ligne;
            }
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

bool CommandesTableau::Dessine(QPagedPaintDevice& pages, const TableauExport& tableau)
{
    annule_ = false;
    if (suite_)
        return DessineTableau(pages, tableau, DateDuJour(), [this](int page, int total) {
                   annule_ = !suite_(page, total);
                   return !annule_;
               }) > 0;
    // Shown only past a second; the pages already drawn are lost when the user stops.
    QProgressDialog progres(QStringLiteral("Préparation des pages..."), QStringLiteral("Annuler"), 0, 1,
                            fenetre_);
    progres.setWindowTitle(fenetre_->windowTitle());
    progres.setWindowModality(Qt::WindowModal);
    progres.setMinimumDuration(1000);
    QElapsedTimer chrono;
    chrono.start();
    const int n = DessineTableau(pages, tableau, DateDuJour(), [&](int page, int total) {
        if (page == 1 || chrono.elapsed() >= 100) {
            progres.setMaximum(total);
            progres.setValue(page - 1);
            progres.setLabelText(QStringLiteral("Page %1 / %2").arg(page).arg(total));
            QCoreApplication::processEvents();
            chrono.restart();
        }
        annule_ = progres.wasCanceled();
        return !annule_;
    });
    return n > 0;
}

void CommandesTableau::Imprime()
{
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintDialog dialogue(&imprimante, fenetre_);
    dialogue.setWindowTitle(QStringLiteral("Imprimer"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    // A print stopped half-way is thrown away by the printer's queue.
    if (!Dessine(imprimante, source_()))
        imprimante.abort();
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
    return EcritPdf(chemin, source_());
}

bool CommandesTableau::EcritPdf(const QString& chemin, const TableauExport& tableau)
{
    // Drawn to a temporary name first, so that a failure never leaves half a file.
    const QString provisoire = chemin + QStringLiteral(".tmp");
    {
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(provisoire);
        imprimante.setPageSize(QPageSize(QPageSize::A4));
        imprimante.setDocName(fenetre_->windowTitle());
        if (!Dessine(imprimante, tableau)) {
            imprimante.abort();
            QFile::remove(provisoire);
            // Stopped by the user: nothing to tell.
            if (!annule_)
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
    return EcritCsv(chemin, source_());
}

bool CommandesTableau::EcritCsv(const QString& chemin, const TableauExport& tableau)
{
    const std::string csv = Csv(tableau);
    if (!EcritFichier(chemin, QByteArray::fromRawData(csv.data(), static_cast<qsizetype>(csv.size())))) {
        messages_.Erreur(VersQ(ErreurFichier::Creation(Vers1252(chemin)).what()));
        return false;
    }
    return true;
}

QString CommandesTableau::NomDe(const TableauExport& tableau, const QString& extension) const
{
    return VersQ(tableau.nomFichier.empty() ? NomFichierRapport({tableau.titre}) : tableau.nomFichier) +
           extension;
}

bool CommandesTableau::EnregistrePdf()
{
    const TableauExport tableau = source_();
    const QString chemin =
        AvecExtension(ChoisitFichier(fenetre_, QStringLiteral("Enregistrer en PDF"),
                                     QStringLiteral("PDF (*.pdf)"), NomDe(tableau, QStringLiteral(".pdf"))),
                      QStringLiteral(".pdf"));
    return !chemin.isEmpty() && EcritPdf(chemin, tableau);
}

bool CommandesTableau::EnregistreCsv()
{
    const TableauExport tableau = source_();
    const QString chemin =
        AvecExtension(ChoisitFichier(fenetre_, QStringLiteral("Exporter en CSV"),
                                     QStringLiteral("CSV (*.csv)"), NomDe(tableau, QStringLiteral(".csv"))),
                      QStringLiteral(".csv"));
    return !chemin.isEmpty() && EcritCsv(chemin, tableau);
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

QBoxLayout* BoutonsRapport(QDialog* fenetre, CommandesTableau* commandes,
                           const std::function<void()>& graphique)
{
    auto* boutons = new QHBoxLayout;
    auto* bouton = new QPushButton(QStringLiteral("&Graphique"), fenetre);
    bouton->setObjectName(QStringLiteral("boutonGraphique"));
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), fenetre);
    fermer->setObjectName(QStringLiteral("boutonFermer"));
    boutons->addWidget(bouton);
    boutons->addWidget(commandes->Bouton());
    boutons->addStretch(1);
    boutons->addWidget(fermer);
    QObject::connect(bouton, &QPushButton::clicked, fenetre, graphique);
    QObject::connect(fermer, &QPushButton::clicked, fenetre, &QDialog::reject);
    return boutons;
}
