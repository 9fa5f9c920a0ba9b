#include "list_helpers.h"
#include "support/scripted.h"
#include "tables/account_dialog.h"
#include "tables/accounts.h"
#include "tables/accounts_window.h"
#include "ui/combo.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

enum class Fin { Ok, Entree, Annuler, Echap, Fermeture };

QString Ligne(const QString& nom, int espaces, const QString& solde)
{
    return nom + QString(espaces, QChar(0xA0)) + solde;
}

} // namespace

Q_DECLARE_METATYPE(Fin)

class TestComptes : public QObject
{
    Q_OBJECT

    std::unique_ptr<MessagesScriptes> messages;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<Comptes> table;
    std::unique_ptr<TComptes> comptes;
    std::unique_ptr<QTemporaryDir> dossier;

    template <class T> T* Controle(QWidget* fenetre, const char* nom)
    {
        auto* c = fenetre->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    QListView* Liste() { return Controle<QListView>(comptes.get(), "listeComptes"); }
    QString Total() { return Controle<QLineEdit>(comptes.get(), "soldeTotal")->text(); }
    std::string Base() const { return dossier->filePath(QStringLiteral("Budget.bgt")).toStdString(); }

    // The accounts as a file holds them, loaded so that the table starts unchanged.
    void Charge(const std::vector<std::string>& lignes)
    {
        Comptes fichier;
        for (const auto& l : lignes) {
            std::string nom, solde;
            DecoupeCompte(l, nom, solde);
            fichier.Ajoute(nom, solde);
        }
        fichier.Sauve(Base());
        comptes->Table().Charge(Base());
    }

    void Montre()
    {
        comptes->show();
        QVERIFY(QTest::qWaitForWindowExposed(comptes.get()));
    }

private slots:
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
        QVERIFY(!dossier->path().contains(QLatin1Char('.')));
        messages = std::make_unique<MessagesScriptes>();
        form3 = std::make_unique<TForm3>(*messages);
        table = std::make_unique<Comptes>();
        comptes = std::make_unique<TComptes>(*messages, *table, *form3);
    }
    void cleanup()
    {
        comptes.reset();
        form3.reset();
        table.reset();
    }

