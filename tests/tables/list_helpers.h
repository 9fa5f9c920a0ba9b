#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `action` from inside a modal dialog's own event loop, once the dialog is up. A dialog
// the action leaves open is cancelled, so that a failed check never hangs the test.
inline void QuandOuvert(QDialog& dialog, std::function<void()> action)
{
    auto* attente = new QTimer(&dialog);
    QObject::connect(attente, &QTimer::timeout, &dialog, [&dialog, attente, action] {
        if (!dialog.isVisible())
            return;
        attente->stop();
        attente->deleteLater();
        action();
        if (dialog.isVisible())
            dialog.reject();
    });
    attente->start(0);
}

inline QStringList Lignes(const QAbstractItemView* vue)
{
    QStringList lignes;
    for (int i = 0; i < vue->model()->rowCount(); ++i)
        lignes.append(vue->model()->index(i, 0).data().toString());
    return lignes;
}

inline void CliqueLigne(QAbstractItemView* vue, int ligne)
{
    const QRect zone = vue->visualRect(vue->model()->index(ligne, 0));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, zone.center());
}

// Types the text key by key; QTest::keyClicks knows only ASCII characters.
inline void Tape(QWidget* champ, const QString& texte)
{
    for (QChar c : texte) {
        if (c.unicode() < 128)
            QTest::keyClick(champ, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
