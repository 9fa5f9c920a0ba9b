#include "report_helpers.h"

#include "support/form_layout.h"
#include "support/visible_text.h"

#include "reports/search_window.h"
#include "support/scripted.h"
#include "ui/mask_edit.h"
#include "ui/table_commands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

// Scripted boxes that also open a real modal box, closed at once, so that the search window
// loses and regains the activation as it does behind a real message.
class MessagesModaux : public MessagesScriptes
{
public:
    void Erreur(const QString& texte) override
    {
        MessagesScriptes::Erreur(texte);
        QMessageBox boite(QMessageBox::Critical, QStringLiteral("Varnel Budget"), texte, QMessageBox::Ok,
                          QApplication::activeWindow());
        QTimer::singleShot(50, &boite, [&boite, this] {
            boiteActive = boiteActive || boite.isActiveWindow();
            boite.accept();
        });
        boite.exec();
    }
    // Whether a box took the activation from the window behind it.
    bool boiteActive = false;
};

} // namespace

class TestRechercher : public QObject
{
    Q_OBJECT

    MessagesModaux messages;
    HorlogeFixe horloge; // 15/03/1998
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<Postes> postes;
    std::unique_ptr<Ecritures> store;
    std::unique_ptr<TRechercher> fenetre;

    template <class T> T* Controle(const char* nom)
    {
        auto* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    MaskEdit* Du() { return Controle<MaskEdit>("du"); }
    MaskEdit* Au() { return Controle<MaskEdit>("au"); }
    QComboBox* Poste() { return Controle<QComboBox>("poste"); }
    QLineEdit* Bas() { return Controle<QLineEdit>("montantMin"); }
    QLineEdit* Haut() { return Controle<QLineEdit>("montantMax"); }
    QStringList Resultats()
    {
        QStringList r;
        // The columns date, category, spending and income, laid out as one line.
        const auto* m = Controle<QTableView>("listeResultats")->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const QString depense = m->index(i, 4).data().toString();
            r << m->index(i, 1).data().toString() + QLatin1Char(' ') +
                     (m->index(i, 2).data().toString() + QString(21, QLatin1Char(' '))).left(25) +
                     (depense.isEmpty() ? QString(15, QLatin1Char(' ')) : depense) +
                     m->index(i, 5).data().toString();
        }
        return r;
    }
    void Ouvre()
    {
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    }
    void Ferme() { Controle<QPushButton>("boutonFermer")->click(); }
    void Rechercher() { QTest::mouseClick(Controle<QPushButton>("boutonRechercher"), Qt::LeftButton); }
    static QString Ligne(const QString& date, const QString& poste, const QString& reste)
    {
        return date + QLatin1Char(' ') + (poste + QString(21, QLatin1Char(' '))).left(25) + reste;
    }

private slots:
    void init()
    {
        messages.recus.clear();
        dossier = std::make_unique<QTemporaryDir>();
        postes = std::make_unique<Postes>();
        ChargePostes(*postes, *dossier, "Loyer\r\nSalaire\r\n");
        store = std::make_unique<Ecritures>();
        AjouteRangee(*store, "Banque", 1998, 3, "000",
                     {"15/03/1998", "Loyer", "mars", "     500,00", "", ""});
        AjouteRangee(*store, "Livret", 1998, 3, "000", {"15/03/1998", "Salaire", "", "", "    1500,00", ""});
        AjouteRangee(*store, "Banque", 1998, 3, "001", {"20/03/1998", "Loyer", "", "      20,00", "", ""});
        AjouteRangee(*store, "Banque", 1998, 3, "999", {"31/03/1998", "Loyer", "virement", "450", ""});
        fenetre = std::make_unique<TRechercher>(*store, *postes, messages, horloge);
    }
    void cleanup() { fenetre.reset(); }

    void champsVidesPrennentLeursDefauts();
    void criteresGardesApresSaPropreErreur();
    void entreeLanceUneSeuleRecherche_data();
    void entreeLanceUneSeuleRecherche();
    void montantStockeIllisibleSignaleUneFois();
    void posteTapeJamaisAjoute();
    void chaqueOuvertureRemetFinEtPoste();
    void colonnesLisiblesEnEntier();
    void laDescriptionPrendLaLargeur();
    void pdfDesResultatsEntiers();
    void detailDUnRapport();
};

