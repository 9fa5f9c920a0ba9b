#include "card_fixture.h"
#include "recurring/transfers_window.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
const std::string Trois = "Banque\tLoyer\t15/01/1998\tLoyer\t500,00\t\r\n"
                          "Carte\tSalaire\t20/03/1998\tPaie\t\t1200,50\r\n"
                          "Vieux compte\tAncien\t\tNote\t7\t\r\n";
}

class TestVirement : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureCarte> f;
    std::unique_ptr<TVirement> w;

    template <class T> T* C(const char* nom) { return FixtureCarte::Controle<T>(w.get(), nom); }
    QString Libelle() { return C<QLineEdit>("libelle")->text(); }
    void Tape(const char* nom, const char* texte)
    {
        QTest::keyClicks(C<QLineEdit>(nom), QString::fromLatin1(texte));
    }

private slots:
    void init()
    {
        f = std::make_unique<FixtureCarte>();
        w = std::make_unique<TVirement>(f->messages, f->virements, f->comptes, f->postes);
    }
    void cleanup()
    {
        w.reset();
        f.reset();
    }

    void disposeeEtLisibleEnSombre()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        FixtureCarte::VerifieListeSombre(*w);
        FixtureCarte::VerifieDisposition(*w, QSize(502, 341), "libelle");
    }

    void carteEtListe()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        QCOMPARE(w->windowTitle(), QStringLiteral("Virements automatiques"));
        QCOMPARE(C<QComboBox>("compte")->currentText(), QStringLiteral("Banque"));
        QCOMPARE(C<QComboBox>("poste")->currentText(), QStringLiteral("Loyer"));
        QCOMPARE(C<MaskEdit>("date")->Texte(), QStringLiteral("15/01/1998"));
        QCOMPARE(C<QLineEdit>("depense")->text(), QStringLiteral("500,00"));
        QCOMPARE(w->focusWidget(), C<MaskEdit>("date"));
        QCOMPARE(
            FixtureCarte::Lignes(w.get()),
            (QStringList{QStringLiteral("15/01/1998 Banque                       500,00  Dépense  Loyer"),
                         QStringLiteral("20/03/1998 Carte                       1200,50  Recette  Paie"),
                         QStringLiteral(" Vieux compte                      7  Dépense  Note")}));
        // An account that is not in the list any more is shown as it stands.
        QTest::keyClick(w.get(), Qt::Key_PageDown);
        QTest::keyClick(w.get(), Qt::Key_PageDown);
        QCOMPARE(C<QComboBox>("compte")->currentText(), QStringLiteral("Vieux compte"));
        w->close();
        QCOMPARE(w->Table().Fiches()[2], std::string("Vieux compte\tAncien\t\tNote\t7\t"));
        QVERIFY(!w->Table().ASauver());
    }

    void precedentSuivantAuxDeuxBouts()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        Tape("libelle", " mars");
        FixtureCarte::Clique(w.get(), "boutonPrecedent"); // on the first: written back, stays
        QCOMPARE(w->Table().Position(), std::size_t{0});
        QCOMPARE(w->Table().Fiches()[0], std::string("Banque\tLoyer\t15/01/1998\tLoyer mars\t500,00\t"));
        QVERIFY(FixtureCarte::Lignes(w.get())[0].startsWith(QStringLiteral("15/01/1998 Banque")));
        QTest::keyClick(C<QLineEdit>("libelle"), Qt::Key_PageDown);
        QCOMPARE(Libelle(), QStringLiteral("Paie"));
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        Tape("depense", "3.5");
        QTest::keyClick(C<QLineEdit>("depense"), Qt::Key_PageDown); // on the last: written back, stays
        QCOMPARE(w->Table().Position(), std::size_t{2});
        QCOMPARE(C<QLineEdit>("depense")->text(), QStringLiteral("73,5"));
        QCOMPARE(w->Table().Fiches()[2], std::string("Vieux compte\tAncien\t\tNote\t73,5\t"));
        QTest::keyClick(C<MaskEdit>("date"), Qt::Key_PageUp);
        QCOMPARE(Libelle(), QStringLiteral("Paie"));
        QVERIFY(w->Table().Modifie());
    }

    void ajouterEcritLaCarteDAbord()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        Tape("libelle", "!");
        FixtureCarte::Clique(w.get(), "boutonAjouter");
        QCOMPARE(w->Table().Fiches().size(), std::size_t{4});
        QCOMPARE(w->Table().Fiches()[0], std::string("Banque\tLoyer\t15/01/1998\tLoyer!\t500,00\t"));
        QCOMPARE(w->Table().Fiches()[3], std::string(" "));
        QCOMPARE(w->Table().Position(), std::size_t{3});
        QCOMPARE(C<QLineEdit>("recette")->text(), QStringLiteral(" "));
        QCOMPARE(C<MaskEdit>("date")->Texte(), QStringLiteral("  /  /    "));
        QCOMPARE(FixtureCarte::Lignes(w.get()).last(), QString(36, QLatin1Char(' ')));
        QVERIFY(w->Table().ASauver());
        // The record added is the list's selected line, and shows what the card holds as it is
        // typed, not the blank it was added as.
        auto* liste = C<QListWidget>("listeFiches");
        QCOMPARE(liste->currentRow(), 3);
        QTest::keyClicks(C<MaskEdit>("date"), QStringLiteral("05021998"));
        Tape("libelle", "Assurance");
        C<QLineEdit>("depense")->selectAll();
        Tape("depense", "42");
        QCOMPARE(liste->currentRow(), 3);
        QCOMPARE(liste->currentItem()->text(), QStringLiteral("05/02/1998 ") +
                                                   QString(25 + 8, QLatin1Char(' ')) +
                                                   QStringLiteral("42  Dépense  Assurance"));
        // The stored record is written back only at the next move, as always.
        QCOMPARE(w->Table().Fiches()[3], std::string(" "));
    }

    void supprimerAnnulerGardeLaCarte()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        Tape("libelle", " tape");
        f->messages.reponses = {false};
        FixtureCarte::Clique(w.get(), "boutonSupprimer");
        QCOMPARE(f->messages.Textes(), QStringList{QStringLiteral("Supprimer le virement automatique ?")});
        QCOMPARE(f->messages.recus[0].sorte, MessagesScriptes::Confirmation);
        QCOMPARE(Libelle(), QStringLiteral("Loyer tape"));
        QCOMPARE(w->Table().Fiches().size(), std::size_t{3});
        QVERIFY(w->Table().ASauver());
        // OK removes the record, typing and all, and shows the next one.
        f->messages.reponses = {true};
        FixtureCarte::Clique(w.get(), "boutonSupprimer");
        QCOMPARE(w->Table().Fiches().size(), std::size_t{2});
        QCOMPARE(Libelle(), QStringLiteral("Paie"));
        QCOMPARE(FixtureCarte::Lignes(w.get()).size(), 2);
    }

    void collerUnTabEstRefuse()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        QGuiApplication::clipboard()->setText(QStringLiteral("a\tb"));
        C<QLineEdit>("libelle")->paste();
        QCOMPARE(Libelle(), QStringLiteral("Loyer"));
        QCOMPARE(f->messages.Textes(),
                 QStringList{QStringLiteral(
                     "Les retours à la ligne et les tabulations ne peuvent pas être enregistrés")});
        w->close();
        QCOMPARE(w->Table().Fiches()[0], std::string("Banque\tLoyer\t15/01/1998\tLoyer\t500,00\t"));
    }

    // A TAB that a file holds in the last field is no typing: shown as a space, kept as stored.
    void unTabDuFichierSeMontreEtResteTelQuel()
    {
        f->Ouvre(*w, "Budget.vrt",
                 "Banque\tLoyer\t15/01/1998\tLoyer\t\t1500\r\n"
                 "Carte\tSalaire\t20/03/1998\tPaie\t\t\t200\r\n");
        QCOMPARE(C<QLineEdit>("recette")->text(), QStringLiteral("1500"));
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        QCOMPARE(w->Table().Position(), std::size_t{1});
        QCOMPARE(C<QLineEdit>("recette")->text(), QStringLiteral(" 200"));
        QCOMPARE(Libelle(), QStringLiteral("Paie"));
        QCOMPARE(
            FixtureCarte::Lignes(w.get()),
            (QStringList{QStringLiteral("15/01/1998 Banque                         1500  Recette  Loyer"),
                         QStringLiteral("20/03/1998 Carte") + QString(20 + 6, QLatin1Char(' ')) +
                             QStringLiteral(" 200  Recette  Paie")}));
        // Moving on and back, the other fields changed: the TAB stays.
        Tape("libelle", " mars");
        FixtureCarte::Clique(w.get(), "boutonPrecedent");
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        QCOMPARE(C<QLineEdit>("recette")->text(), QStringLiteral(" 200"));
        w->close();
        QVERIFY(f->messages.recus.isEmpty());
        QCOMPARE(w->Table().Fiches()[1], std::string("Carte\tSalaire\t20/03/1998\tPaie mars\t\t\t200"));
        // Once the user edits that field, the text shown is the one kept.
        w->show();
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        C<QLineEdit>("recette")->end(false);
        Tape("recette", "0");
        w->close();
        QVERIFY(f->messages.recus.isEmpty());
        QCOMPARE(w->Table().Fiches()[1], std::string("Carte\tSalaire\t20/03/1998\tPaie mars\t\t 2000"));
    }

    void selecteursChoisisDansLaListeSeulement()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        auto* compte = C<QComboBox>("compte");
        QTest::keyClicks(compte, QStringLiteral("zz"));
        QTest::keyClick(compte, Qt::Key_Backspace);
        QGuiApplication::clipboard()->setText(QStringLiteral("Pas un compte"));
        // Ctrl+V as the keyboard sends it, with its control character.
        QTest::sendKeyEvent(QTest::Click, compte->lineEdit(), Qt::Key_V, QString(QChar(0x16)),
                            Qt::ControlModifier);
        QCOMPARE(compte->currentText(), QStringLiteral("Banque"));
        QVERIFY(!w->Table().ASauver());
        QTest::keyClick(compte, Qt::Key_Down);
        QCOMPARE(compte->currentText(), QStringLiteral("Carte"));
        QVERIFY(w->Table().Modifie());
        // Letters typed choose, as the arrows do, and the list's line follows.
        QTest::qWait(1100);
        QTest::keyClicks(compte, QStringLiteral("ep"));
        QCOMPARE(compte->currentText(), QStringLiteral("Epargne"));
        QVERIFY(FixtureCarte::Lignes(w.get())[0].contains(QStringLiteral("Epargne")));
        w->close();
        QCOMPARE(w->Table().Fiches()[0], std::string("Epargne\tLoyer\t15/01/1998\tLoyer\t500,00\t"));
    }

    void carteIllisibleRefuseeEtFenetreRestee()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        FixtureCarte::TapeDate(w.get(), "date", "3102");
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        QCOMPARE(w->Table().Position(), std::size_t{0});
        QCOMPARE(w->focusWidget(), C<MaskEdit>("date"));
        QCOMPARE(f->messages.recus.size(), 1);
        QVERIFY(f->messages.Textes()[0].startsWith(QStringLiteral("Date incorrecte")));
        FixtureCarte::TapeDate(w.get(), "date", "28021998");
        Tape("recette", "x");
        QTest::mouseClick(C<QPushButton>("boutonFermer"), Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(f->messages.Textes().last(), QStringLiteral("'x' n'est pas une valeur flottante correcte"));
        QCOMPARE(w->focusWidget(), C<QLineEdit>("recette"));
        // The message quotes what was typed, the dot as it stands.
        C<QLineEdit>("recette")->clear();
        Tape("recette", "1.234,5");
        QTest::mouseClick(C<QPushButton>("boutonFermer"), Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(f->messages.Textes().last(),
                 QStringLiteral("'1.234,5' n'est pas une valeur flottante correcte"));
        C<QLineEdit>("recette")->clear();
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(w->Table().Fiches()[0], std::string("Banque\tLoyer\t28/02/1998\tLoyer\t500,00\t"));
    }

    void chaqueChangementMarque_data()
    {
        QTest::addColumn<int>("geste");
        QTest::addRow("effacer") << 0;
        QTest::addRow("coller") << 1;
        QTest::addRow("couper") << 2;
        QTest::addRow("annuler la frappe") << 3;
    }
    void chaqueChangementMarque()
    {
        QFETCH(int, geste);
        f->Ouvre(*w, "Budget.vrt", Trois);
        auto* libelle = C<QLineEdit>("libelle");
        if (geste == 3) {
            Tape("libelle", "x");
            w->Table().Sauve(f->dossier.Base());
            w->Table().Enregistre(); // the save went through: the flags are cleared
        }
        QVERIFY(!w->Table().ASauver());
        switch (geste) {
        case 0:
            QTest::keyClick(libelle, Qt::Key_Backspace);
            break;
        case 1:
            QGuiApplication::clipboard()->setText(QStringLiteral("s"));
            libelle->paste();
            break;
        case 2:
            libelle->selectAll();
            libelle->cut();
            break;
        default:
            QTest::keyClick(libelle, Qt::Key_Z, Qt::ControlModifier);
            break;
        }
        QVERIFY(w->Table().ASauver());
        QVERIFY(w->Table().Modifie());
    }

    void reouvertureMontreLaPremiere()
    {
        f->Ouvre(*w, "Budget.vrt", Trois);
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        QCOMPARE(Libelle(), QStringLiteral("Note"));
        w->close();
        w->show();
        QCOMPARE(Libelle(), QStringLiteral("Loyer"));
        QCOMPARE(w->Table().Fiches()[2], std::string("Vieux compte\tAncien\t\tNote\t7\t"));
    }

    void listeVideMontreUneFicheVide()
    {
        f->Ouvre(*w, "Budget.vrt", "");
        QCOMPARE(C<QLineEdit>("recette")->text(), QStringLiteral(" "));
        QCOMPARE(FixtureCarte::Lignes(w.get()), QStringList{QString(36, QLatin1Char(' '))});
        w->close();
        QVERIFY(w->Table().Fiches().empty());
        QVERIFY(!w->Table().ASauver());
    }
};

QTEST_MAIN(TestVirement)
#include "transfers_window_test.moc"
