/*
 * Compares the line store with plain vectors of strings that follow the same operations. One test
 * loads a table of small files with mixed line ends, one sends 2000 lines through a load and a
 * save, and one runs 40 rounds of 150 random operations on a store and on a mirror vector. Each
 * change goes to both sides in the same order, so a comparison by position, by month or by saved
 * bytes shows the first point where they part. Loading comes first in each test, and a save is
 * read back as raw bytes.
 */
#include "ledger/month.h"
#include "ledger/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Copies each line into its own string, so the result outlives later changes to the store.
std::vector<std::string> Lues(const Ecritures& e)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < e.Taille(); ++i)
        r.emplace_back(e.Ligne(i));
    return r;
}

// The key is matched as a prefix; the lines come in the order in which PourMois hands them over.
std::vector<std::string> DuMois(const Ecritures& e, std::string_view cle)
{
    std::vector<std::string> r;
    e.PourMois(cle, [&](std::string_view l) { r.emplace_back(l); });
    return r;
}

// The expected file text: the last line gets its CR LF too, and an empty list gives an empty file.
std::string Joint(const std::vector<std::string>& lignes)
{
    std::string r;
    for (const auto& l : lignes)
        r += l + "\r\n";
    return r;
}

} // namespace

TEST(ChargementDuStore, ReadsEveryLineEndAndDropsShortLines)
{
    std::string hauts;
    // The counter is an int because an 8-bit one could not pass 0xFF and the loop would not end.
    for (int c = 0x80; c <= 0xFF; ++c)
        hauts += static_cast<char>(c);
    const std::string a = "25C1998030000", b = "25C1998030001";
    const struct
    {
        // The raw file, then the lines that must survive. Ten characters is the shortest line
        // kept: "123456789" is dropped and "1234567890" stays.
        std::string octets;
        std::vector<std::string> lignes;
    } cas[] = {
        {a + "\r\n" + b + "\r\n", {a, b}},
        {a + "\n" + b, {a, b}},
        {a + "\r" + b + "\r", {a, b}},
        {a + "\r\r\n" + b, {a, b}}, // the empty line between is too short to keep
        {"", {}},
        {"\r\n\r\n", {}},
        {"123456789\r\n1234567890\n\r25C\r" + b, {"1234567890", b}},
        {a + hauts + "\r\n" + hauts, {a + hauts, hauts}},
        // Lines of 254, 255 and 300 characters, kept whole.
        {a + std::string(241, 'x') + "\r\n" + b + std::string(242, 'y') + "\n" + a + std::string(287, 'z'),
         {a + std::string(241, 'x'), b + std::string(242, 'y'), a + std::string(287, 'z')}},
    };
    const DossierTemporaire dossier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets);
        dossier.Ecrit("Budget.bgt", c.octets);
        Ecritures e;
        // An empty file counts as a successful load too, so a false here ends the test before the
        // store is read.
        ASSERT_TRUE(e.Charge(dossier.Base()));
        EXPECT_EQ(Lues(e), c.lignes);
        EXPECT_EQ(e.Lignes(), c.lignes);
        std::vector<std::string> duMois;
        // Kept lines such as "1234567890" belong to no month of 25C, so the month read must leave
        // them out while the full read shows them.
        std::copy_if(c.lignes.begin(), c.lignes.end(), std::back_inserter(duMois),
                     [](const std::string& l) { return l.starts_with("25C199803"); });
        EXPECT_EQ(DuMois(e, "25C199803"), duMois);
        // Saved again: CR LF after every kept line, nothing else.
        e.Sauve(dossier.Base());
        EXPECT_EQ(dossier.Lit("Budget.bgt"), Joint(c.lignes));
    }
}

