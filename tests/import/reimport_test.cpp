#include "import/import.h"
#include "import/memory.h"
#include "ledger/month.h"
#include "tables/categories.h"

#include <gtest/gtest.h>

namespace {

Operation Op(const char* libelle, Date date, std::int64_t centimes)
{
    Operation op;
    op.libelle = libelle;
    op.date = date;
    op.centimes = centimes;
    op.ligne = 1;
    return op;
}

// Every line not a duplicate ticked under the one category and imported; the preview it went through.
Apercu ImporteTout(const Releve& r, Ecritures& store, Postes& postes, MemoireImport& memoire)
{
    Apercu a = Prepare(r, store, postes.Noms(), memoire, "Banque");
    for (auto& l : a.lignes) {
        l.poste = postes.Noms().front();
        l.coche = l.doublon.empty();
    }
    Importe(a, store, postes, memoire, "Banque", false);
    return a;
}

std::vector<std::string> Libelles(const Ecritures& store)
{
    Mois mars(2024, 3);
    mars.SetNomCompte("Banque");
    mars.LitMois(store);
    std::vector<std::string> r;
    for (int i = 0; i < mars.NbLignes(); ++i)
        r.push_back(mars.Cellule(ColDate, i) + " " + mars.Cellule(ColDescription, i));
    return r;
}

} // namespace

// A statement imported again is all duplicates, even when a short description of it matched an
// entry typed by hand and the day's rows changed order since: a line whose very entry is there
// takes that one before another line only like it takes it away.
TEST(Reimport, MemeReleveDeuxFoisToutEnDoublons)
{
    Ecritures store;
    Postes postes;
    postes.Ajoute("divers");
    MemoireImport memoire;
    Releve tape;
    tape.operations = {Op("CARREFOUR CITY", {2024, 3, 16}, -6312), Op("LOYER", {2024, 3, 20}, -50000)};
    ImporteTout(tape, store, postes, memoire);

    Releve r;
    r.operations = {Op("CARREFOUR", {2024, 3, 16}, -6312), Op("CARREFOUR MARKET", {2024, 3, 16}, -6312),
                    Op("PHARMACIE", {2024, 3, 10}, -1200)};
    const Apercu premier = ImporteTout(r, store, postes, memoire);
    EXPECT_EQ(premier.lignes[0].doublon, "d\xE9j\xE0 dans le compte le 16/03/2024");
    EXPECT_EQ(premier.lignes[1].doublon, "");
    EXPECT_EQ(premier.lignes[2].doublon, "");
    const auto apres = Libelles(store);
    ASSERT_EQ(apres.size(), 4u);

    const Apercu second = Prepare(r, store, postes.Noms(), memoire, "Banque");
    for (std::size_t i = 0; i < second.lignes.size(); ++i) {
        SCOPED_TRACE(r.operations[i].libelle);
        EXPECT_EQ(second.lignes[i].doublon, "d\xE9j\xE0 dans le compte le " + second.lignes[i].Jour());
        EXPECT_FALSE(second.lignes[i].coche);
    }
    ImporteTout(r, store, postes, memoire);
    EXPECT_EQ(Libelles(store), apres);
}
