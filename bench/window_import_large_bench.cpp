// The largest statement the import takes: a CSV of 30 MB (about 370,000 lines) previewed in a
// program of its own, so that the memory it takes at its peak is the preview's, over what the
// program held before. The ledger is the one of decades (500,000 entries). Then an OFX of
// 10,000 lines, previewed and closed: the window gives back what it took.
#include "generator.h"

#include "app/application.h"
#include "common/date.h"
#include "import/import_dialog.h"
#include "ledger/budget_window.h"
#include "support/scripted.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <unistd.h>

namespace {

using Chrono = std::chrono::steady_clock;
constexpr std::uintmax_t Taille = 30u << 20;
constexpr double LimiteMs = 1000, LimiteMo = 150;
// What a closed window may still hold of a statement: nothing but what its widgets keep.
constexpr double LimiteFermeMo = 1;

// A figure of /proc/self/status, in MB.
double Statut(const char* nom)
{
    std::ifstream f("/proc/self/status");
    std::string ligne;
    while (std::getline(f, ligne))
        if (ligne.starts_with(nom)) {
            std::istringstream s(ligne.substr(std::strlen(nom) + 1));
            double ko = 0;
            s >> ko;
            return ko / 1024;
        }
    return 0;
}

// The peak resident size starts again from the present one.
bool RemetPic()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return static_cast<bool>(f);
}

// Lines as banks write them, some descriptions long, a fourth of them received.
std::uintmax_t EcritCsv(const std::string& nom)
{
    static const char* const noms[] = {"PAIEMENT PAR CARTE X4973 CARREFOUR MARKET PARIS 15 RUE DU COMMERCE",
                                       "PRLV SEPA EDF CLIENTS PARTICULIERS REF 123456789 ECH 05",
                                       "VIR SEPA RECU /DE ACME SAS /MOTIF SALAIRE /REF 2024",
                                       "CB PHARMACIE DU CENTRE HOSPITALIER 4973XXXXXXXX1234",
                                       "RETRAIT DAB BNP PARIBAS PARIS GARE DE LYON HALL 2"};
    std::ofstream f(nom, std::ios::binary);
    f << "Compte courant\r\n\r\nDate;Libell\xE9;D\xE9"
         "bit;Cr\xE9"
         "dit\r\n";
    for (int i = 0; static_cast<std::uintmax_t>(f.tellp()) < Taille; ++i) {
        const Date d{2024, 1 + i % 12, 1 + i % 28};
        f << TexteDate(d) << ";\"" << noms[i % 5] << " " << (i % 28 + 1) << "/" << (i % 12 + 1) << "\";"
          << (i % 4 ? std::to_string(1 + i % 300) + "," + std::to_string(10 + i % 90) : "") << ";"
          << (i % 4 ? "" : std::to_string(1000 + i % 3000) + ",00") << "\r\n";
    }
    return static_cast<std::uintmax_t>(f.tellp());
}

