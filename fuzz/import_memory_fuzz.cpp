// The import's memory, Budget.imp, through its loader: every record it writes back answers its
// lookup, its ids come back as duplicates and its categories as proposals in a preview, and what
// it learns next saves to a file that loads to the same table and saves to the same bytes.
#include "import_support.h"

#include "import/normalise.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Champs(const std::string& ligne)
{
    std::vector<std::string> c;
    std::size_t debut = 0;
    for (std::size_t fin; (fin = ligne.find('\t', debut)) != std::string::npos; debut = fin + 1)
        c.push_back(ligne.substr(debut, fin - debut));
    c.push_back(ligne.substr(debut));
    return c;
}

// A column layout as the memory writes it: five numbers from -1 to 999.
bool Colonnes(const std::vector<std::string>& c)
{
    for (std::size_t i = 2; i < 7; ++i) {
        int n = 0;
        const auto r = std::from_chars(c[i].data(), c[i].data() + c[i].size(), n);
        if (r.ec != std::errc() || r.ptr != c[i].data() + c[i].size() || n < -1 || n > 999 ||
            std::to_string(n) != c[i])
            return false;
    }
    return true;
}

std::string Fichier(const std::vector<std::string>& lignes)
{
    std::string r;
    for (const auto& l : lignes)
        r += l + "\r\n";
    return r;
}