// Opened on a report's figure: its dates and category in the fields, its account's entries
// listed, and the next opening as usual.
void TestRechercher::detailDUnRapport()
{
    fenetre->PrepareDetail({{"Banque"}, "Loyer", {1998, 3}, 1, true});
    Ouvre();
    QCOMPARE(Du()->Texte(), QStringLiteral("01/03/1998"));
    QCOMPARE(Au()->Texte(), QStringLiteral("31/03/1998"));
    QCOMPARE(Poste()->currentText(), QStringLiteral("Loyer"));
    QCOMPARE(Resultats(),
             (QStringList{
                 Ligne(QStringLiteral("15/03/1998"), QStringLiteral("Loyer"), QStringLiteral("     500,00")),
                 Ligne(QStringLiteral("20/03/1998"), QStringLiteral("Loyer"), QStringLiteral("      20,00")),
                 Ligne(QStringLiteral("31/03/1998"), QStringLiteral("Loyer"), QStringLiteral("450"))}));
    fenetre->hide();
    fenetre->PrepareDetail({{"Banque"}, "Loyer", {1998, 2}, 1, true});
    Ouvre();
    QCOMPARE(Au()->Texte(), QStringLiteral("28/02/1998"));
    QVERIFY(Resultats().isEmpty());
    fenetre->hide();
    Ouvre();
    QCOMPARE(Poste()->currentText(), QStringLiteral("Tous les postes"));
    QCOMPARE(Au()->Texte(), VersQ(TexteDate(horloge.Aujourdhui())));
}

