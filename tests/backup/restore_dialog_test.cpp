#include "backup/restore_dialog.h"

#include "support/visible_text.h"

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

namespace {

InfoSauvegarde Sauvegarde(const char* fichier, int rang, std::uint64_t taille, std::vector<std::string> noms)
{
    InfoSauvegarde s;
    s.fichier = fichier;
    s.instant = {{2026, 12, 24}, {21, 35, 12}};
    s.ecritures = 12345678;
    s.derniere = "31/12/2026";
    s.taille = taille;
    s.rang = rang;
    s.nombre = noms.size();
    s.noms = std::move(noms);
    return s;
}

const std::vector<std::string> Sept = {"Budget.cpt", "Budget.pst", "Budget.vrt", "Budget.ddf",
                                       "Budget.bgt", "Budget.prv", "Budget.bnt"};

} // namespace

class TestFenetreRestauration : public QObject
{
    Q_OBJECT
private slots:
    void deuxSauvegardesDUneSecondeSeDistinguent();
};

void TestFenetreRestauration::deuxSauvegardesDUneSecondeSeDistinguent()
{
    // A save, then the backup a restore made in the same second of a folder holding fewer files:
    // the same date and time, the same rounded size.
    TRestauration f;
    std::vector<InfoSauvegarde> liste = {
        Sauvegarde("Budget-20261224-213512-2.vbk", 2, 123456789, {"Budget.cpt", "Budget.pst", "Budget.bgt"}),
        Sauvegarde("Budget-20261224-213512.vbk", 1, 123456123, Sept),
    };
    // One of an earlier version, whose header names no files.
    liste.push_back(Sauvegarde("Budget-20261224-213511.vbk", 1, 850, {}));
    liste.back().instant.heure.secondes = 11;
    liste.back().nombre = 7;
    f.Montre(liste);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* vue = f.findChild<QTreeWidget*>(QStringLiteral("liste"));
    auto* detail = f.findChild<QLabel*>(QStringLiteral("detail"));
    QVERIFY(vue && detail);

    QCOMPARE(vue->topLevelItem(0)->text(0), QStringLiteral("24/12/2026 à 21:35:12 (2e)"));
    QCOMPARE(vue->topLevelItem(1)->text(0), QStringLiteral("24/12/2026 à 21:35:12"));
    QCOMPARE(vue->topLevelItem(0)->text(3), vue->topLevelItem(1)->text(3));
    // Every cell whole on screen.
    for (int r = 0; r < vue->topLevelItemCount(); ++r)
        for (int c = 0; c < vue->columnCount(); ++c)
            QCOMPARE(TexteVisible(vue, r, c), vue->topLevelItem(r)->text(c));

    const QString nbsp(QChar(0xA0));
    const QStringList attendus = {
        QStringLiteral(
            "2e sauvegarde de cette seconde. 3 fichiers : Budget.cpt, Budget.pst, Budget.bgt ; 123") +
            nbsp + QStringLiteral("456") + nbsp + QStringLiteral("789 octets."),
        QStringLiteral("7 fichiers : Budget.cpt, Budget.pst, Budget.vrt, Budget.ddf, Budget.bgt, Budget.prv, "
                       "Budget.bnt ; 123") +
            nbsp + QStringLiteral("456") + nbsp + QStringLiteral("123 octets."),
        QStringLiteral("7 fichiers ; 850 octets."),
    };
    for (int r = 0; r < vue->topLevelItemCount(); ++r) {
        vue->setCurrentItem(vue->topLevelItem(r));
        QCOMPARE(detail->text(), attendus[r]);
        QCOMPARE(vue->topLevelItem(r)->toolTip(0), attendus[r]);
        // The line under the list shows whole: as tall as its wrapped text needs, inside the window.
        QTRY_VERIFY(detail->height() >= detail->heightForWidth(detail->width()));
        QVERIFY(detail->geometry().bottom() < f.height());
        // To look at it: VARNEL_CAPTURE=/tmp/restauration, one picture per row.
        if (!qEnvironmentVariableIsEmpty("VARNEL_CAPTURE"))
            f.grab().save(qEnvironmentVariable("VARNEL_CAPTURE") + QString::number(r) +
                          QStringLiteral(".png"));
    }
}

QTEST_MAIN(TestFenetreRestauration)
#include "restore_dialog_test.moc"
