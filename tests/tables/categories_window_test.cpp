#include "list_helpers.h"
#include "support/scripted.h"
#include "tables/categories.h"
#include "tables/categories_window.h"
#include "ui/combo.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

enum class Envoi { Ajouter, Envoi, Entree };

} // namespace

Q_DECLARE_METATYPE(Envoi)

class TestPostes : public QObject
{
    Q_OBJECT

    std::unique_ptr<MessagesScriptes> messages;
    std::unique_ptr<Postes> table;
    std::unique_ptr<TPostes> postes;
    std::unique_ptr<QTemporaryDir> dossier;

    template <class T> T* Controle(const char* nom)
    {
        auto* c = postes->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("%s is missing", nom);
        return c;
    }
    QListView* Liste() { return Controle<QListView>("listePostes"); }
    QLineEdit* Saisie() { return Controle<QLineEdit>("nouveauPoste"); }
    void Clique(const char* bouton) { QTest::mouseClick(Controle<QPushButton>(bouton), Qt::LeftButton); }

    // The names as a file holds them, loaded so that the table starts unchanged, then the
    // window opened.
    void Ouvre(const std::string& fichier)
    {
        const std::string base = dossier->filePath(QStringLiteral("Budget.bgt")).toStdString();
        QFile f(dossier->filePath(QStringLiteral("Budget.pst")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fichier.data(), static_cast<qint64>(fichier.size()));
        f.close();
        postes->Table().Charge(base);
        postes->show();
        QVERIFY(QTest::qWaitForWindowExposed(postes.get()));
    }

private slots:
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
        QVERIFY(!dossier->path().contains(QLatin1Char('.')));
        messages = std::make_unique<MessagesScriptes>();
        table = std::make_unique<Postes>();
        postes = std::make_unique<TPostes>(*messages, *table);
    }
    void cleanup()
    {
        postes.reset();
        table.reset();
    }

