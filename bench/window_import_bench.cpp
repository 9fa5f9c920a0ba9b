// The statement import on a ledger of decades (500,000 entries, about 3 million lines): a bank's
// export of 10,000 transactions in OFX and in CSV read, its categories proposed and its
// duplicates found against the whole ledger, then the preview filled and painted, offscreen; and
// 10,000 transactions imported into an account of that ledger.
#include "generator.h"

#include "app/application.h"
#include "app/data_folder.h"
#include "common/date.h"
#include "common/text.h"
#include "import/import.h"
#include "import/import_dialog.h"
#include "import/memory.h"
#include "ledger/budget_window.h"
#include "support/scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Chrono = std::chrono::steady_clock;
// Both the number of lines written to each statement and the number the checks in main expect
// back.
constexpr int Transactions = 10'000;
// Limits in ms: the first for showing a preview, the second for the import itself.
constexpr double Limite = 200, LimiteImport = 300;

double Ms(Chrono::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The median of five runs in ms, which is the third smallest, so a single slow run does not decide
// the figure.
double Mediane(const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        const auto debut = Chrono::now();
        f();
        t.push_back(Ms(Chrono::now() - debut));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

std::string Libelle(int i)
{
    // Descriptions a bank writes, some of them the generator's own, dates and card numbers in them.
    static const char* const noms[] = {"CB CARREFOUR", "PRLV EDF", "VIR SALAIRE", "CB PHARMACIE",
                                       "op\xE9ration"};
    return std::string(noms[i % 5]) + " " + std::to_string(i % 97) + "/03 4973XXXX" +
           std::to_string(1000 + i % 9000);
}

// Days stop at 28 so that every month has them. Month and day come round together every 84 lines:
// 0 and 84 are both 1 January, which puts about 119 transactions on each date used.
Date Jour(int i)
{
    return {2024, 1 + i % 12, 1 + i % 28};
}

// Writes the SGML form of OFX, where simple fields have no closing tag. The stream is binary so
// that the \r\n written here stay as they are.
void EcritOfx(const std::string& nom)
{
    std::ofstream f(nom, std::ios::binary);
    f << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:"
         "1252\r\n"
         "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<"
         "STMTTRNRS>\r\n"
         "<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>EUR\r\n"
         "<BANKACCTFROM>\r\n<BANKID>30004\r\n<BRANCHID>00123\r\n<ACCTID>00012345678\r\n<ACCTTYPE>CHECKING\r\n"
         "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20240101\r\n<DTEND>20241231\r\n";
    char date[16];
    for (int i = 0; i < Transactions; ++i) {
        const Date d = Jour(i);
        std::snprintf(date, sizeof date, "%04d%02d%02d", d.annee, d.mois, d.jour);
        f << "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>" << date << "\r\n<TRNAMT>-" << 1 + i % 300 << "."
          << 10 + i % 90 << "\r\n<FITID>" << 100000 + i << "\r\n<NAME>" << Libelle(i).substr(0, 32)
          << "\r\n</STMTTRN>\r\n";
    }
    f << "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// Puts a title and an empty line before the column names, and keeps debits and credits in separate
// columns, unlike the single signed amount of EcritCsvImport.
void EcritCsv(const std::string& nom)
{
    std::ofstream f(nom, std::ios::binary);
    f << "Compte courant\r\n\r\nDate;Libell\xE9;D\xE9"
         "bit;Cr\xE9"
         "dit\r\n";
    for (int i = 0; i < Transactions; ++i)
        f << TexteDate(Jour(i)) << ";\"" << Libelle(i) << "\";"
          << (i % 7 ? std::to_string(1 + i % 300) + ",50" : "") << ";"
          << (i % 7 ? "" : std::to_string(1000 + i) + ",00") << "\r\n";
}

// A statement of 10,000 transactions the account's months can all take: about sixty a month
// over fourteen years, beside the fifty rows the ledger's months hold.
void EcritCsvImport(const std::string& nom)
{
    std::ofstream f(nom, std::ios::binary);
    f << "Date;Libell\xE9;Montant\r\n";
    for (int i = 0; i < Transactions; ++i) {
        const int mois = i % 168;
        f << TexteDate({2012 + mois / 12, 1 + mois % 12, 1 + i / 168 % 28}) << ";\"" << Libelle(i) << "\";-"
          << 1 + i % 300 << "," << 10 + i % 90 << "\r\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto dossier =
        std::filesystem::temp_directory_path() / ("varnel-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    EcritDonnees((dossier / "Budget.bgt").string(), GenereLedger(500'000));
    EcritOfx((dossier / "releve.ofx").string());
    EcritCsv((dossier / "releve.csv").string());
    EcritCsvImport((dossier / "import.csv").string());
    // The statements are opened below by their bare names, which resolve against this folder.
    std::filesystem::current_path(dossier);

    bool ok = true;
    {
        QApplication application(argc, argv);
        MessagesScriptes messages;
        // A fixed day, so that the run does not depend on the date it is made.
        HorlogeFixe horloge;
        horloge.date = {2024, 6, 15};
        Appli appli(messages, horloge);
        appli.Demarre();
        QApplication::processEvents();
        const Ecritures& store = appli.FenetreBudget().Noyau().Registre();
        const std::string compte = ComptesBench()[0];
        std::printf("%zu ledger lines, %d transactions a file\n\n", store.Taille(), Transactions);
        std::printf("| figure | now | floor | ratio | limit | |\n|---|---|---|---|---|---|\n");
        for (const char* nom : {"releve.ofx", "releve.csv"}) {
            std::size_t lignes = 0;
            const double lecture = Mediane([&] {
                const std::string octets = LitFichierReleve(nom);
                lignes = LitReleve(octets, appli.Donnees().imports()).operations.size();
            });
            // Reads the file again, so this figure includes the reading. It also replaces `lignes`
            // with the number of preview rows, which is the count checked below.
            const double rapprochement = Mediane([&] {
                const Releve r = LitReleve(LitFichierReleve(nom), appli.Donnees().imports());
                const Apercu a =
                    Prepare(r, store, appli.Donnees().postes().Noms(), appli.Donnees().imports(), compte);
                lignes = a.lignes.size();
            });
            TImport& d = appli.FenetreImport();
            // Hiding the dialog at the end makes each run show it afresh, and repaint() paints
            // before the clock stops.
            const double apercu = Mediane([&] {
                d.Prepare(nom, compte);
                d.show();
                d.repaint();
                d.hide();
            });
            // A fast time counts for nothing if transactions were lost on the way.
            if (lignes != Transactions)
                ok = false;
            std::printf("| %s: read | %.1f ms | | | | |\n", nom, lecture);
            std::printf("| %s: read, categories proposed, duplicates found | %.1f ms | | | | |\n", nom,
                        rapprochement);
            std::printf("| %s: the preview shown, from the file | %.1f ms | | | <= %.0f ms | %s |\n", nom,
                        apercu, Limite, apercu <= Limite ? "ok" : "OVER");
            ok = ok && apercu <= Limite;
        }
        // The import itself, from "Importer" to the message, each time into another account.
        std::vector<double> t;
        std::string bilan;
        TImport& d = appli.FenetreImport();
        // Account 0 served for the previews; accounts 1 to 5 each take the file once, so no run
        // meets the transactions of the run before.
        for (std::size_t k = 1; k <= 5; ++k) {
            d.Prepare("import.csv", ComptesBench()[k]);
            d.findChild<QTableView*>(QStringLiteral("lignes"))->selectAll();
            auto* poste = d.findChild<QComboBox*>(QStringLiteral("poste"));
            poste->setCurrentIndex(1);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit poste->activated(1);
            // The clock starts only here: reading the file, selecting the rows and choosing the
            // category are left out.
            const auto debut = Chrono::now();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("importer")), Qt::LeftButton);
            t.push_back(Ms(Chrono::now() - debut));
            // The last message must begin with "10000 "; the space keeps a longer number such as
            // 100000 from passing.
            bilan = messages.Textes().isEmpty() ? std::string() : messages.Textes().last().toStdString();
            if (!bilan.starts_with(std::to_string(Transactions) + " "))
                ok = false;
        }
        std::sort(t.begin(), t.end());
        const double import = t[t.size() / 2];
        std::printf("| import.csv: %s | %.1f ms | | | <= %.0f ms | %s |\n", bilan.c_str(), import,
                    LimiteImport, import <= LimiteImport ? "ok" : "OVER");
        ok = ok && import <= LimiteImport;
    }
    // Leaves the folder before it is deleted, so the process does not stay in a directory that is
    // gone.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