// Lines of the preview per kind of record: a memory of years holds thousands of ids.
constexpr std::size_t MaxOperations = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille)
{
    fuzz::Ecrit(".imp", data, taille);
    MemoireImport memoire;
    memoire.Charge(fuzz::Base());
    fuzz::Verifie(!memoire.Modifie(), "a memory changed by its loading");
    // Nothing learned, nothing written.
    memoire.Sauve(fuzz::Base());
    fuzz::Verifie(fuzz::Lit(".imp") == std::string_view(reinterpret_cast<const char*>(data), taille),
                  "a memory that learned nothing rewritten");
    const auto lignes = memoire.Lignes();
    fuzz::Verifie(!lignes.empty() && lignes[0] == "VARNEL IMPORT 1", "a memory written without its header");

    // Each record answers its own lookup; the known kinds come grouped, in their order, before
    // the lines of other kinds.
    std::vector<std::pair<std::string, std::string>> ids, postesAppris;
    int sorte = 0;
    bool autres = false;
    for (std::size_t i = 1; i < lignes.size(); ++i) {
        const auto c = Champs(lignes[i]);
        int s = 5;
        if (c.size() == 3 && c[0] == "COMPTE") {
            s = 0;
            fuzz::Verifie(memoire.Compte(c[1]) == c[2], "an account not found by its bank account");
        } else if (c.size() == 7 && c[0] == "COLONNES" && Colonnes(c)) {
            s = 1;
            const ColonnesCsv* col = memoire.Colonnes(c[1]);
            fuzz::Verifie(col != nullptr, "columns not found by their header");
            fuzz::Verifie(std::to_string(col->date) == c[2] && std::to_string(col->libelle) == c[3] &&
                              std::to_string(col->montant) == c[4] && std::to_string(col->debit) == c[5] &&
                              std::to_string(col->credit) == c[6],
                          "columns written other than they read");
        } else if (c.size() == 3 && c[0] == "POSTE") {
            s = 2;
            fuzz::Verifie(memoire.Poste(c[1]) == c[2], "a category not found by its description");
            postesAppris.emplace_back(c[1], c[2]);
        } else if (c.size() == 3 && c[0] == "REGLE" && !c[1].empty() && !c[2].empty()) {
            s = 3;
            const auto& regles = memoire.Regles();
            fuzz::Verifie(std::find(regles.begin(), regles.end(), RegleImport{c[1], c[2]}) != regles.end(),
                          "a rule written that is not among the rules");
        } else if (c.size() == 3 && c[0] == "ID") {
            s = 4;
            fuzz::Verifie(memoire.DejaImporte(c[1], c[2]), "an id not found as imported");
            ids.emplace_back(c[1], c[2]);
        }
        if (s == 5) {
            autres = true;
        } else {
            fuzz::Verifie(!autres && s >= sorte, "records not grouped by kind");
            sorte = s;
        }
    }

    // A preview of a statement from the first bank account's ids and from the descriptions
    // learned, against an empty ledger: every known id is a duplicate, every other line is not,
    // and a description learned gets its category when the list has it.
    Postes postes;
    postes.Ajoute("divers");
    for (std::size_t i = 0; i < postesAppris.size() && i < MaxOperations; ++i)
        postes.Ajoute(postesAppris[i].second);
    Releve releve;
    releve.format = "OFX";
    if (!ids.empty())
        releve.compteBanque = ids.front().first;
    int jour = 0;
    auto operation = [&](std::string libelle, std::string id) {
        Operation op;
        op.date = {2024, 1 + jour / 28 % 12, 1 + jour % 28};
        op.libelle = std::move(libelle);
        op.centimes = -100 - jour;
        op.id = std::move(id);
        op.ligne = ++jour;
        releve.operations.push_back(std::move(op));
    };
    for (const auto& [banque, id] : ids)
        if (banque == releve.compteBanque && !id.empty() && releve.operations.size() < MaxOperations)
            operation("", id);
    const std::size_t nbIds = releve.operations.size();
    // The same ids once more: still known, and now twice in the file too.
    for (std::size_t i = 0; i < nbIds && i < 8; ++i)
        operation("", releve.operations[i].id);
    const std::size_t avantPostes = releve.operations.size();
    for (const auto& [libelle, poste] : postesAppris)
        if (releve.operations.size() < avantPostes + MaxOperations && !libelle.empty() &&
            libelle.size() <= LongueurLibelle && NormaliseLibelle(libelle) == libelle)
            operation(libelle, "");
    // An id the memory does not hold.
    std::string neuf = "neuf";
    while (memoire.DejaImporte(releve.compteBanque, neuf))
        neuf += 'x';
    operation("", neuf);

    Ecritures store;
    const Apercu a = Prepare(releve, store, postes.Noms(), memoire, "Banque");
    fuzz::Verifie(a.lignes.size() == releve.operations.size(), "a preview without every line");
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        const auto& l = a.lignes[i];
        if (i < avantPostes) {
            fuzz::Verifie(!l.doublon.empty() && !l.coche, "an id imported before not left out");
            continue;
        }
        fuzz::Verifie(l.doublon.empty(), "a line of an empty ledger left out as a duplicate");
        if (!l.op.id.empty())
            continue;
        std::string attendu;
        const std::string appris = memoire.Poste(l.normalise);
        for (const auto& n : postes.Noms())
            if (MinusculeInitiale(n) == MinusculeInitiale(appris)) {
                attendu = n;
                break;
            }
        if (!appris.empty() && !attendu.empty())
            fuzz::Verifie(l.propose == attendu, "a learned category not proposed");
    }

    // The undo list's copy gives back the same memory.
    MemoireImport copie;
    copie.Restaure(memoire.Cliche());
    fuzz::Verifie(copie.Lignes() == lignes && copie.Cliche() == memoire.Cliche(),
                  "an undo step changed the memory");

    // Something learned, saved through the real save, read back.
    memoire.NoteImporte(releve.compteBanque, neuf);
    memoire.NoteCompte(releve.compteBanque, "Banque");
    memoire.NotePoste("LIBELLE APPRIS", "divers");
    fuzz::Verifie(memoire.Modifie() && memoire.DejaImporte(releve.compteBanque, neuf),
                  "a new id not learned");
    memoire.Sauve(fuzz::Base());
    const std::string ecrit = fuzz::Lit(".imp");
    fuzz::Verifie(ecrit == Fichier(memoire.Lignes()), "a memory saved other than its lines");

    MemoireImport relue;
    relue.Charge(fuzz::Base());
    fuzz::Verifie(relue.Lignes() == memoire.Lignes(), "a memory saved and read back differs");
    fuzz::Verifie(relue.DejaImporte(releve.compteBanque, neuf) &&
                      relue.Compte(releve.compteBanque) == "Banque" &&
                      relue.Poste("LIBELLE APPRIS") == "divers",
                  "what was learned is lost by the save");

    // Saved once more unchanged, the file keeps its bytes.
    auto etat = relue.Cliche();
    etat.AEcrire();
    relue.Restaure(etat);
    relue.Sauve(fuzz::Base());
    fuzz::Verifie(fuzz::Lit(".imp") == ecrit, "a memory saved twice changes its bytes");
    return 0;
}
