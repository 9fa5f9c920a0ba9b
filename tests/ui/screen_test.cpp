#include "app/program.h"
#include "desk/euro_window.h"
#include "support/message_box.h"
#include "support/visible_text.h"
#include "ui/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// What the user sees, at the scale the test is run at (1, and 2 through QT_SCALE_FACTOR):
// whole message texts, user data never read as markup, whole figures in every grid.
class TestEcran : public QObject
{
    Q_OBJECT
private slots:
    void boiteMontreToutSonTexte_data();
    void boiteMontreToutSonTexte();
    void donneesEnTexteSimpleEtChiffresEntiers();
    void afficheurEntier();
    void fenetreRouverteOuElleEtait();
};

namespace {

enum Sorte { Info, Question, Prudente, Erreur, Choix, Fermeture };

// The buttons of the questions that offer a read-only run.
const QStringList BoutonsLectureSeule = {QStringLiteral("Ouvrir en lecture seule"),
                                         QStringLiteral("Quitter")};
// The buttons of the question asked when the frame closes with changes.
const QStringList BoutonsFermeture = {QStringLiteral("Enregistrer"),
                                      QStringLiteral("Quitter sans enregistrer"), QStringLiteral("Annuler")};

QString Texte(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::unique_ptr<QMessageBox> Boite(Sorte sorte, const QString& texte)
{
    switch (sorte) {
    case Info:
        return BoiteMessage(QMessageBox::NoIcon, texte, QMessageBox::Ok, QMessageBox::Ok, nullptr);
    case Question:
        return BoiteMessage(QMessageBox::Question, texte, QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Ok, nullptr);
    case Prudente:
        return BoiteMessage(QMessageBox::Question, texte, QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Cancel, nullptr);
    case Choix:
        return BoiteChoix(texte, BoutonsLectureSeule, nullptr);
    case Fermeture:
        return BoiteChoix(texte, BoutonsFermeture, nullptr);
    case Erreur:
        break;
    }
    return BoiteMessage(QMessageBox::Critical, texte, QMessageBox::Ok, QMessageBox::Ok, nullptr);
}

// Shows the text in the box the program would use and says what is wrong with it.
QString Defaut(Sorte sorte, const QString& texte)
{
    auto boite = Boite(sorte, texte);
    boite->show();
    if (!QTest::qWaitForWindowExposed(boite.get()))
        return QStringLiteral("la boîte ne s'affiche pas");
    QString defaut = BoiteFautive(*boite, texte);
    // A long list that runs off the screen hides its end and the OK button.
    if (defaut.isEmpty() && !boite->screen()->availableGeometry().contains(boite->frameGeometry()))
        defaut = QStringLiteral("la boîte (%1x%2) dépasse de l'écran (%3x%4)")
                     .arg(boite->frameGeometry().width())
                     .arg(boite->frameGeometry().height())
                     .arg(boite->screen()->availableGeometry().width())
                     .arg(boite->screen()->availableGeometry().height());
    const QAbstractButton* parDefaut = boite->defaultButton();
    const auto attendu = sorte == Prudente ? QMessageBox::Cancel : QMessageBox::Ok;
    const QStringList* choix = sorte == Choix       ? &BoutonsLectureSeule
                               : sorte == Fermeture ? &BoutonsFermeture
                                                    : nullptr;
    if (defaut.isEmpty() && choix && (!parDefaut || parDefaut->text() != choix->first()))
        defaut = QStringLiteral("Entrée ne donne pas la réponse attendue");
    else if (defaut.isEmpty() && choix &&
             (!boite->escapeButton() || boite->escapeButton()->text() != choix->last()))
        defaut = QStringLiteral("Echap ne donne pas la réponse attendue");
    else if (defaut.isEmpty() && !choix && parDefaut != boite->button(attendu))
        defaut = QStringLiteral("Entrée ne donne pas la réponse attendue");
    return defaut;
}

// "<img src=r.png><b>Gras</b>" as an account, a category and a description: markup the data
// folder holds, which no label may interpret.
const char NomBalise[] = "<img src=r.png><b>Gras</b>";

} // namespace

void TestEcran::boiteMontreToutSonTexte_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<QString>("texte");
    const struct
    {
        Sorte sorte;
        const char* texte;
    } messages[] = {
        {Info,
         "Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, ou laissez le champ vide "
         "pour la date du jour."},
        {Info, "Date incorrecte : tapez une date du calendrier sous la forme jj/mm/aaaa, ou laissez le champ "
               "vide."},
        {Prudente, "Quitter sans enregistrer les modifications ?"},
        {Fermeture, "Enregistrer les modifications avant de quitter ?"},
        {Info, "La fiche ne tient pas sur 255 caractères"},
        {Info, "Un enregistrement interrompu a été terminé : les fichiers de données sont ceux du dernier "
               "« Quitter »."},
        {Info,
         "Un enregistrement interrompu a été annulé : les fichiers de données sont restés comme avant lui."},
        {Info, "Un enregistrement interrompu n'a pas pu être terminé : certains fichiers de données sont "
               "peut-être anciens. Il sera repris au prochain démarrage."},
        {Choix, "Les données de ce dossier sont déjà ouvertes par un autre exemplaire du programme. Ouvrir "
                "les données en lecture seule, sans rien pouvoir y enregistrer ?"},
        {Question,
         "Le fichier Budget.bgt n'a pas pu être lu au démarrage : il ne sera pas enregistré. Quitter "
         "quand même ?"},
        {Question,
         "Les fichiers Budget.cpt, Budget.pst, Budget.vrt, Budget.ddf, Budget.bgt, Budget.prv n'ont pas "
         "pu être lus au démarrage : ils ne seront pas enregistrés. Quitter quand même ?"},
        {Info, "Virement automatique effectué"},
        {Info, "Débit différé effectué"},
        {Info, "Ce compte est déjà utilisé"},
        {Info, "Ce poste est déjà utilisé"},
        {Info, "Ce poste ne peut pas être suprimé"},
        {Question,
         "Supprimer le compte Banque\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0"
         "\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0-1234567900,00 ?"},
        {Question, "Supprimer le poste Alimentation ?"},
        {Question, "Supprimer le virement automatique ?"},
        {Info, "L'intitulé ne peut pas contenir d'espace insécable"},
        {Info, "L'intitulé est trop long : son code de compte (1A2B) ne tient pas sur trois chiffres"},
        {Info, "Cet intitulé a le même code de compte (25C) que le compte Banque : leurs écritures seraient "
               "confondues"},
        {Info, "L'intitulé et le solde ne tiennent pas sur 255 caractères"},
        {Info, "Le compte Banque existe déjà"},
        {Info, "La mensualité doit être > 123456789,12"},
        {Info, "La durée ne peut dépasser 1200 mois"},
        {Info, "Les retours à la ligne et les tabulations ne peuvent pas être enregistrés"},
        {Info, "Ce caractère ne peut pas être enregistré : 中"},
        {Erreur, "Le mois est complet : il ne peut pas recevoir plus de 200 écritures."},
        {Erreur, "Ne peut ouvrir le fichier /home/utilisatrice/Documents/Comptes du ménage/Budget.bgt"},
        {Erreur,
         "Ne peut créer le fichier /home/utilisatrice/Documents/Comptes_du_menage_depuis_1998/Budget.bgt"},
        {Choix, "Le disque du dossier /home/utilisatrice/Documents/Comptes_du_menage_depuis_1998 est plein : "
                "le programme ne peut ni y poser son verrou Budget.lck ni y enregistrer les données. Libérez "
                "de la place puis relancez-le. Ouvrir les données en lecture seule, sans rien pouvoir y "
                "enregistrer ?"},
        {Choix, "Les données du dossier /home/utilisatrice/Documents/Comptes_du_menage_depuis_1998 sont "
                "ouvertes par un autre utilisateur ou sur un autre ordinateur (verrou Budget.lck). Ouvrir "
                "les données en lecture seule, sans rien pouvoir y enregistrer ?"},
        {Info, "Le dossier des données est en lecture seule : rien ne peut y être enregistré."},
        {Info, "Ces données sont ouvertes par un autre exemplaire du programme : elles sont ici en lecture "
               "seule, rien ne peut être enregistré."},
        {Info, "Des virements automatiques ou débits différés sont échus : ils ne sont pas passés, les "
               "données étant en lecture seule."},
        {Info,
         "Des modifications non enregistrées ont été retrouvées : elles ne peuvent pas être reprises en "
         "lecture seule et restent gardées dans le fichier Budget.rec pour un démarrage qui pourra "
         "enregistrer."},
        {Erreur,
         "Un enregistrement a été interrompu et ne peut pas être achevé en lecture seule : les données "
         "montrées peuvent mêler l'ancien et le nouvel état des fichiers."},
        {Erreur, "'12,3,4' n'est pas une valeur flottante correcte"},
        {Erreur, "'1234567890123456789012345678901234567890' n'est pas une valeur entière correcte"},
        {Erreur, "Ok"},
    };
    for (const auto& m : messages)
        QTest::addRow("%s", m.texte) << int(m.sorte) << Texte(m.texte);
    QTest::addRow("balises") << int(Info) << QStringLiteral("Le compte %1 existe déjà").arg(Texte(NomBalise));
    // A start after months away: every posting on its line, then the records left out.
    for (const int n : {12, 60}) {
        QString postes = QStringLiteral("Virement automatique effectué");
        for (int i = 0; i < n; ++i)
            postes += QStringLiteral("\n%1/%2/2026 Abonnement du club de sport de la commune : 1234567,89 de "
                                     "Compte joint du ménage")
                          .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                          .arg(i / 28 + 1, 2, 10, QLatin1Char('0'));
        postes += QStringLiteral("\nNon effectué : virement « Faux » du 31/02/2026, cette date n'existe pas."
                                 "\nCorrigez sa fiche : Fichier > Virements automatiques.");
        QTest::addRow("%d virements effectués", n) << int(Info) << postes;
    }
    QString debits = QStringLiteral("Débit différé effectué");
    for (int i = 0; i < 24; ++i)
        debits += QStringLiteral("\n05/%1/2026 Carte bleue de Camille <-- Compte joint du ménage : 1234,56")
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
    QTest::addRow("débits différés effectués") << int(Info) << debits;
}