TEST(ChargementDuStore, AFileOfCrLfLinesComesOutByteForByte)
{
    const DossierTemporaire dossier;
    std::string octets;
    // Neighbouring lines fall in different months, so file order and month order differ. The fill
    // bytes run from 0xA0 to 0xF9 and the text is 0 to 39 bytes long, so no CR or LF slips into a
    // line.
    for (int i = 0; i < 2000; ++i)
        octets += CleMois("25C", 1990 + i % 30, 1 + i % 12) + NumeroRangee(i % 128) + "3" +
                  std::string(static_cast<std::size_t>(i % 40), static_cast<char>(0xA0 + i % 90)) + "\r\n";
    dossier.Ecrit("Budget.bgt", octets);
    Ecritures e;
    e.Charge(dossier.Base());
    EXPECT_EQ(e.Taille(), 2000u);
    e.Sauve(dossier.Base());
    EXPECT_EQ(dossier.Lit("Budget.bgt"), octets);
}

// The store against the plain list of lines it stands for, through random loads, month reads,
// changes written back, postings, removals and saves.
TEST(IndexDuStore, AgreesWithThePlainScanThroughRandomOperations)
{
    const DossierTemporaire dossier;
    // A fixed seed with a plain modulo, not a library distribution, makes a failing round come
    // back on the next run of the same build.
    std::mt19937 hasard(2024);
    // Gives 0 to n - 1. n must be above zero, since a modulo by zero is undefined.
    auto tire = [&](int n) { return static_cast<int>(hasard() % static_cast<unsigned>(n)); };
    const std::string codes[] = {"25C", "584", "000"};
    // Only 18 keys exist (3 codes, 2 years, 3 months), so operations often hit a month that
    // already has lines.
    auto cle = [&] { return CleMois(codes[tire(3)], 1998 + tire(2), 1 + tire(3)); };
    auto texte = [&] {
        // Now and then a cell that makes the line longer than the 255 characters of the format.
        std::string t(static_cast<std::size_t>(tire(30) == 0 ? 230 + tire(40) : tire(20)), ' ');
        for (auto& c : t)
            c = static_cast<char>(tire(3) == 0 ? 0x80 + tire(0x80) : 'a' + tire(26));
        return t;
    };
    const std::string finsDeLigne[] = {"\r\n", "\n", "\r"};

    for (int tour = 0; tour < 40; ++tour) {
        SCOPED_TRACE(tour);
        // A file with every kind of line end, some short lines, months interleaved.
        std::vector<std::string> modele;
        std::string octets;
        // The line count is drawn once, 0 to 59; at 0 the round starts from an empty file.
        for (int i = 0, n = tire(60); i < n; ++i) {
            std::string l = tire(8) == 0
                                ? std::string(static_cast<std::size_t>(tire(10)), 'c')
                                : cle() + NumeroRangee(tire(5)) + static_cast<char>('0' + tire(6)) + texte();
            // An empty line after a CR could let its own LF join that CR into one line end. The
            // "x" keeps them apart and is itself too short to be kept.
            if (l.empty())
                l = "x";
            octets += l + finsDeLigne[tire(3)];
            // The same limit of ten as the loader's, so the model starts with what the store must
            // hold, in file order.
            if (l.size() >= 10)
                modele.push_back(l);
        }
        dossier.Ecrit("Budget.bgt", octets);
        Ecritures store;
        ASSERT_TRUE(store.Charge(dossier.Base()));
        // Views into the store, each beside its own copy of the text, to be compared after later
        // operations.
        std::vector<std::pair<std::string_view, std::string>> vues;

        for (int op = 0; op < 150; ++op) {
            const std::string k = cle();
            // 7 and 8 both fall to the default, so a plain month read is twice as likely as any
            // other operation.
            switch (tire(9)) {
            case 0: { // a month read, then a change written back
                Mois mois(std::stoi(k.substr(3, 4)), std::stoi(k.substr(7, 2)));
                // The name has to match the code in k, because the model below drops the lines of
                // k and expects the month to be written under that key.
                mois.SetNomCompte(k.substr(0, 3) == "25C"   ? "Banque"
                                  : k.substr(0, 3) == "584" ? "Compte courant"
                                                            : "");
                mois.LitMois(store);
                mois.Valide({"01/01/1998", "Poste", texte(), "1", ""});
                ASSERT_TRUE(mois.EcritMois(store));
                // A write-back moves the month: its old lines go and the new ones join the end,
                // whatever their place was.
                std::erase_if(modele, [&](const std::string& l) { return l.starts_with(k); });
                // What the write-back appends (the rows, then what the grid could not show),
                // taken from a fresh store read by position only.
                Ecritures seul;
                ASSERT_TRUE(mois.EcritMois(seul));
                for (auto& l : Lues(seul))
                    if (l != " ")
                        modele.push_back(std::move(l));
                break;
            }
            case 1: // a posting: five pending lines at the end
                for (int c = 0; c < 5; ++c) {
                    const std::string l =
                        k + "999" + static_cast<char>('0' + c) + (c == 3 ? "12,5" : texte());
                    store.Ajoute(l);
                    modele.push_back(l);
                }
                break;
            case 2: {
                // Rows up to 129 and columns up to 6 go beyond the 0 to 4 and 0 to 5 of the
                // generated file.
                const std::string l =
                    k + NumeroRangee(tire(130)) + static_cast<char>('0' + tire(7)) + texte();
                store.Ajoute(l);
                modele.push_back(l);
                break;
            }
            case 3: {
                // Mostly a month; now and then a whole account or a key no line has.
                const std::string retire = tire(10) == 0 ? codes[tire(3)] : tire(10) == 0 ? "ZZZ199801" : k;
                // The argument works as a prefix: a bare code such as "584" removes that account's
                // lines in every month.
                store.RetireMois(retire);
                std::erase_if(modele, [&](const std::string& l) { return l.starts_with(retire); });
                break;
            }
            case 4: { // a whole pass, or a pass by position, closes the holes
                std::vector<std::string> tout;
                if (tire(2) == 0)
                    store.PourTout([&](std::string_view l) { tout.emplace_back(l); });
                else
                    tout = Lues(store);
                ASSERT_EQ(tout, modele);
                // tire cannot take 0, so an empty store gives no view.
                if (store.Taille() > 0) {
                    const auto i = static_cast<std::size_t>(tire(static_cast<int>(store.Taille())));
                    vues.emplace_back(store.Ligne(i), std::string(store.Ligne(i)));
                }
                break;
            }
            case 5: { // saved, then read again
                store.Sauve(dossier.Base());
                ASSERT_EQ(dossier.Lit("Budget.bgt"), Joint(modele));
                if (tire(2) == 0) {
                    // The views are compared and dropped before the reload, which replaces the
                    // content they were taken from.
                    for (const auto& [vue, copie] : vues)
                        ASSERT_EQ(vue, copie);
                    vues.clear();
                    ASSERT_TRUE(store.Charge(dossier.Base()));
                }
                break;
            }
            case 6: { // a month read that reads by position as well, holes or not
                std::size_t n = 0;
                // The callback runs only when a line matches, so modele is not empty and tire gets
                // a valid bound. The count then shows that reading by position inside the walk
                // made it neither skip nor repeat a line.
                store.PourMois(k, [&](std::string_view) {
                    const auto j = static_cast<std::size_t>(tire(static_cast<int>(modele.size())));
                    EXPECT_EQ(store.Ligne(j), modele[j]);
                    ++n;
                });
                ASSERT_EQ(n, static_cast<std::size_t>(
                                 std::count_if(modele.begin(), modele.end(),
                                               [&](const std::string& l) { return l.starts_with(k); })));
                break;
            }
            default: {
                std::vector<std::string> attendu;
                std::copy_if(modele.begin(), modele.end(), std::back_inserter(attendu),
                             [&](const std::string& l) { return l.starts_with(k); });
                ASSERT_EQ(DuMois(store, k), attendu) << k;
                ASSERT_EQ(store.Taille(), modele.size());
            }
            }
        }
        ASSERT_EQ(Lues(store), modele);
        for (const auto& [vue, copie] : vues)
            ASSERT_EQ(vue, copie); // views handed out stay valid while lines are added
        // All 18 keys are tried, those without a line included.
        for (const auto& c : codes)
            for (int a = 1998; a < 2000; ++a)
                for (int m = 1; m <= 3; ++m) {
                    std::vector<std::string> attendu;
                    const std::string k = CleMois(c, a, m);
                    std::copy_if(modele.begin(), modele.end(), std::back_inserter(attendu),
                                 [&](const std::string& l) { return l.starts_with(k); });
                    ASSERT_EQ(DuMois(store, k), attendu);
                }
    }
}
