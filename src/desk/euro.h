#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Sens { FrancsEnEuros, EurosEnFrancs };

// The amount (digits with at most one decimal comma) converted at `taux` hundredths of a franc
// per euro: euros to the cent, francs to the tenth, ties to the even figure. Computed exactly.
// Nothing when the amount is not a number, the rate is out of range, or the result in cents
// (tenths of a franc) does not fit a signed 32-bit integer.
std::optional<std::string> Convertit(std::string_view montant, Sens sens, std::int64_t taux);

// The rate in francs: 650 gives "6,5".
std::string TexteTaux(std::int64_t taux);

// The euro converter: the amount keyed in, the result, the direction and the rate.
class Convertisseur
{
public:
    static constexpr std::int64_t TauxInitial = 650;
    static constexpr std::int64_t TauxMaximal = INT32_MAX;

    // Each opening of the window: the next digit goes on with the amount shown.
    void Active() { resultatAffiche_ = false; }
    // A digit button.
    void Chiffre(int chiffre);
    // The keyboard: Enter ('\r') converts, digits and "," (or ".") go on the amount. False for
    // any other character, which does nothing. A conversion that fails keeps the amount, empties
    // the result and says why in Refus.
    bool Frappe(char touche);
    void Convertir() { Frappe('\r'); }
    void ChoisitSens(Sens sens);
    // One hundredth of a franc more or less; never below 0,01.
    void Monte();
    void Descend();

    const std::string& Montant() const { return montant_; }
    const std::string& Resultat() const { return resultat_; }
    Sens SensChoisi() const { return sens_; }
    // Why the last conversion failed (Windows-1252), empty when it did not.
    const std::string& Refus() const { return refus_; }
    std::int64_t Taux() const { return taux_; }

private:
    void Ajoute(char caractere);

    std::int64_t taux_ = TauxInitial;
    Sens sens_ = Sens::FrancsEnEuros;
    bool resultatAffiche_ = false;
    std::string montant_;
    std::string resultat_;
    std::string refus_;
};
