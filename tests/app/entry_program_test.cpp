#include "program.h"

#include "ledger/budget_window.h"
#include "ui/mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace {

template <class W> W* Enfant(QWidget& parent, const char* nom)
{
    return parent.findChild<W*>(QString::fromLatin1(nom));
}

const char* const Avril = "0001998040000"
                          "02/04/1998";

// The ledger file after one entry of March, filed under `poste`.
QByteArray Fichier(const char* poste, const char* description, const char* montant)
{
    return Lignes({Avril}) + "0001998030000" + "05/03/1998\r\n" + "0001998030001" + poste + "\r\n" +
           "0001998030002" + description + "\r\n" + "0001998030003" + montant + "\r\n" + "0001998030004\r\n" +
           "0001998030005\r\n";
}

struct Route
{
    const char* nom;
    // Acts in the ledger window, whose file holds `depart`.
    std::function<void(Programme&, TBudget&)> faire;
    QByteArray depart, budget, postes;
    QStringList messages;
};

void Colle(QWidget* champ, const QString& texte)
{
    QApplication::clipboard()->setText(texte);
    champ->setFocus();
    QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
}

const QString RetourALaLigne =
    QStringLiteral("Les retours à la ligne et les tabulations ne peuvent pas être enregistrés");

} // namespace

class TestProgrammeSaisie : public QObject
{
    Q_OBJECT
private slots:
    void chaqueRouteJusquAuxFichiers();
};

