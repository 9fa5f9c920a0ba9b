#include "calc/loan_window.h"
#include "calc/savings_window.h"
#include "desk/calendar_window.h"
#include "desk/clock_window.h"
#include "desk/euro_window.h"
#include "desk/notepad_window.h"
#include "desk/pocket_window.h"
#include "support/scripted.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

// The calculators' and desk tools' forms as their layouts place them: at their design sizes
// with the usual font, every caption whole with a larger one, the keypads keeping their shape,
// the tables growing with their windows, and readable in a dark palette.
class TestFormulaires : public QObject
{
    Q_OBJECT

    MessagesScriptes messages;
    HorlogeFixe horloge;
    // The notes the notepad shows, outliving every window built here.
    BlocNotes notes;
    QFont police_;
    QPalette palette_;

    std::unique_ptr<QDialog> Cree(const QString& quoi)
    {
        std::unique_ptr<QDialog> f;
        if (quoi == QLatin1String("TEmprunt"))
            f = std::make_unique<TEmprunt>(messages, horloge);
        else if (quoi == QLatin1String("TPlacement"))
            f = std::make_unique<TPlacement>(messages, horloge);
        else if (quoi == QLatin1String("TPocket"))
            f = std::make_unique<TPocket>(messages);
        else if (quoi == QLatin1String("TEurof"))
            f = std::make_unique<TEurof>(messages);
        else if (quoi == QLatin1String("THorloge"))
            f = std::make_unique<THorloge>(horloge, messages);
        else if (quoi == QLatin1String("TCalendrier"))
            f = std::make_unique<TCalendrier>(horloge);
        else
            f = std::make_unique<TBnotes>(messages, notes);
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            qFatal("window not shown");
        return f;
    }

    // What of a caption does not fit its control, or an empty text.
    static QString Coupe(const QWidget* w)
    {
        QString texte;
        int place = 0;
        int haut = 0;
        const QFontMetrics fm(w->font());
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            texte = l->text();
            place = l->contentsRect().width();
            haut = l->contentsRect().height();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            texte = b->text();
            QStyleOptionButton option;
            option.initFrom(b);
            const bool radio = qobject_cast<const QRadioButton*>(b);
            const int marque =
                radio ? b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, b) +
                            b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, b)
                      : 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, b) / 3 +
                            (b->icon().isNull() ? 0 : b->iconSize().width());
            place = b->width() - marque;
            haut = b->height();
        }
        texte.remove(u'&');
        if (texte.isEmpty() || (fm.horizontalAdvance(texte) <= place && fm.height() <= haut))
            return {};
        return QStringLiteral("%1 « %2 » %3x%4 dans %5x%6")
            .arg(w->objectName(), texte)
            .arg(fm.horizontalAdvance(texte))
            .arg(fm.height())
            .arg(place)
            .arg(haut);
    }

