#include "ledger/found_entry.h"

#include "common/amount.h"

#include <cstdlib>
#include <string_view>

int RangeeEcriture(const Mois& mois, const EcritureTrouvee& e)
{
    auto memeMontant = [](std::string_view a, std::string_view b) {
        const bool videA = a.find_first_not_of(' ') == std::string_view::npos;
        const bool videB = b.find_first_not_of(' ') == std::string_view::npos;
        if (videA || videB)
            return videA == videB;
        double x, y;
        return a == b || (EssaieLitMontant(a, x) && EssaieLitMontant(b, y) && x == y);
    };
    int trouvee = -1;
    for (int r = 0; r < mois.NbLignes(); ++r) {
        if (mois.Cellule(ColDate, r) != e.date || mois.Cellule(ColPoste, r) != e.poste ||
            mois.Cellule(ColDescription, r) != e.description ||
            !memeMontant(mois.Cellule(ColDepenses, r), e.depense) ||
            !memeMontant(mois.Cellule(ColRecettes, r), e.recette))
            continue;
        if (trouvee < 0 || std::abs(r - e.rangee) < std::abs(trouvee - e.rangee))
            trouvee = r;
    }
    return trouvee;
}
