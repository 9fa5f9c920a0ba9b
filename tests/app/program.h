#pragma once

#include "app/application.h"
#include "app/main_window.h"
#include "support/scripted.h"
#include "ui/mask_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The whole program run in a fresh temporary folder, with scripted message boxes and a clock
// set to 15/03/1998 10:20:30.
class Programme
{
public:
    Programme() : ancien_(QDir::currentPath())
    {
        QDir::setCurrent(dossier.path());
        // The user's settings (the ledger's place) of this run only, kept over a restart.
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, reglages.path());
    }
    ~Programme()
    {
        appli.reset();
        QDir::setCurrent(ancien_);
    }

    void Demarre()
    {
        appli = std::make_unique<Appli>(messages, horloge);
        appli->Demarre();
    }
    // A new run in the same folder.
    void Redemarre()
    {
        appli.reset();
        messages.recus.clear();
        Demarre();
    }
    void Quitte() { Action(Commande::Quitter)->trigger(); }
    // The frame's tool bar, which holds the account selector.
    QWidget* Barre() { return appli->Cadre().findChild<QWidget*>(QStringLiteral("barreOutils")); }
    QAction* Action(Commande commande) { return appli->Cadre().Action(commande); }
    // By its object name, as a test names what it drives.
    QAction* Action(const char* nom) { return appli->Cadre().findChild<QAction*>(QString::fromLatin1(nom)); }

    void Ecrit(const QString& nom, const QByteArray& octets)
    {
        QFile f(dossier.filePath(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QByteArray Lit(const QString& nom) const
    {
        QFile f(dossier.filePath(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Fichiers() const { return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dossier;
    QTemporaryDir reglages;
    MessagesScriptes messages;
    HorlogeFixe horloge;
    std::unique_ptr<Appli> appli;

private:
    QString ancien_;
};

// Store lines joined with CR LF, as the data files hold them.
inline QByteArray Lignes(std::initializer_list<const char*> lignes)
{
    QByteArray r;
    for (const char* l : lignes)
        r += QByteArray(l) + "\r\n";
    return r;
}

// A child widget by its object name; a missing one is named in the test's output.
template <class W> W* Enfant(QWidget& parent, const char* nom)
{
    auto* w = parent.findChild<W*>(QString::fromLatin1(nom));
    if (!w)
        qWarning("%s is missing", nom);
    return w;
}

// An entry of March 1998 typed in the ledger as a user would, filed under the first category.
inline void TapeEcriture(QWidget& budget, const QString& description)
{
    auto* date = Enfant<MaskEdit>(budget, "date");
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("05031998"));
    QTest::keyClick(date, Qt::Key_Tab);
    QTest::keyClick(Enfant<QComboBox>(budget, "poste"), Qt::Key_Down);
    QTest::keyClick(Enfant<QComboBox>(budget, "poste"), Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "description"), description);
    QTest::keyClick(Enfant<QLineEdit>(budget, "description"), Qt::Key_Tab);
    QTest::keyClicks(Enfant<QLineEdit>(budget, "depense"), QStringLiteral("5"));
    QTest::keyClick(Enfant<QLineEdit>(budget, "depense"), Qt::Key_Return);
}