void TestEcran::boiteMontreToutSonTexte()
{
    QFETCH(int, sorte);
    QFETCH(QString, texte);
    const QString defaut = Defaut(Sorte(sorte), texte);
    QVERIFY2(defaut.isEmpty(), qPrintable(defaut));
}

void TestEcran::donneesEnTexteSimpleEtChiffresEntiers()
{
    Programme p;
    // 8B5 is the code of the marked-up name.
    p.Ecrit(QStringLiteral("Budget.cpt"),
            Lignes({"<img src=r.png><b>Gras</b>\xA0-1234567900,00", "Banque\xA0"
                                                                    "-123456789,00"}));
    p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"<img src=r.png><b>Gras</b>", "Alimentation"}));
    p.Ecrit(QStringLiteral("Budget.bgt"), Lignes({
                                              "8B5199803000002/03/1998",
                                              "8B51998030001<img src=r.png><b>Gras</b>",
                                              "8B51998030002<img src=r.png><b>Gras</b>",
                                              "8B51998030003  123456789,50",
                                              "8B51998030004",
                                              "8B51998030005",
                                              "8B5199803001003/03/1998",
                                              "8B51998030011Alimentation",
                                              "8B51998030012",
                                              "8B51998030013",
                                              "8B51998030014 9876543210,25",
                                              "8B51998030015",
                                          }));
    p.Demarre();
    QVERIFY(QTest::qWaitForWindowActive(&p.appli->Cadre()));

    QStringList fautes;
    int vues = 0;
    const auto examine = [&](QWidget* fenetre) {
        for (auto* etiquette : fenetre->findChildren<QLabel*>()) {
            if (etiquette->text().contains(QStringLiteral("<b>")) && etiquette->textFormat() != Qt::PlainText)
                fautes << fenetre->objectName() + QLatin1Char('.') + etiquette->objectName() +
                              QStringLiteral(" lit le nom comme du HTML");
        }
        for (auto* vue : fenetre->findChildren<QAbstractItemView*>()) {
            if (!vue->isVisible() || !vue->model())
                continue;
            ++vues;
            for (int r = 0; r < vue->model()->rowCount(); ++r)
                for (int c = 0; c < vue->model()->columnCount(); ++c)
                    if (const QString coupe = FigureCoupee(vue, r, c); !coupe.isEmpty())
                        fautes << fenetre->objectName() + QLatin1Char('.') + coupe;
        }
    };
    examine(&p.appli->Cadre());

    for (const char* commande :
         {"Comptes1", "Postes1", "Soldes1", "Repartition1", "Bilan1", "Rechercher1", "Virements1", "Debits1",
          "Tableau1", "Etat1", "Emprunts1", "Placements1", "BlocNotes1", "Calendrier1", "Calculatrice1",
          "Horloge1", "Euro1", "APropos1"}) {
        bool vu = false;
        QTimer::singleShot(0, qApp, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* fenetre = QApplication::activeModalWidget();
            QTest::qWait(50);
            examine(fenetre);
            vu = true;
            if (auto* dialogue = qobject_cast<QDialog*>(fenetre))
                dialogue->reject();
            else
                fenetre->close();
        });
        p.Action(commande)->trigger();
        QVERIFY2(vu, commande);
    }
    // The report grids did hold the figures that could be cut.
    QVERIFY(vues >= 5);

    // Every box the run asked for, drawn as the program draws it.
    for (const auto& m : p.messages.recus) {
        const QString defaut = Defaut(m.sorte == MessagesScriptes::Confirmation ? Question
                                      : m.sorte == MessagesScriptes::Choix      ? Choix
                                      : m.sorte == MessagesScriptes::Erreur_    ? Erreur
                                                                                : Info,
                                      m.texte);
        if (!defaut.isEmpty())
            fautes << m.texte + QStringLiteral(" : ") + defaut;
    }
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
    p.Quitte();
}

