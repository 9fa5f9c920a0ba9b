#include "reports/report_rows.h"

#include "common/amount.h"
#include "common/text.h"

std::string TexteTotal(double total, std::size_t largeur)
{
    const std::string texte = FormatMontant(total);
    return texte == "0,00" ? std::string() : AligneDroite(texte, largeur);
}