    void ajoute_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("solde");
        QTest::addColumn<Fin>("fin");
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("total");
        const QString aucune;
        QTest::addRow("OK") << QStringLiteral("Banque") << QStringLiteral("12,5") << Fin::Ok
                            << Ligne(QStringLiteral("Banque"), 16, QStringLiteral("12,50"))
                            << QStringLiteral("          12,50");
        QTest::addRow("Entrée dans le solde")
            << QStringLiteral("Livret A") << QStringLiteral("100") << Fin::Entree
            << Ligne(QStringLiteral("Livret A"), 13, QStringLiteral("100,00"))
            << QStringLiteral("         100,00");
        QTest::addRow("solde vide") << QStringLiteral("épargne") << QString() << Fin::Ok
                                    << Ligne(QStringLiteral("épargne"), 17, QStringLiteral(",00"))
                                    << QStringLiteral("           0,00");
        QTest::addRow("intitulé vide")
            << QString() << QStringLiteral("50") << Fin::Ok << aucune << QStringLiteral("           0,00");
        QTest::addRow("Annuler") << QStringLiteral("Banque") << QStringLiteral("12") << Fin::Annuler << aucune
                                 << QStringLiteral("           0,00");
        QTest::addRow("Échap") << QStringLiteral("Banque") << QStringLiteral("12") << Fin::Echap << aucune
                               << QStringLiteral("           0,00");
        QTest::addRow("fermeture") << QStringLiteral("Banque") << QStringLiteral("12") << Fin::Fermeture
                                   << aucune << QStringLiteral("           0,00");
    }
    void ajoute()
    {
        QFETCH(QString, nom);
        QFETCH(QString, solde);
        QFETCH(Fin, fin);
        QFETCH(QString, ligne);
        QFETCH(QString, total);
        Montre();
        // A first use validated with an empty name, which adds nothing: the outcome it leaves
        // must not carry over to a cancelled use.
        QuandOuvert(*form3, [&] {
            QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonOk"), Qt::LeftButton);
        });
        QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonAjouter"), Qt::LeftButton);
        QVERIFY(form3->Issue());

        // What the previous use left in the fields is cleared at opening.
        Controle<QLineEdit>(form3.get(), "intitule")->setText(QStringLiteral("reste"));
        QString titre, champs;
        QuandOuvert(*form3, [&] {
            titre = form3->windowTitle();
            auto* champNom = Controle<QLineEdit>(form3.get(), "intitule");
            auto* champSolde = Controle<QLineEdit>(form3.get(), "soldeInitial");
            champs = champNom->text() + champSolde->text();
            Tape(champNom, nom);
            Tape(champSolde, solde);
            switch (fin) {
            case Fin::Ok:
                QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonOk"), Qt::LeftButton);
                break;
            case Fin::Entree:
                QTest::keyClick(champSolde, Qt::Key_Return);
                break;
            case Fin::Annuler:
                QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonAnnuler"), Qt::LeftButton);
                break;
            case Fin::Echap:
                QTest::keyClick(champSolde, Qt::Key_Escape);
                break;
            case Fin::Fermeture:
                form3->close();
                break;
            }
            QVERIFY(!form3->isVisible());
        });
        QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonAjouter"), Qt::LeftButton);

        QCOMPARE(titre, QStringLiteral("Ajouter compte"));
        QCOMPARE(champs, QString());
        QCOMPARE(Lignes(Liste()), ligne.isEmpty() ? QStringList() : QStringList{ligne});
        QCOMPARE(comptes->Table().Modifie(), !ligne.isEmpty());
        QCOMPARE(Total(), total);
        QVERIFY(messages->recus.isEmpty());
    }

    void nouveauxComptesALaFin()
    {
        Charge({LigneCompte("Banque", "10,00")});
        Montre();
        for (const auto& nom : {QStringLiteral("Banque"), QStringLiteral("caisse")}) {
            QuandOuvert(*form3, [&] {
                Tape(Controle<QLineEdit>(form3.get(), "intitule"), nom);
                Tape(Controle<QLineEdit>(form3.get(), "soldeInitial"), QStringLiteral("1"));
                QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonOk"), Qt::LeftButton);
            });
            QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonAjouter"), Qt::LeftButton);
        }
        // The second "Banque" is refused and the dialog cancelled by the helper.
        QCOMPARE(messages->Textes(), QStringList{QStringLiteral("Le compte Banque existe déjà")});
        QCOMPARE(Lignes(Liste()), (QStringList{Ligne(QStringLiteral("Banque"), 16, QStringLiteral("10,00")),
                                               Ligne(QStringLiteral("caisse"), 17, QStringLiteral("1,00"))}));
        QCOMPARE(Total(), QStringLiteral("          11,00"));
    }

    void filtreDuSolde_data()
    {
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("texte");
        QTest::addRow("chiffres et virgule")
            << QStringLiteral("0123456789,") << QStringLiteral("0123456789,");
        QTest::addRow("lettres") << QStringLiteral("1a2B") << QStringLiteral("12");
        QTest::addRow("moins") << QStringLiteral("-5") << QStringLiteral("5");
        // The dot is the decimal comma, as in the ledger's amount fields.
        QTest::addRow("point") << QStringLiteral("3.14") << QStringLiteral("3,14");
        QTest::addRow("espace") << QStringLiteral("1 2") << QStringLiteral("12");
    }
    void filtreDuSolde()
    {
        QFETCH(QString, frappe);
        QFETCH(QString, texte);
        form3->Init({}, {});
        form3->show();
        QVERIFY(QTest::qWaitForWindowExposed(form3.get()));
        auto* champSolde = Controle<QLineEdit>(form3.get(), "soldeInitial");
        Tape(champSolde, frappe);
        QCOMPARE(champSolde->text(), texte);
        QTest::keyClick(champSolde, Qt::Key_Backspace);
        QCOMPARE(champSolde->text(), texte);
        // Pasted text is held to the same characters.
        QApplication::clipboard()->setText(QStringLiteral("7a"));
        QTest::keyClick(champSolde, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(champSolde->text(), texte);
        QVERIFY(form3->isVisible());
        form3->reject();
    }

    void nomsRefuses_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("refus");
        QTest::addRow("espace insécable")
            << QStringLiteral("Ban\u00A0que")
            << QStringLiteral("L'intitulé ne peut pas contenir d'espace insécable");
        QTest::addRow("même nom") << QStringLiteral("Banque")
                                  << QStringLiteral("Le compte Banque existe déjà");
        QTest::addRow("même code") << QStringLiteral("ab")
                                   << QStringLiteral(
                                          "Cet intitulé a le même code de compte (0C3) que le compte "
                                          "ba : leurs écritures seraient confondues");
        QTest::addRow("code de quatre chiffres")
            << QString(34, QLatin1Char('z'))
            << QStringLiteral(
                   "L'intitulé est trop long : son code de compte (1034) ne tient pas sur trois chiffres");
    }
    void nomsRefuses()
    {
        QFETCH(QString, nom);
        QFETCH(QString, refus);
        Charge({LigneCompte("Banque", "12,00"), LigneCompte("ba", ",00")});
        Montre();
        const QStringList avant = Lignes(Liste());
        bool resteOuvert = false;
        QuandOuvert(*form3, [&] {
            Tape(Controle<QLineEdit>(form3.get(), "intitule"), nom);
            Tape(Controle<QLineEdit>(form3.get(), "soldeInitial"), QStringLiteral("5"));
            QTest::keyClick(Controle<QLineEdit>(form3.get(), "soldeInitial"), Qt::Key_Return);
            resteOuvert = form3->isVisible();
            QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonAnnuler"), Qt::LeftButton);
        });
        QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonAjouter"), Qt::LeftButton);
        QVERIFY(resteOuvert);
        QCOMPARE(messages->Textes(), QStringList{refus});
        QCOMPARE(messages->recus.front().sorte, MessagesScriptes::Information);
        QCOMPARE(Lignes(Liste()), avant);
        QVERIFY(!comptes->Table().Modifie());
    }

    void supprime_data()
    {
        QTest::addColumn<int>("choisi");
        QTest::addColumn<bool>("reponse");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("reste");
        QTest::addColumn<bool>("modifie");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("employe");
        const QString banque = Ligne(QStringLiteral("Banque"), 16, QStringLiteral("12,00"));
        const QString epargne = Ligne(QStringLiteral("épargne"), 14, QStringLiteral("100,00"));
        const QString banqueEmploye = QStringLiteral("Banque");
        QTest::addRow("en usage") << 0 << true << QStringLiteral("Ce compte est déjà utilisé")
                                  << QStringList{banque, epargne} << false
                                  << QStringLiteral("         112,00") << banqueEmploye;
        // A capital initial says nothing about use.
        QTest::addRow("majuscule sans usage")
            << 0 << true << QStringLiteral("Supprimer le compte ") + banque + QStringLiteral(" ?")
            << QStringList{epargne} << true << QStringLiteral("         100,00") << QStringLiteral("épargne");
        QTest::addRow("OK") << 1 << true
                            << QStringLiteral("Supprimer le compte ") + epargne + QStringLiteral(" ?")
                            << QStringList{banque} << true << QStringLiteral("          12,00")
                            << banqueEmploye;
        QTest::addRow("Annuler") << 1 << false
                                 << QStringLiteral("Supprimer le compte ") + epargne + QStringLiteral(" ?")
                                 << QStringList{banque, epargne} << true << QStringLiteral("         112,00")
                                 << banqueEmploye;
        QTest::addRow("rien de choisi") << -1 << true << QString() << QStringList{banque, epargne} << false
                                        << QStringLiteral("         112,00") << banqueEmploye;
    }
    void supprime()
    {
        QFETCH(int, choisi);
        QFETCH(bool, reponse);
        QFETCH(QString, message);
        QFETCH(QStringList, reste);
        QFETCH(bool, modifie);
        QFETCH(QString, total);
        QFETCH(QString, employe);
        Charge({LigneCompte("Banque", "12,00"), LigneCompte("\xE9pargne", "100,00")});
        // The fact of use is the core's to judge; the window asks it about the chosen name.
        QStringList demandes;
        comptes->SetEmploi([&](const std::string& nom) {
            demandes.append(VersQ(nom));
            return VersQ(nom) == employe;
        });
        QSignalSpy changements(comptes.get(), &TComptes::comptesModifies);
        Montre();
        if (choisi >= 0)
            CliqueLigne(Liste(), choisi);
        messages->reponses = {reponse};
        QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonSupprimer"), Qt::LeftButton);
        QCOMPARE(demandes.isEmpty(), choisi < 0);
        if (choisi >= 0)
            QCOMPARE(demandes.front(), choisi == 0 ? QStringLiteral("Banque") : QStringLiteral("épargne"));
        QCOMPARE(changements.size(), reste.size() < 2 ? 1 : 0);

        QCOMPARE(messages->Textes(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(messages->recus.front().sorte, message.startsWith(QStringLiteral("Supprimer"))
                                                        ? MessagesScriptes::Confirmation
                                                        : MessagesScriptes::Information);
        QCOMPARE(Lignes(Liste()), reste);
        QCOMPARE(comptes->Table().Modifie(), modifie);
        QCOMPARE(Total(), total);
    }

    void modifieLeSolde_data()
    {
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<Fin>("fin");
        QTest::addColumn<QString>("solde");
        QTest::addColumn<QStringList>("messages");
        QTest::addRow("point décimal")
            << QStringLiteral("12.34") << Fin::Ok << QStringLiteral("12,34") << QStringList();
        QTest::addRow("Entrée") << QStringLiteral("7") << Fin::Entree << QStringLiteral("7,00")
                                << QStringList();
        QTest::addRow("Annuler") << QStringLiteral("7") << Fin::Annuler << QStringLiteral("1000,00")
                                 << QStringList();
        QTest::addRow("illisible") << QStringLiteral("1,2,3") << Fin::Ok << QStringLiteral("1000,00")
                                   << QStringList{
                                          QStringLiteral("'1,2,3' n'est pas une valeur flottante correcte")};
    }
    void modifieLeSolde()
    {
        QFETCH(QString, frappe);
        QFETCH(Fin, fin);
        QFETCH(QString, solde);
        QFETCH(QStringList, messages);
        Charge({LigneCompte("Banque", "1000,00"), LigneCompte("caisse", "5,00")});
        QSignalSpy changements(comptes.get(), &TComptes::comptesModifies);
        Montre();
        CliqueLigne(Liste(), 0);
        bool ouvert = false;
        QuandOuvert(*form3, [&] {
            ouvert = true;
            QCOMPARE(form3->windowTitle(), QStringLiteral("Modifier compte"));
            auto* nom = Controle<QLineEdit>(form3.get(), "intitule");
            auto* champSolde = Controle<QLineEdit>(form3.get(), "soldeInitial");
            // The name shows, not to be changed: the ledger's codes derive from it.
            QCOMPARE(nom->text(), QStringLiteral("Banque"));
            QVERIFY(nom->isReadOnly());
            QCOMPARE(champSolde->text(), QStringLiteral("1000,00"));
            QCOMPARE(form3->focusWidget(), champSolde);
            champSolde->selectAll();
            Tape(champSolde, frappe);
            if (fin == Fin::Entree)
                QTest::keyClick(champSolde, Qt::Key_Return);
            else if (fin == Fin::Annuler)
                QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonAnnuler"), Qt::LeftButton);
            else
                QTest::mouseClick(Controle<QPushButton>(form3.get(), "boutonOk"), Qt::LeftButton);
            if (form3->isVisible()) { // refused: the dialog stays with the balance as typed
                QCOMPARE(champSolde->text(), frappe);
                form3->reject();
            }
        });
        QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonModifier"), Qt::LeftButton);
        QVERIFY(ouvert);
        QCOMPARE(this->messages->Textes(), messages);
        QCOMPARE(Lignes(Liste()), (QStringList{VersQ(LigneCompte("Banque", Vers1252(solde))),
                                               VersQ(LigneCompte("caisse", "5,00"))}));
        const bool change = solde != QStringLiteral("1000,00");
        QCOMPARE(comptes->Table().Modifie(), change);
        QCOMPARE(changements.size(), change ? 1 : 0);
        // A name given anew after a change of balance stays free for the next "Ajouter".
        QuandOuvert(*form3, [&] {
            QVERIFY(!Controle<QLineEdit>(form3.get(), "intitule")->isReadOnly());
            form3->reject();
        });
        QTest::mouseClick(Controle<QPushButton>(comptes.get(), "boutonAjouter"), Qt::LeftButton);
    }

    void soldeIllisible()
    {
        Charge({LigneCompte("Banque", "10,00")});
        Montre();
        const QString avant = Total();
        QCOMPARE(avant, QStringLiteral("          10,00"));
        comptes->hide();
        Charge({LigneCompte("Banque", "10,00"), LigneCompte("Livret", "1,2,3")});
        Montre();
        QCOMPARE(messages->Textes(),
                 QStringList{QStringLiteral("'1,2,3' n'est pas une valeur flottante correcte")});
        QCOMPARE(messages->recus.front().sorte, MessagesScriptes::Erreur_);
        QCOMPARE(Total(), avant);
        QCOMPARE(Lignes(Liste()).size(), 2);
    }

    void copiesPourLesAutresFenetres()
    {
        const std::vector<std::string> lignes = {
            LigneCompte("Banque", "10,00"), LigneCompte("\xE9pargne", "5,00"), LigneCompte("Banque", "1,00")};
        Charge(lignes);
        QComboBox selecteur;
        selecteur.setEditable(true);
        selecteur.addItems({QStringLiteral("ancien"), QStringLiteral("autre")});
        selecteur.setEditText(QStringLiteral("saisi"));
        RemplitSelecteur(&selecteur, comptes->Table().Noms());
        QStringList noms;
        for (int i = 0; i < selecteur.count(); ++i)
            noms.append(selecteur.itemText(i));
        QCOMPARE(noms, (QStringList{QStringLiteral("Banque"), QStringLiteral("épargne"),
                                    QStringLiteral("Banque")}));
        QCOMPARE(selecteur.currentText(), QString());
        QVERIFY(comptes->Table().Lignes() == lignes);
    }
};

QTEST_MAIN(TestComptes)
#include "accounts_window_test.moc"