// The search's own PDF: 2,500 results, the long descriptions only after the first 2,000; the
// account, the date, the category and the amounts stand whole on every page, the descriptions
// on two lines.
void TestRechercher::pdfDesResultatsEntiers()
{
    store = std::make_unique<Ecritures>();
    std::string longue = "Achat au magasin";
    for (int k = 0; k < 12; ++k)
        longue += " article" + std::to_string(k);
    for (int k = 0; k < 2500; ++k)
        AjouteRangee(*store, "Compte courant", 2025, 1, NumeroRangee(k % 100),
                     {"03/01/2025", "V\xEAtements", k < 2000 ? "chemise" : longue, "      49,90", "", ""});
    fenetre = std::make_unique<TRechercher>(*store, *postes, messages, horloge);
    fenetre->SetComptes({"Compte courant"});
    Ouvre();
    Du()->SetTexte(QStringLiteral("01/01/2025"));
    Au()->SetTexte(QStringLiteral("31/01/2025"));
    Rechercher();
    QCOMPARE(Controle<QTableView>("listeResultats")->model()->rowCount(), 2500);
    const QString pdf = dossier->filePath(QStringLiteral("recherche.pdf"));
    QString propose;
    RemplaceChoixFichier([&](QWidget*, const QString&, const QString&) {
        propose = NomPropose();
        return pdf;
    });
    fenetre->findChild<QAction*>(QStringLiteral("actionPdf"))->trigger();
    RemplaceChoixFichier({});
    QVERIFY(messages.recus.isEmpty());
    QCOMPARE(propose, QStringLiteral("Recherche-2025-01-01-2025-01-31.pdf"));
    QProcess lecture;
    lecture.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(lecture.waitForFinished(60000));
    const QStringList pages =
        QString::fromUtf8(lecture.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(pages.size() > 30);
    for (const QString& page : {pages.first(), pages.last()}) {
        for (const QString& entier : {QStringLiteral("Compte courant"), QStringLiteral("03/01/2025"),
                                      QStringLiteral("Vêtements"), QStringLiteral("49,90")})
            QVERIFY2(page.contains(entier), qPrintable(entier + QLatin1Char('\n') + page));
        QVERIFY(!page.contains(QStringLiteral("Compte c…")));
    }
    QVERIFY(pages.last().contains(QStringLiteral("Achat au magasin article0")));
    QVERIFY(pages.last().contains(QStringLiteral("article11")));
    QVERIFY(!pages.last().contains(QStringLiteral("…")));
}

void TestRechercher::laDescriptionPrendLaLargeur()
{
    Ouvre();
    Rechercher();
    // Narrowed, the list scrolls sideways rather than squeezing a column.
    VerifieGrilleExtensible(*fenetre, QSize(800, 420), Controle<QTableView>("listeResultats"), 3, false);
}

void TestRechercher::champsVidesPrennentLeursDefauts()
{
    Ouvre();
    QCOMPARE(Au()->Texte(), QStringLiteral("15/03/1998"));
    QCOMPARE(Poste()->currentText(), QStringLiteral("Tous les postes"));
    QCOMPARE(Poste()->count(), 3);
    QVERIFY(Du()->hasFocus());
    Au()->SetTexte(QStringLiteral("  /  /    "));
    Rechercher();
    QCOMPARE(Du()->Texte(), QStringLiteral("15/03/1998"));
    QCOMPARE(Au()->Texte(), QStringLiteral("15/03/1998"));
    QCOMPARE(Bas()->text(), QStringLiteral("0"));
    QCOMPARE(Haut()->text(), QStringLiteral("9999999"));
    QCOMPARE(Resultats(),
             QStringList(
                 {Ligne(QStringLiteral("15/03/1998"), QStringLiteral("Loyer"), QStringLiteral("     500,00")),
                  Ligne(QStringLiteral("15/03/1998"), QStringLiteral("Salaire"),
                        QString(15, QLatin1Char(' ')) + QStringLiteral("    1500,00"))}));
    QVERIFY(messages.recus.isEmpty());

    // A whole month of one category: the pending "450" shown as stored.
    Du()->SetTexte(QStringLiteral("01/03/1998"));
    Au()->SetTexte(QStringLiteral("31/03/1998"));
    Poste()->setCurrentIndex(Poste()->findText(QStringLiteral("Loyer")));
    Rechercher();
    QCOMPARE(Resultats(),
             QStringList(
                 {Ligne(QStringLiteral("15/03/1998"), QStringLiteral("Loyer"), QStringLiteral("     500,00")),
                  Ligne(QStringLiteral("20/03/1998"), QStringLiteral("Loyer"), QStringLiteral("      20,00")),
                  Ligne(QStringLiteral("31/03/1998"), QStringLiteral("Loyer"), QStringLiteral("450"))}));
}

void TestRechercher::criteresGardesApresSaPropreErreur()
{
    Ouvre();
    Rechercher();
    QCOMPARE(Resultats().size(), 2);
    Au()->SetTexte(QStringLiteral("31/03/1998"));
    Poste()->setCurrentIndex(Poste()->findText(QStringLiteral("Loyer")));
    Bas()->setText(QStringLiteral("12.50"));
    Rechercher();
    QCOMPARE(messages.Textes(),
             QStringList({QStringLiteral("'12.50' n'est pas une valeur flottante correcte")}));
    // The list was emptied before the bound was read.
    QVERIFY(Resultats().isEmpty());
    QVERIFY(messages.boiteActive);
    fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    QCOMPARE(Au()->Texte(), QStringLiteral("31/03/1998"));
    QCOMPARE(Poste()->currentText(), QStringLiteral("Loyer"));
    QCOMPARE(Bas()->text(), QStringLiteral("12.50"));

    Bas()->setText(QStringLiteral("12,50"));
    Rechercher();
    QCOMPARE(Resultats().size(), 3);
}

void TestRechercher::entreeLanceUneSeuleRecherche_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<int>("touche");
    for (const char* c : {"du", "au", "poste", "montantMin", "montantMax"}) {
        QTest::addRow("%s Entrée", c) << QString::fromLatin1(c) << int(Qt::Key_Return);
        QTest::addRow("%s pavé", c) << QString::fromLatin1(c) << int(Qt::Key_Enter);
    }
}

