#include "app/application.h"
#include "app/arguments.h"
#include "app/main_window.h"
#include "ui/clock.h"
#include "ui/messages.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

const char* Environnement(const char* nom)
{
    const char* v = std::getenv(nom);
    return v ? v : "";
}

// The texts of the terminal are UTF-8, whatever the data files hold.
constexpr const char* Aide = "Usage : varnel-budget [DOSSIER]\n"
                             "        varnel-budget --dossier-personnel\n"
                             "\n"
                             "Tient le budget du ménage : comptes, postes, écritures, prévisions.\n"
                             "\n"
                             "Les fichiers de données (Budget.*) sont lus et écrits dans le dossier\n"
                             "courant, ou dans DOSSIER, créé s'il n'existe pas. Ils s'enregistrent par\n"
                             "« Enregistrer » (Ctrl+S) et « Quitter » (Alt+X, Ctrl+Q) ; chaque\n"
                             "enregistrement garde l'état d'avant dans DOSSIER/sauvegardes/, et les\n"
                             "modifications pas encore enregistrées vont quelques secondes après\n"
                             "dans Budget.rec, reprises après une panne. 128 écritures au plus par\n"
                             "compte et par mois.\n"
                             "\n"
                             "  --dossier-personnel  le dossier varnel-budget du dossier de données\n"
                             "                       de l'utilisateur ($XDG_DATA_HOME/varnel-budget,\n"
                             "                       ~/.local/share/varnel-budget par défaut) : celui\n"
                             "                       du menu du bureau, le bon pour un usage réel\n"
                             "  -h, --help           affiche cette aide\n"
                             "  -v, --version        affiche la version\n";

// The program's icon, drawn at every size a title bar and a task list show, costs a few ms:
// it is given to the windows right after the frame's first paint, which is what the user waits
// for.
class IconeApresPeinture : public QObject
{
public:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        const auto* fenetre = e->type() == QEvent::Expose ? qobject_cast<QWindow*>(objet) : nullptr;
        if (fenetre && fenetre->isExposed()) {
            QApplication::instance()->removeEventFilter(this);
            // Queued: the window paints as it handles this event.
            QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(IconeProgramme()); });
        }
        return false;
    }
};

// "Quitter" hides the frame as soon as the files are safe, before it tidies up and before the
// frame is closed; Qt ends the program only when a visible last window closes, so the end of
// the program follows the frame's hiding instead. A minimised frame's hide comes from the window
// system and ends nothing.
class FinAvecLeCadre : public QObject
{
public:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !e->spontaneous() && !static_cast<QWidget*>(objet)->isVisible())
            QCoreApplication::quit();
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // The command line is read before the toolkit starts, so that the help, the version and a
    // usage error need no display and open no window.
    const Arguments arguments = LitArguments(std::vector<std::string>(argv + 1, argv + argc),
                                             Environnement("XDG_DATA_HOME"), Environnement("HOME"));
    switch (arguments.action) {
    case Arguments::Action::Aide:
        std::fputs(Aide, stdout);
        return EXIT_SUCCESS;
    case Arguments::Action::Version:
        std::printf("Varnel Budget %s\n", VARNEL_VERSION);
        return EXIT_SUCCESS;
    case Arguments::Action::Erreur:
        std::fprintf(stderr,
                     "varnel-budget : argument non reconnu « %s »\nEssayez « varnel-budget --help ».\n",
                     arguments.refuse.c_str());
        return 2;
    case Arguments::Action::Lance:
        break;
    }
    if (!arguments.dossier.empty() && !EntreDansDossier(arguments.dossier)) {
        std::fprintf(stderr, "varnel-budget : ne peut créer ni ouvrir le dossier de données « %s »\n",
                     arguments.dossier.c_str());
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    // The standard buttons speak French ("Annuler") through Qt's own translation.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);
    // Lets the desktop match the windows with the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varnel.budget"));

    MessagesQt messages;
    HorlogeSysteme horloge;
    Appli appli(messages, horloge);
    IconeApresPeinture icone;
    application.installEventFilter(&icone);
    FinAvecLeCadre fin;
    appli.Cadre().installEventFilter(&fin);
    if (!appli.Demarre())
        return EXIT_FAILURE;
    const int statut = QApplication::exec();
    // By now the files are saved (or left by the user's choice), the lock let go or handed to the
    // restarted program and the window's place written: taking the windows and the tables apart,
    // millions of lines on a ledger of decades, would only keep the process alive for nothing.
    std::fflush(nullptr);
    std::_Exit(statut);
}
