#pragma once

#include "calc/table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A grid row by its number (from 1) and its cells.
using LigneAttendue = std::pair<int, LigneCalcul>;

// The table has `dernier` rows, the last being the totals, an empty row before it, and the
// rows listed hold those cells.
inline void VerifieTableau(const Calcul& c, int dernier, const std::vector<LigneAttendue>& attendues)
{
    ASSERT_EQ(c.issue, Calcul::Tableau);
    ASSERT_EQ(c.lignes.size(), static_cast<std::size_t>(dernier));
    EXPECT_EQ(c.lignes[static_cast<std::size_t>(dernier) - 2], LigneCalcul{});
    EXPECT_EQ(c.lignes.back()[1], "Totaux");
    for (const auto& [rang, cellules] : attendues) {
        SCOPED_TRACE(rang);
        EXPECT_EQ(c.lignes[static_cast<std::size_t>(rang) - 1], cellules);
    }
}

// Every month row is numbered in turn and carries a date.
inline void VerifieNumeros(const Calcul& c, int mois)
{
    for (int r = 1; r <= mois; ++r) {
        const auto& ligne = c.lignes[static_cast<std::size_t>(r) - 1];
        ASSERT_EQ(ligne[0], std::to_string(r));
        ASSERT_EQ(ligne[1].size(), 10u) << r;
    }
}
