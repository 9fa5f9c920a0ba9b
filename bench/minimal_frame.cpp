// The yardstick of the start-up bench: the least a Qt Widgets program does to show a frame like
// ours (maximised main window, menu bar, tool bar, status line) and to end on Alt+X. Its title
// is the program's, so that the bench finds its frame the same way.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow cadre;
    cadre.setWindowTitle(QStringLiteral("Varnel Budget"));
    QMenu* fichier = cadre.menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction* quitter = fichier->addAction(QStringLiteral("&Quitter"));
    quitter->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    QObject::connect(quitter, &QAction::triggered, &app, &QApplication::quit);
    QToolBar* barre = cadre.addToolBar(QStringLiteral("Outils"));
    for (const auto image :
         {QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogSaveButton})
        barre->addAction(cadre.style()->standardIcon(image), QString());
    cadre.statusBar()->showMessage(QStringLiteral("Prêt"));
    cadre.showMaximized();
    return app.exec();
}
