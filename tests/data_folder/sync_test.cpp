#include "app/data_folder.h"
#include "common/date.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class HorlogeReglee : public Horloge
{
public:
    Date Aujourdhui() const override { return {2027, 1, 3}; }
    Heure HeureDuJour() const override { return {10, 15, 0}; }
};

std::vector<std::string> Noms(const DossierTemporaire& dossier)
{
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(dossier / ""))
        if (e.is_regular_file())
            r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

TEST(EcritureDesTables, UneTableSansFichierNiChangementNEnCreePas)
{
    DossierTemporaire dossier;
    dossier.Ecrit("Budget.cpt", "Banque\r\n");
    HorlogeReglee h;
    {
        Dossier d(h, dossier.Base());
        d.Charge();
        // The deferred-debit list loses its blank record to the load check: no change of the user's.
        d.Sauve();
    }
    const auto noms = Noms(dossier);
    EXPECT_EQ(std::count(noms.begin(), noms.end(), "Budget.ddf"), 0);
    // The ledger is written at every save, the accounts file left as it was.
    EXPECT_EQ(dossier.Lit("Budget.bgt"), " \r\n");
    EXPECT_EQ(dossier.Lit("Budget.cpt"), "Banque\r\n");

    // Changed by the user, the list gets its file; an existing file is written as before.
    {
        Dossier d(h, dossier.Base());
        d.Charge();
        d.debits().Ouvre();
        d.debits().Ajoute();
        d.Sauve();
    }
    EXPECT_TRUE(std::filesystem::exists(dossier / "Budget.ddf"));
}
