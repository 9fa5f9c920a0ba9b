#include "app/application.h"
#include "ui/clock.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The standard buttons speak French ("Annuler") through Qt's own translation.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);
    QApplication::setWindowIcon(QIcon(ImageProgramme(64, 64)));

    MessagesQt messages;
    HorlogeSysteme horloge;
    Appli appli(messages, horloge);
    appli.Demarre();
    return QApplication::exec();
}
