// The notepad file: load, save, reload gives the same lines, and a second save the same bytes.
#include "fuzz_support.h"

#include "desk/notepad.h"

namespace {

// Holds the notes in memory behind the TexteNotes interface, so that BlocNotes loads and saves
// real files while the target reads the lines and sets the modified flag directly.
class Texte : public TexteNotes
{
public:
    std::vector<std::string> Lignes() const override { return lignes; }
    void Remplace(const std::vector<std::string>& l) override { lignes = l; }
    bool Modifie() const override { return modifie; }
    void MarqueEnregistre() override { modifie = false; }
    void MarqueModifie() override { modifie = true; }
    void PermetSaisie(bool) override {}
    std::vector<std::string> lignes;
    bool modifie = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".bnt", data, taille);
    Texte texte;
    BlocNotes bloc(texte);
    bloc.Charge(fuzz::Base());
    const auto lues = texte.lignes;
    // Set by hand, so the save does not depend on the flag that loading left.
    texte.modifie = true;
    bloc.Sauve(fuzz::Base());
    // Read after the first save, so the second is compared with saved bytes, not the raw input.
    const std::string octets = fuzz::Lit(".bnt");
    Texte relu;
    BlocNotes bloc2(relu);
    bloc2.Charge(fuzz::Base());
    fuzz::Verifie(relu.lignes == lues, "notes reloaded differ");
    relu.modifie = true;
    bloc2.Sauve(fuzz::Base());
    fuzz::Verifie(fuzz::Lit(".bnt") == octets, "a second save changed the notes");
    return 0;
}