void TestRechercher::entreeLanceUneSeuleRecherche()
{
    QFETCH(QString, champ);
    QFETCH(int, touche);
    // Each search reports this entry's amount once.
    AjouteRangee(*store, "Banque", 1998, 3, "002", {"15/03/1998", "Loyer", "", "x", "", ""});
    Ouvre();
    auto* w = fenetre->findChild<QWidget*>(champ);
    QVERIFY(w);
    w->setFocus();
    QTest::keyClick(w, Qt::Key(touche));
    QCOMPARE(messages.Textes(), QStringList({QStringLiteral("'x' n'est pas une valeur flottante correcte")}));
    QVERIFY(fenetre->isVisible());
    QCOMPARE(Resultats().size(), 2);
}

void TestRechercher::montantStockeIllisibleSignaleUneFois()
{
    AjouteRangee(*store, "Banque", 1998, 3, "002", {"15/03/1998", "Loyer", "", "abc", "", ""});
    AjouteRangee(*store, "Banque", 1998, 3, "003", {"15/03/1998", "Loyer", "", "def", "", ""});
    AjouteRangee(*store, "Banque", 1998, 3, "004", {"15/03/1998", "Loyer", "", "       7,00", "", ""});
    // Outside the dates: never read, never reported.
    AjouteRangee(*store, "Banque", 1998, 4, "000", {"01/04/1998", "Loyer", "", "zzz", "", ""});
    Ouvre();
    Rechercher();
    QCOMPARE(messages.Textes(),
             QStringList({QStringLiteral("'abc' n'est pas une valeur flottante correcte")}));
    // The scan went on to the end: the later entry is listed.
    QCOMPARE(Resultats().size(), 3);
    QCOMPARE(Resultats().last(),
             Ligne(QStringLiteral("15/03/1998"), QStringLiteral("Loyer"), QStringLiteral("       7,00")));
}

void TestRechercher::posteTapeJamaisAjoute()
{
    Ouvre();
    Poste()->setFocus();
    Poste()->lineEdit()->selectAll();
    QTest::keyClicks(Poste(), QStringLiteral("loyer"));
    QTest::keyClick(Poste(), Qt::Key_Return);
    QCOMPARE(Poste()->count(), 3);
    QCOMPARE(Poste()->currentText(), QStringLiteral("loyer"));
    // The case counts: "loyer" is not "Loyer".
    QVERIFY(Resultats().isEmpty());
    QVERIFY(messages.recus.isEmpty());
}

void TestRechercher::chaqueOuvertureRemetFinEtPoste()
{
    Ouvre();
    Du()->SetTexte(QStringLiteral("01/03/1998"));
    Au()->SetTexte(QStringLiteral("31/03/1998"));
    Poste()->setCurrentIndex(Poste()->findText(QStringLiteral("Loyer")));
    Haut()->setText(QStringLiteral("100"));
    Rechercher();
    const QStringList trouves = Resultats();
    QCOMPARE(trouves.size(), 1); // 500,00 and 450 are above the highest amount
    Ferme();
    QVERIFY(!fenetre->isVisible());
    horloge.date = {1998, 4, 2};
    Ouvre();
    QCOMPARE(Du()->Texte(), QStringLiteral("01/03/1998"));
    QCOMPARE(Au()->Texte(), QStringLiteral("02/04/1998"));
    QCOMPARE(Poste()->currentText(), QStringLiteral("Tous les postes"));
    QCOMPARE(Haut()->text(), QStringLiteral("100"));
    QCOMPARE(Resultats(), trouves);
}

void TestRechercher::colonnesLisiblesEnEntier()
{
    AjouteRangee(*store, "Banque", 1998, 3, "002",
                 {"15/03/1998", "Loyer", "", "   1234567,89", "   9999998,99", ""});
    Ouvre();
    Du()->SetTexte(QStringLiteral("01/03/1998"));
    Au()->SetTexte(QStringLiteral("31/03/1998"));
    Rechercher();
    auto* liste = Controle<QTableView>("listeResultats");
    QCOMPARE(liste->model()->rowCount(), 5);
    // Every date and amount whole on screen, as stored.
    for (int r = 0; r < 5; ++r)
        for (int c : {1, 4, 5}) {
            const QString texte = liste->model()->index(r, c).data().toString();
            QCOMPARE(TexteVisible(liste, r, c), texte);
        }
}

QTEST_MAIN(TestRechercher)
#include "search_window_test.moc"