void TestProgrammeSaisie::chaqueRouteJusquAuxFichiers()
{
    const Route routes[] = {
        {"Entrée dans le sélecteur après un retour en arrière",
         [](Programme&, TBudget& b) {
             auto* date = Enfant<MaskEdit>(b, "MaskEdit1");
             auto* poste = Enfant<QComboBox>(b, "ComboBox1");
             date->setFocus();
             QTest::keyClicks(date, QStringLiteral("05031998"));
             QTest::keyClick(date, Qt::Key_Tab);
             QTest::keyClick(poste, Qt::Key_Down);
             QTest::keyClick(poste, Qt::Key_Tab);
             QTest::keyClicks(Enfant<QLineEdit>(b, "Edit2"), QStringLiteral("courses"));
             QTest::keyClick(Enfant<QLineEdit>(b, "Edit2"), Qt::Key_Tab);
             QTest::keyClicks(Enfant<QLineEdit>(b, "Edit3"), QStringLiteral("12"));
             QTest::keyClick(Enfant<QLineEdit>(b, "Edit3"), Qt::Key_Tab, Qt::ShiftModifier);
             QTest::keyClick(Enfant<QLineEdit>(b, "Edit2"), Qt::Key_Tab, Qt::ShiftModifier);
             QVERIFY(poste->hasFocus());
             QTest::keyClick(poste, Qt::Key_Down);
             QTest::keyClick(poste->lineEdit(), Qt::Key_Return);
             QTest::qWait(50);
             QVERIFY(date->hasFocus());
             QVERIFY(date->EstVide());
         },
         Lignes({Avril}),
         Fichier("Loyer", "courses", "          12,00"),
         Lignes({"Alimentation", "Loyer"}),
         {}},
        {"Valider, le focus dans le sélecteur",
         [](Programme&, TBudget& b) {
             Enfant<MaskEdit>(b, "MaskEdit1")->SetTexte(QStringLiteral("05/03/1998"));
             Enfant<QLineEdit>(b, "Edit2")->setText(QStringLiteral("loyer"));
             Enfant<QLineEdit>(b, "Edit3")->setText(QStringLiteral("500"));
             auto* poste = Enfant<QComboBox>(b, "ComboBox1");
             poste->setFocus();
             QTest::keyClick(poste, Qt::Key_Down);
             QTest::keyClick(poste, Qt::Key_Down);
             Enfant<QPushButton>(b, "Button13")->click();
         },
         Lignes({Avril}),
         Fichier("Loyer", "loyer", "         500,00"),
         Lignes({"alimentation", "Loyer"}),
         {}},
        {"Coller puis Entrée",
         [](Programme& p, TBudget& b) {
             Enfant<MaskEdit>(b, "MaskEdit1")->SetTexte(QStringLiteral("05/03/1998"));
             Enfant<QComboBox>(b, "ComboBox1")->setEditText(QStringLiteral("loyer"));
             Enfant<QLineEdit>(b, "Edit2")->setText(QStringLiteral("mars"));
             Enfant<QLineEdit>(b, "Edit3")->setText(QStringLiteral("1.5"));
             p.Action("Copier1")->trigger();
             Enfant<QComboBox>(b, "ComboBox1")->setEditText(QString());
             for (const char* nom : {"Edit2", "Edit3"})
                 Enfant<QLineEdit>(b, nom)->clear();
             p.Action("Coller1")->trigger();
             QTest::keyClick(Enfant<QLineEdit>(b, "Edit2"), Qt::Key_Return);
         },
         Lignes({Avril}),
         Fichier("Loyer", "mars", "           1,50"),
         Lignes({"alimentation", "Loyer"}),
         {}},
        {"Correction d'une ligne",
         [](Programme&, TBudget& b) {
             auto* grille = Enfant<QTableView>(b, "StringGrid1");
             const QPoint centre = grille->visualRect(grille->model()->index(0, 2)).center();
             QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre);
             QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, centre);
             auto* montant = Enfant<QLineEdit>(b, "Edit3");
             montant->setText(QStringLiteral("20"));
             QTest::keyClick(montant, Qt::Key_Return);
         },
         Fichier("alimentation", "courses", "          12,00"),
         Fichier("Alimentation", "courses", "          20,00"),
         Lignes({"Alimentation", "loyer"}),
         {}},
        {"Retour à la ligne collé dans chaque champ",
         [](Programme&, TBudget& b) {
             const QString texte = QStringLiteral("loyer\nappartement rue des Lilas");
             Enfant<MaskEdit>(b, "MaskEdit1")->SetTexte(QStringLiteral("05/03/1998"));
             Colle(Enfant<QLineEdit>(b, "Edit2"), texte);
             Colle(Enfant<QLineEdit>(b, "Edit3"), QStringLiteral("1\r\n2"));
             Colle(Enfant<QLineEdit>(b, "Edit6"), QStringLiteral("3\t4"));
             Colle(Enfant<QComboBox>(b, "ComboBox1")->lineEdit(), texte);
             QVERIFY(Enfant<QComboBox>(b, "ComboBox1")->currentText().isEmpty());
             QTest::keyClicks(Enfant<QLineEdit>(b, "Edit2"), QStringLiteral("appartement"));
             Enfant<QLineEdit>(b, "Edit3")->setText(QStringLiteral("7"));
             QTest::keyClick(Enfant<QLineEdit>(b, "Edit3"), Qt::Key_Return);
         },
         Lignes({Avril}), Fichier("", "appartement", "           7,00"), Lignes({"alimentation", "loyer"}),
         QStringList(3, RetourALaLigne)},
    };
    for (const auto& r : routes) {
        qInfo() << r.nom;
        Programme p;
        p.Ecrit(QStringLiteral("Budget.pst"), Lignes({"alimentation", "loyer"}));
        p.Ecrit(QStringLiteral("Budget.bgt"), r.depart);
        p.Demarre();
        QVERIFY(QTest::qWaitForWindowActive(&p.appli->Principale()));
        r.faire(p, p.appli->Budget());
        if (QTest::currentTestFailed())
            return;
        p.Quitte();
        QVERIFY(!p.appli->Principale().isVisible());
        QCOMPARE(p.messages.Textes(), r.messages);
        QCOMPARE(p.Lit(QStringLiteral("Budget.bgt")), r.budget);
        QCOMPARE(p.Lit(QStringLiteral("Budget.pst")), r.postes);
    }
}

QTEST_MAIN(TestProgrammeSaisie)
#include "entry_program_test.moc"