void TestEcran::afficheurEntier()
{
    MessagesScriptes messages;
    TEurof eurof(messages);
    eurof.FormActivate();
    eurof.show();
    QVERIFY(QTest::qWaitForWindowExposed(&eurof));
    auto* montant = eurof.findChild<QLabel*>(QStringLiteral("montant"));
    auto* resultat = eurof.findChild<QLabel*>(QStringLiteral("resultat"));
    const auto entier = [](QLabel* l) {
        return QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width();
    };
    // An amount keyed in has no length limit: its first digits stay on screen.
    const QString cle = QStringLiteral("123456789012345678901234567890");
    for (QChar c : cle)
        eurof.findChild<QPushButton*>(QStringLiteral("chiffre%1").arg(c))->click();
    QCOMPARE(montant->text(), cle);
    QVERIFY(entier(montant));
    // A short one afterwards is drawn at the display's own size again.
    eurof.findChild<QPushButton*>(QStringLiteral("boutonConvertir"))->click();
    eurof.findChild<QPushButton*>(QStringLiteral("chiffre5"))->click();
    QCOMPARE(montant->text(), QStringLiteral("5"));
    QCOMPARE(montant->font(), resultat->font());
    QVERIFY(entier(montant));
}

void TestEcran::fenetreRouverteOuElleEtait()
{
    MessagesScriptes messages;
    TEurof eurof(messages);
    eurof.show();
    QVERIFY(QTest::qWaitForWindowExposed(&eurof));
    eurof.move(321, 234);
    QTRY_COMPARE(eurof.pos(), QPoint(321, 234));
    eurof.hide();
    // What a window manager does when it maps the window again from its inner geometry.
    eurof.move(eurof.pos() + QPoint(10, 40));
    eurof.show();
    QVERIFY(QTest::qWaitForWindowExposed(&eurof));
    QCOMPARE(eurof.pos(), QPoint(321, 234));
}

QTEST_MAIN(TestEcran)
#include "screen_test.moc"
