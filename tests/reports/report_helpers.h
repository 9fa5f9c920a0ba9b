#pragma once

#include "common/text.h"
#include "ledger/store.h"
#include "support/ledger_rows.h"
#include "tables/categories.h"
#include "ui/qt_text.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <string>

// The categories window holding the given names, loaded from a categories file.
inline void ChargePostes(Postes& postes, const QTemporaryDir& dossier, const QByteArray& fichier)
{
    QFile f(dossier.filePath(QStringLiteral("Budget.pst")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fichier);
    f.close();
    postes.Charge(dossier.filePath(QStringLiteral("Budget.bgt")).toStdString());
}

// What a grid shows: its header row, then each row's cells joined by "|".
inline QStringList Grille(const QTableView* grille)
{
    const QAbstractItemModel* m = grille->model();
    QStringList lignes;
    QStringList entete;
    for (int c = 0; c < m->columnCount(); ++c)
        entete << m->headerData(c, Qt::Horizontal).toString();
    lignes << entete.join(QLatin1Char('|'));
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < m->columnCount(); ++c)
            cellules << m->index(r, c).data().toString();
        lignes << cellules.join(QLatin1Char('|'));
    }
    return lignes;
}

// A text right-aligned by spaces to n characters.
inline QString Droite(const QString& texte, int n)
{
    return QString(n - texte.size(), QLatin1Char(' ')) + texte;
}