private slots:
    // In every form, a label's buddy names a widget of that form (else uic drops it and no
    // screen reader names the field), a label with an access key has one, and a field that no
    // label names has a name of its own for screen readers.
    void etiquettesLieesAuxChamps()
    {
        QDirIterator it(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../src"), {QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        static const QSet<QString> Saisies = {QStringLiteral("QLineEdit"), QStringLiteral("QComboBox"),
                                              QStringLiteral("MaskEdit"), QStringLiteral("QPlainTextEdit"),
                                              QStringLiteral("QSpinBox")};
        QStringList fautes;
        int formulaires = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++formulaires;
            struct Widget
            {
                QString nom, classe, texte, copain;
                bool nomme = false;
            };
            QList<Widget> lus, pile;
            QXmlStreamReader xml(&f);
            QString propriete;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"widget") {
                    lus << pile.takeLast();
                    continue;
                }
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"widget")
                    pile << Widget{xml.attributes().value(QStringLiteral("name")).toString(),
                                   xml.attributes().value(QStringLiteral("class")).toString(),
                                   {},
                                   {},
                                   false};
                else if (xml.name() == u"property")
                    propriete = xml.attributes().value(QStringLiteral("name")).toString();
                else if (pile.isEmpty())
                    continue;
                else if (xml.name() == u"cstring" && propriete == u"buddy")
                    pile.last().copain = xml.readElementText();
                else if (xml.name() == u"string" && propriete == u"text")
                    pile.last().texte = xml.readElementText();
                else if (xml.name() == u"string" && propriete == u"accessibleName")
                    pile.last().nomme = !xml.readElementText().isEmpty();
            }
            QVERIFY2(!xml.hasError(), qPrintable(f.fileName()));
            const QString fichier = QFileInfo(f.fileName()).fileName();
            QSet<QString> noms, lies;
            for (const Widget& w : lus) {
                noms.insert(w.nom);
                lies.insert(w.copain);
            }
            for (const Widget& w : lus) {
                if (!w.copain.isEmpty() && !noms.contains(w.copain))
                    fautes << QStringLiteral("%1 : le champ %2 n'existe pas").arg(fichier, w.copain);
                if (w.classe == u"QLabel" && w.texte.contains(u'&') && w.copain.isEmpty())
                    fautes << QStringLiteral("%1 : %2 « %3 » sans champ").arg(fichier, w.nom, w.texte);
                if (Saisies.contains(w.classe) && !lies.contains(w.nom) && !w.nomme)
                    fautes << QStringLiteral("%1 : %2 sans étiquette ni nom").arg(fichier, w.nom);
            }
        }
        QVERIFY(formulaires > 20);
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(u'\n')));
    }

    void initTestCase()
    {
        police_ = QApplication::font();
        palette_ = QApplication::palette();
    }
    void cleanup()
    {
        QApplication::setFont(police_);
        QApplication::setPalette(palette_);
    }

    // Black figures on the green, whatever the palette says of text. First, before any window
    // has drawn with the light palette.
    void joursLisiblesEnPaletteSombre()
    {
        QPalette sombre;
        sombre.setColor(QPalette::Window, QColor(42, 46, 50));
        sombre.setColor(QPalette::Base, QColor(30, 32, 35));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            sombre.setColor(role, QColor(235, 235, 235));
        sombre.setColor(QPalette::Button, QColor(55, 60, 65));
        QApplication::setPalette(sombre);
        auto f = Cree(QStringLiteral("TCalendrier"));
        auto* grille = f->findChild<QTableWidget*>(QStringLiteral("grilleJours"));
        // 1 March 1998 is a Sunday: the 8th opens the second week, far from the selected 15th.
        QCOMPARE(grille->item(1, 0)->text(), QStringLiteral("8"));
        const QImage image = grille->viewport()->grab(grille->visualItemRect(grille->item(1, 0))).toImage();
        int sombres = 0;
        int clairs = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int l = QColor(image.pixel(x, y)).lightness();
                sombres += l < 60 ? 1 : 0;
                clairs += l > 200 ? 1 : 0;
            }
        QVERIFY2(sombres > 5, "figure drawn dark");
        QCOMPARE(clairs, 0);
    }

    void captionsEntieres_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<double>("points");
        QTest::addColumn<QSize>("dessin");
        const struct
        {
            const char* fenetre;
            QSize dessin;
        } fenetres[] = {{"TEmprunt", {486, 359}}, {"TPlacement", {486, 359}}, {"TPocket", {342, 219}},
                        {"TEurof", {260, 273}},   {"THorloge", {277, 156}},   {"TCalendrier", {372, 245}},
                        {"TBnotes", {533, 334}}};
        for (const auto& f : fenetres)
            for (double points : {0.0, 14.0, 18.0})
                QTest::addRow("%s %g", f.fenetre, points)
                    << QString::fromLatin1(f.fenetre) << points << f.dessin;
    }
    void captionsEntieres()
    {
        QFETCH(QString, fenetre);
        QFETCH(double, points);
        QFETCH(QSize, dessin);
        if (points > 0) {
            QFont f = police_;
            f.setPointSizeF(points);
            QApplication::setFont(f);
        }
        auto f = Cree(fenetre);
        // The form's size at the usual font; never less with a larger one.
        if (points == 0)
            QCOMPARE(f->size(), dessin);
        QVERIFY(f->width() >= dessin.width() && f->height() >= dessin.height());
        QStringList coupes;
        for (QWidget* w : f->findChildren<QWidget*>())
            if (w->isVisible() && w->objectName() != QLatin1String("affichage") &&
                w->objectName() != QLatin1String("montant") && w->objectName() != QLatin1String("resultat"))
                if (const QString c = Coupe(w); !c.isEmpty())
                    coupes << c;
        QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QLatin1Char('\n'))));
        // Nothing of the form outside the window.
        for (QWidget* w : f->findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == f.get())
                QVERIFY2(f->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    void pavesGardentLeurForme_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<double>("points");
        for (const char* f : {"TPocket", "TEurof"})
            for (double points : {0.0, 18.0, 24.0})
                QTest::addRow("%s %g", f, points) << QString::fromLatin1(f) << points;
    }
    void pavesGardentLeurForme()
    {
        QFETCH(QString, fenetre);
        QFETCH(double, points);
        if (points > 0) {
            QFont f = police_;
            f.setPointSizeF(points);
            QApplication::setFont(f);
        }
        auto f = Cree(fenetre);
        auto touche = [&](int chiffre) {
            auto* t = f->findChild<QPushButton*>(QStringLiteral("chiffre%1").arg(chiffre));
            if (!t)
                qFatal("key %d missing", chiffre);
            return t->geometry();
        };
        const QRect sept = touche(7);
        // The form's 34 x 33 keys, grown alike when they must.
        QVERIFY2(std::abs(double(sept.width()) / sept.height() - 34.0 / 33.0) < 0.05,
                 qPrintable(QStringLiteral("%1x%2").arg(sept.width()).arg(sept.height())));
        for (int c = 0; c <= 9; ++c)
            QCOMPARE(touche(c).size(), sept.size());
        // 7 8 9 / 4 5 6 / 1 2 3 / 0 under the 1, in even steps.
        const int pasX = touche(8).x() - sept.x();
        const int pasY = touche(4).y() - sept.y();
        QVERIFY(pasX > sept.width() && pasY > sept.height());
        for (int c = 1; c <= 9; ++c) {
            const int ligne = 2 - (c - 1) / 3;
            const int colonne = (c - 1) % 3;
            QCOMPARE(touche(c).topLeft(), sept.topLeft() + QPoint(colonne * pasX, ligne * pasY));
        }
        QCOMPARE(touche(0).y(), sept.y() + 3 * pasY);
    }

    void tableauSuitLaFenetre_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addRow("Emprunts") << QStringLiteral("TEmprunt");
        QTest::addRow("Placements") << QStringLiteral("TPlacement");
    }
    void tableauSuitLaFenetre()
    {
        QFETCH(QString, fenetre);
        auto f = Cree(fenetre);
        auto* tableau = f->findChild<QTableView*>(QStringLiteral("tableau"));
        const int dessin[] = {50, 95, 105, 105, 105};
        const QSize avant = tableau->size();
        f->resize(f->size() + QSize(200, 150));
        QTRY_COMPARE(tableau->size(), avant + QSize(200, 150));
        int total = 0;
        for (int c = 0; c < 5; ++c) {
            QVERIFY2(tableau->columnWidth(c) > dessin[c], qPrintable(QString::number(c)));
            total += tableau->columnWidth(c);
        }
        QCOMPARE(total, 460 + 200);
        // The dates and figures take their share, the month's number the least.
        QVERIFY(tableau->columnWidth(0) < tableau->columnWidth(1));
        QVERIFY(tableau->columnWidth(1) < tableau->columnWidth(2));
        f->resize(f->size() - QSize(200, 150));
        QTRY_COMPARE(tableau->size(), avant);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(tableau->columnWidth(c), dessin[c]);
    }
};

QTEST_MAIN(TestFormulaires)
#include "forms_test.moc"