// A statement of 10,000 transactions as a bank's OFX export gives it.
void EcritOfx(const std::string& nom)
{
    std::ofstream f(nom, std::ios::binary);
    f << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:"
         "1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n"
         "<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n"
         "<CURDEF>EUR\r\n<BANKACCTFROM>\r\n<BANKID>30004\r\n<BRANCHID>00123\r\n<ACCTID>00012345678\r\n"
         "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    char date[16];
    for (int i = 0; i < 10'000; ++i) {
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
        f << "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>" << date << "\r\n<TRNAMT>-" << 1 + i % 300 << "."
          << 10 + i % 90 << "\r\n<FITID>" << 100000 + i << "\r\n<NAME>CB MAGASIN " << i % 500
          << "\r\n<MEMO>PAIEMENT PAR CARTE X4973 LE " << 1 + i % 28 << "/" << 1 + i % 12
          << "\r\n</STMTTRN>\r\n";
    }
    f << "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// The heap the program holds, in MB: what it allocated and has not freed, whatever the
// allocator keeps resident for later.
double EnUsage()
{
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto dossier =
        std::filesystem::temp_directory_path() / ("varnel-import-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    EcritDonnees((dossier / "Budget.bgt").string(), GenereLedger(500'000));
    const std::uintmax_t octets = EcritCsv((dossier / "releve.csv").string());
    EcritOfx((dossier / "releve.ofx").string());
    std::filesystem::current_path(dossier);

    bool ok = true;
    {
        QApplication application(argc, argv);
        MessagesScriptes messages;
        HorlogeFixe horloge;
        horloge.date = {2024, 6, 15};
        Appli appli(messages, horloge);
        appli.Demarre();
        QApplication::processEvents();
        const std::string compte = ComptesBench()[0];
        TImport& d = appli.FenetreImport();
        std::printf("a CSV of %.1f MB, a ledger of %zu lines\n\n", static_cast<double>(octets) / (1 << 20),
                    appli.FenetreBudget().Noyau().Registre().Taille());

        std::printf("| figure | now | limit | |\n|---|---|---|---|\n");
        // First, in a window that never held a statement: what an OFX of 10,000 lines takes is
        // given back when the window closes, not kept until the next import.
        const double ferme = EnUsage();
        const double picAvant = Statut("VmHWM:");
        ok = d.Prepare("releve.ofx", compte) && ok;
        d.show();
        d.repaint();
        const double ouvert = EnUsage() - ferme;
        const double picApres = Statut("VmHWM:");
        const std::size_t tenues = d.OperationsTenues();
        d.reject();
        QApplication::processEvents();
        const double apres = EnUsage() - ferme;
        const bool rendu = apres <= LimiteFermeMo && d.OperationsTenues() == 0;
        std::printf(
            "| 10,000-line OFX: peak resident size before, after its preview | %.0f MB, %.0f MB | | |\n",
            picAvant, picApres);
        std::printf(
            "| 10,000-line OFX: heap held while the preview is shown (%zu transactions) | %.1f MB | | |\n",
            tenues, ouvert);
        std::printf("| 10,000-line OFX: heap still held once the window closed (%zu transactions) | %.1f MB "
                    "| <= %.1f MB "
                    "| %s |\n",
                    d.OperationsTenues(), apres, LimiteFermeMo, rendu ? "ok" : "OVER");
        ok = ok && rendu;

        // The memory of the largest, in a dialog that holds no statement.
        const double tas = EnUsage();
        const bool pic = RemetPic();
        const double avant = Statut("VmRSS:");
        const auto debut = Chrono::now();
        const bool lu = d.Prepare("releve.csv", compte);
        d.show();
        d.repaint();
        const double premier = std::chrono::duration<double, std::milli>(Chrono::now() - debut).count();
        const double memoire = (pic ? Statut("VmHWM:") : Statut("VmPeak:")) - avant;
        const double garde = Statut("VmRSS:") - avant;
        d.hide();
        ok = lu && ok;
        if (!lu)
            std::printf("refused: %s\n", qPrintable(messages.Textes().join(QLatin1Char('\n'))));

        std::vector<double> t{premier};
        for (int i = 0; i < 2; ++i) {
            const auto debut = Chrono::now();
            ok = d.Prepare("releve.csv", compte) && ok;
            d.show();
            d.repaint();
            d.hide();
            t.push_back(std::chrono::duration<double, std::milli>(Chrono::now() - debut).count());
        }
        std::sort(t.begin(), t.end());
        const double temps = t[t.size() / 2];
        std::printf("| 30 MB CSV: the preview shown, from the file | %.0f ms | <= %.0f ms | %s |\n", temps,
                    LimiteMs, temps <= LimiteMs ? "ok" : "OVER");
        std::printf(
            "| 30 MB CSV: memory at the preview's peak, over the program's before | %.0f MB | <= %.0f "
            "MB | %s |\n",
            memoire, LimiteMo, memoire <= LimiteMo ? "ok" : "OVER");
        std::printf("| 30 MB CSV: memory the preview holds while shown | %.0f MB | | |\n", garde);
        d.reject();
        const double tasApres = EnUsage() - tas;
        std::printf("| 30 MB CSV: heap still held once the window closed | %.1f MB | <= %.1f MB | %s |\n",
                    tasApres, LimiteFermeMo, tasApres <= LimiteFermeMo ? "ok" : "OVER");
        ok = ok && temps <= LimiteMs && memoire <= LimiteMo && tasApres <= LimiteFermeMo;
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dossier);
    std::printf(ok ? "\nevery figure within its limit\n" : "\nsome figure OVER its limit\n");
    return 0;
}
