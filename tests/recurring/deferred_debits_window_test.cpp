#include "card_fixture.h"
#include "recurring/deferred_debits_window.h"

namespace {
const std::string Deux = "Carte\tBanque\t25/02/1998\t05/03/1998\r\n"
                         "Visa\tEpargne\t10/03/1998\t20/03/1998\r\n";
}

class TestDebitDiffere : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureCarte> f;
    std::unique_ptr<TDebitDiffere> w;

    template <class T> T* C(const char* nom) { return FixtureCarte::Controle<T>(w.get(), nom); }

private slots:
    void init()
    {
        f = std::make_unique<FixtureCarte>();
        w = std::make_unique<TDebitDiffere>(f->messages, f->debits, f->comptes);
    }
    void cleanup()
    {
        w.reset();
        f.reset();
    }

    void disposeeEtLisibleEnSombre()
    {
        f->Ouvre(*w, "Budget.ddf", Deux);
        FixtureCarte::VerifieListeSombre(*w);
        FixtureCarte::VerifieDisposition(*w, QSize(502, 320), "compteDiffere");
    }

    void entreeDansDateDebitRafraichitLaLigne()
    {
        f->Ouvre(*w, "Budget.ddf", Deux);
        QCOMPARE(w->windowTitle(), QStringLiteral("Comptes à débit différé"));
        QCOMPARE(FixtureCarte::Lignes(w.get()), (QStringList{QStringLiteral("25/02/1998 Carte <-- Banque"),
                                                             QStringLiteral("10/03/1998 Visa <-- Epargne")}));
        // The current line follows the card as it is typed; the record is written back by Enter
        // in the debit date only.
        FixtureCarte::TapeDate(w.get(), "dateCloture", "28021998");
        QTest::keyClick(C<MaskEdit>("dateCloture"), Qt::Key_Return); // nothing of the kind here
        QCOMPARE(FixtureCarte::Lignes(w.get())[0], QStringLiteral("28/02/1998 Carte <-- Banque"));
        QCOMPARE(w->Table().Fiches()[0], std::string("Carte\tBanque\t25/02/1998\t05/03/1998"));
        QTest::keyClick(C<MaskEdit>("dateDebit"), Qt::Key_Return);
        QCOMPARE(FixtureCarte::Lignes(w.get())[0], QStringLiteral("28/02/1998 Carte <-- Banque"));
        QCOMPARE(w->Table().Fiches()[0], std::string("Carte\tBanque\t28/02/1998\t05/03/1998"));
        QCOMPARE(w->focusWidget(), C<MaskEdit>("dateCloture"));
        QVERIFY(w->Table().Modifie());
    }

    void compteTapeGardeTelQuel()
    {
        f->Ouvre(*w, "Budget.ddf", Deux);
        auto* a = C<QComboBox>("compteDiffere");
        a->lineEdit()->selectAll();
        QTest::keyClicks(a, QStringLiteral("Pas un compte"));
        QVERIFY(w->Table().ASauver());
        QTest::keyClick(a, Qt::Key_PageDown);
        QCOMPARE(w->Table().Position(), std::size_t{1});
        // Consumed: the selector does not go on to pick a listed account.
        QCOMPARE(a->currentText(), QStringLiteral("Visa"));
        QCOMPARE(w->Table().Fiches()[0], std::string("Pas un compte\tBanque\t25/02/1998\t05/03/1998"));
        QCOMPARE(a->count(), 3); // typing adds nothing to the accounts
    }

    void memeQuestionEtAnnulerGardeLaCarte()
    {
        f->Ouvre(*w, "Budget.ddf", Deux);
        FixtureCarte::TapeDate(w.get(), "dateDebit", "06031998");
        f->messages.reponses = {false};
        FixtureCarte::Clique(w.get(), "boutonSupprimer");
        QCOMPARE(f->messages.Textes(), QStringList{QStringLiteral("Supprimer le virement automatique ?")});
        QCOMPARE(C<MaskEdit>("dateDebit")->Texte(), QStringLiteral("06/03/1998"));
        w->close();
        QCOMPARE(w->Table().Fiches(), (std::vector<std::string>{"Carte\tBanque\t25/02/1998\t06/03/1998",
                                                                "Visa\tEpargne\t10/03/1998\t20/03/1998"}));
    }

    void dateIncompleteRefuseeALaFermeture()
    {
        f->Ouvre(*w, "Budget.ddf", Deux);
        FixtureCarte::TapeDate(w.get(), "dateDebit", "05");
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(w->focusWidget(), C<MaskEdit>("dateDebit"));
        QCOMPARE(w->Table().Fiches()[0], std::string("Carte\tBanque\t25/02/1998\t05/03/1998"));
        C<MaskEdit>("dateDebit")->SetTexte(QString());
        QVERIFY(w->close());
        // The empty form is kept as the date field gives it.
        QCOMPARE(w->Table().Fiches()[0], std::string("Carte\tBanque\t25/02/1998\t  /  /    "));
    }

    // Picked or typed, the account that pays cannot be the card's own account.
    void memeCompteDesDeuxCotesRefuse_data()
    {
        QTest::addColumn<bool>("choisi");
        QTest::addRow("choisi dans la liste") << true;
        QTest::addRow("tapé") << false;
    }
    void memeCompteDesDeuxCotesRefuse()
    {
        QFETCH(bool, choisi);
        f->Ouvre(*w, "Budget.ddf", Deux);
        auto* b = C<QComboBox>("compteADebiter");
        if (choisi) {
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Down); // Banque, then Carte
            QCOMPARE(b->currentText(), QStringLiteral("Carte"));
        } else {
            b->lineEdit()->selectAll();
            QTest::keyClicks(b, QStringLiteral("Carte"));
        }
        const QString message =
            QStringLiteral("Le compte à débiter doit être un autre compte que le compte à débit différé.");
        FixtureCarte::Clique(w.get(), "boutonSuivant");
        QCOMPARE(w->Table().Position(), std::size_t{0});
        QCOMPARE(f->messages.Textes(), QStringList{message});
        QCOMPARE(w->focusWidget(), b);
        QVERIFY(!w->close());
        QCOMPARE(f->messages.Textes(), (QStringList{message, message}));
        QCOMPARE(w->Table().Fiches()[0], std::string("Carte\tBanque\t25/02/1998\t05/03/1998"));
        b->lineEdit()->selectAll();
        QTest::keyClicks(b, QStringLiteral("Epargne"));
        QVERIFY(w->close());
        QCOMPARE(w->Table().Fiches()[0], std::string("Carte\tEpargne\t25/02/1998\t05/03/1998"));
    }

    void listeVideApresLaVerification()
    {
        f->Ouvre(*w, "Budget.ddf", " \r\n");
        QVERIFY(w->Table().ASauver());
        QCOMPARE(FixtureCarte::Lignes(w.get()), QStringList{QStringLiteral("  <-- ")});
        QCOMPARE(C<MaskEdit>("dateDebit")->Texte(), QStringLiteral("  /  /    "));
        w->close();
        QVERIFY(w->Table().Fiches().empty());
        QVERIFY(!w->Table().Modifie());
    }
};

QTEST_MAIN(TestDebitDiffere)
#include "deferred_debits_window_test.moc"