    void ajoute_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<Envoi>("envoi");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("reste");
        const QStringList avant = {QStringLiteral("Assurance"), QStringLiteral("banque"),
                                   QStringLiteral("zoo")};
        QTest::addRow("Ajouter") << QStringLiteral("  Loyer  ") << Envoi::Ajouter
                                 << QStringList{avant[0], avant[1], QStringLiteral("loyer"), avant[2]}
                                 << QString();
        QTest::addRow("Envoi") << QStringLiteral("Électricité") << Envoi::Envoi
                               << QStringList{avant[0], avant[1], QStringLiteral("Électricité"), avant[2]}
                               << QString();
        QTest::addRow("Entrée") << QStringLiteral("Assurance") << Envoi::Entree
                                << QStringList{avant[0], QStringLiteral("assurance"), avant[1], avant[2]}
                                << QString();
        QTest::addRow("espaces seuls")
            << QStringLiteral("   ") << Envoi::Ajouter << avant << QStringLiteral("   ");
    }
    void ajoute()
    {
        QFETCH(QString, saisie);
        QFETCH(Envoi, envoi);
        QFETCH(QStringList, liste);
        QFETCH(QString, reste);
        Ouvre("Assurance\r\nbanque\r\nzoo\r\n");
        QSignalSpy changements(postes.get(), &TPostes::postesModifies);
        Tape(Saisie(), saisie);
        switch (envoi) {
        case Envoi::Ajouter:
            Clique("boutonAjouter");
            break;
        case Envoi::Envoi:
            Clique("boutonEnvoi");
            break;
        case Envoi::Entree:
            QTest::keyClick(Saisie(), Qt::Key_Return);
            break;
        }
        const bool ajoute = reste.isEmpty();
        QCOMPARE(Lignes(Liste()), liste);
        QCOMPARE(Saisie()->text(), reste);
        QCOMPARE(postes->Table().Modifie(), ajoute);
        QCOMPARE(changements.count(), ajoute ? 1 : 0);
        // Enter adds; it does not also close the window.
        QVERIFY(postes->isVisible());
        QVERIFY(messages->recus.isEmpty());
    }

    void renommeSurPlace()
    {
        Ouvre("Assurance\r\nbanque\r\nzoo\r\n");
        QSignalSpy changements(postes.get(), &TPostes::postesModifies);
        CliqueLigne(Liste(), 0);
        Tape(Saisie(), QStringLiteral(" Voyages"));
        Clique("boutonAjouter");
        QCOMPARE(Lignes(Liste()),
                 (QStringList{QStringLiteral("voyages"), QStringLiteral("banque"), QStringLiteral("zoo")}));
        QVERIFY(Liste()->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(Saisie()->text(), QString());
        QVERIFY(postes->Table().Modifie());
        QCOMPARE(changements.count(), 1);

        // With nothing chosen any more, the next name is added.
        Tape(Saisie(), QStringLiteral("cadeaux"));
        QTest::keyClick(Saisie(), Qt::Key_Enter);
        QCOMPARE(Lignes(Liste()), (QStringList{QStringLiteral("cadeaux"), QStringLiteral("voyages"),
                                               QStringLiteral("banque"), QStringLiteral("zoo")}));
    }

    void supprime_data()
    {
        QTest::addColumn<int>("choisi");
        QTest::addColumn<bool>("reponse");
        QTest::addColumn<int>("sorte");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<bool>("modifie");
        const QStringList tous = {QStringLiteral("alimentation"), QStringLiteral("Assurance"),
                                  QStringLiteral("Débit différé"), QStringLiteral("Électricité")};
        QTest::addRow("Débit différé")
            << 2 << true << int(MessagesScriptes::Information)
            << QStringLiteral("Ce poste ne peut pas être suprimé") << tous << false;
        QTest::addRow("en usage") << 1 << true << int(MessagesScriptes::Information)
                                  << QStringLiteral("Ce poste est déjà utilisé") << tous << false;
        QTest::addRow("OK") << 0 << true << int(MessagesScriptes::Confirmation)
                            << QStringLiteral("Supprimer le poste alimentation ?") << tous.mid(1) << true;
        QTest::addRow("Annuler") << 3 << false << int(MessagesScriptes::Confirmation)
                                 << QStringLiteral("Supprimer le poste Électricité ?") << tous << true;
    }
    void supprime()
    {
        QFETCH(int, choisi);
        QFETCH(bool, reponse);
        QFETCH(int, sorte);
        QFETCH(QString, message);
        QFETCH(QStringList, liste);
        QFETCH(bool, modifie);
        Ouvre("D\xE9"
              "bit diff\xE9r\xE9\r\n\xC9lectricit\xE9\r\nalimentation\r\nAssurance\r\n");
        QSignalSpy changements(postes.get(), &TPostes::postesModifies);
        Saisie()->setText(QStringLiteral("en cours"));
        CliqueLigne(Liste(), choisi);
        messages->reponses = {reponse};
        Clique("boutonSupprimer");

        QCOMPARE(messages->recus.size(), 1);
        QCOMPARE(int(messages->recus.front().sorte), sorte);
        QCOMPARE(messages->recus.front().texte, message);
        QCOMPARE(Lignes(Liste()), liste);
        QCOMPARE(postes->Table().Modifie(), modifie);
        // A refusal changes nothing else; after the question the choice and the field are cleared.
        const bool question = sorte == MessagesScriptes::Confirmation;
        QCOMPARE(Saisie()->text(), question ? QString() : QStringLiteral("en cours"));
        QCOMPARE(Liste()->selectionModel()->selectedIndexes().size(), question ? 0 : 1);
        QCOMPARE(changements.count(), question && reponse ? 1 : 0);
    }

    void rienDeChoisi()
    {
        Ouvre("alimentation\r\n");
        Clique("boutonSupprimer");
        QVERIFY(messages->recus.isEmpty());
        QCOMPARE(Lignes(Liste()), QStringList{QStringLiteral("alimentation")});
        QVERIFY(!postes->Table().Modifie());
    }

    void copieDuGrandLivre()
    {
        Ouvre("banque\r\n\xE9pargne\r\nloyer\r\n");
        QComboBox selecteur;
        selecteur.setEditable(true);
        selecteur.addItem(QStringLiteral("ancien"));
        selecteur.setEditText(QStringLiteral("saisi"));
        RemplitSelecteur(&selecteur, postes->Table().Noms());
        QStringList copie;
        for (int i = 0; i < selecteur.count(); ++i)
            copie.append(selecteur.itemText(i));
        QCOMPARE(copie,
                 (QStringList{QStringLiteral("banque"), QStringLiteral("épargne"), QStringLiteral("loyer")}));
        QCOMPARE(selecteur.currentText(), QString());

        // The ledger marks two categories as used in the table it shares with the window, which
        // shows them at its next opening.
        postes->hide();
        table->EcritPostes({"Banque", "\xE9pargne", "Loyer"});
        postes->show();
        QVERIFY(QTest::qWaitForWindowExposed(postes.get()));
        QCOMPARE(Lignes(Liste()),
                 (QStringList{QStringLiteral("Banque"), QStringLiteral("épargne"), QStringLiteral("Loyer")}));
        QVERIFY(postes->Table().Modifie());
    }
};

QTEST_MAIN(TestPostes)
#include "categories_window_test.moc"
