#include "import/import.h"

#include "common/date.h"
#include "common/errors.h"
#include "common/list_file.h"
#include "common/text.h"
#include "import/csv.h"
#include "import/duplicates.h"
#include "import/history.h"
#include "import/normalise.h"
#include "import/ofx.h"
#include "import/proposal.h"
#include "import/qif.h"
#include "ledger/budget.h"
#include "ledger/month.h"
#include "tables/categories.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unordered_map>

std::string LigneApercu::Jour() const
{
    return TexteDate(op.date);
}

std::string LigneApercu::Depense() const
{
    return op.centimes < 0 ? TexteCentimes(op.centimes) : std::string();
}

std::string LigneApercu::Recette() const
{
    return op.centimes < 0 ? std::string() : TexteCentimes(op.centimes);
}

Apercu Prepare(Releve releve, const Ecritures& store, const std::vector<std::string>& postes,
               const MemoireImport& memoire, const std::string& nomCompte)
{
    Apercu a = LignesDuReleve(std::move(releve));
    Repropose(a, store, postes, memoire, nomCompte);
    return a;
}

Apercu LignesDuReleve(Releve releve)
{
    Apercu a;
    a.format = std::move(releve.format);
    a.compteBanque = std::move(releve.compteBanque);
    a.refusees = std::move(releve.refusees);
    while (!releve.operations.empty()) {
        LigneApercu l;
        l.op = std::move(releve.operations.front());
        releve.operations.pop_front();
        l.libelle = std::move(l.op.libelle);
        l.op.libelle = std::string();
        if (l.libelle.size() > LongueurLibelle) {
            l.libelle.resize(LongueurLibelle);
            l.coupe = true;
        }
        // Compared as it will stand in the ledger, so that importing it again finds it.
        l.normalise = NormaliseLibelle(l.libelle);
        a.lignes.push_back(std::move(l));
    }
    return a;
}

void Repropose(Apercu& a, const Ecritures& store, const std::vector<std::string>& postes,
               const MemoireImport& memoire, const std::string& nomCompte)
{
    const Historique historique(store, CodeCompte(nomCompte));
    const Proposeur proposeur(historique, postes, memoire);
    Doublons doublons(historique, memoire, a.compteBanque);
    // A statement names the same shops month after month: each description is weighed once.
    std::unordered_map<std::string, Proposition> vues;
    for (auto& l : a.lignes) {
        const std::string cle =
            l.op.posteFichier.empty() ? l.normalise : l.normalise + '\t' + l.op.posteFichier;
        auto t = vues.find(cle);
        Proposition nouvelle;
        if (t == vues.end()) {
            nouvelle = proposeur.Evalue(l.normalise, l.op.posteFichier);
            // Kept for a few thousand descriptions: a statement of all different ones takes no more.
            if (vues.size() < 20000)
                t = vues.emplace(cle, nouvelle).first;
        }
        const Proposition& p = t == vues.end() ? nouvelle : t->second;
        l.propose = l.poste = p.poste;
        l.aVerifier = !p.poste.empty() && !p.sure;
        l.horsMois.clear();
    }
    // Duplicates over the whole statement at once: exact descriptions first, then similar ones,
    // so that a short description cannot take another line's own entry.
    auto raisons = doublons.Raisons(
        a.lignes.size(), [&](std::size_t i) -> const Operation& { return a.lignes[i].op; },
        [&](std::size_t i) -> const std::string& { return a.lignes[i].normalise; });
    for (std::size_t i = 0; i < a.lignes.size(); ++i) {
        a.lignes[i].doublon = std::move(raisons[i]);
        a.lignes[i].coche =
            a.lignes[i].doublon.empty() && !a.lignes[i].poste.empty() && !a.lignes[i].aVerifier;
    }
    MarqueHorsMois(a, store, nomCompte);
}

void MarqueHorsMois(Apercu& apercu, const Ecritures& store, const std::string& nomCompte)
{
    // Each month's free rows, read once per month the lines go to.
    std::map<std::pair<int, int>, int> libres;
    // An unticked line keeps its reason: ticked again, it is weighed again.
    for (auto& l : apercu.lignes) {
        if (!l.coche)
            continue;
        l.horsMois.clear();
        const std::pair<int, int> cle{l.op.date.annee, l.op.date.mois};
        auto t = libres.find(cle);
        if (t == libres.end()) {
            Mois m(cle.first, cle.second);
            m.SetNomCompte(nomCompte);
            m.LitMois(store);
            t = libres.emplace(cle, NbRangees - m.NbLignes()).first;
        }
        if (t->second > 0) {
            --t->second;
            continue;
        }
        l.coche = false;
        l.horsMois = "le mois de " + NomMois(cle.second) + " " + std::to_string(cle.first) + " est plein (" +
                     std::to_string(NbRangees) + " \xE9" + "critures)";
    }
}

BilanImport Importe(const Apercu& apercu, Ecritures& store, Postes& postes, MemoireImport& memoire,
                    const std::string& nomCompte, bool pointe)
{
    BilanImport bilan;
    std::map<std::pair<int, int>, std::vector<const LigneApercu*>> parMois;
    const auto& noms = postes.Noms();
    for (const auto& l : apercu.lignes) {
        if (!l.coche) {
            if (!l.doublon.empty())
                ++bilan.doublons;
            else if (!l.horsMois.empty())
                ++bilan.horsMois;
            else if (l.poste.empty())
                ++bilan.sansPoste;
            else if (l.aVerifier)
                ++bilan.aVerifier;
            continue;
        }
        if (l.poste.empty() || std::find(noms.begin(), noms.end(), l.poste) == noms.end())
            throw std::runtime_error(AvecLigne(l.op.ligne, "choisissez un poste pour \xAB " +
                                                               l.libelle.substr(0, 60) +
                                                               " \xBB avant de l'importer."));
        parMois[{l.op.date.annee, l.op.date.mois}].push_back(&l);
    }
    // Every month is checked first: a month that cannot take its lines stops the import before
    // the store changes. Then each month is filled and written in turn, one grid at a time.
    const auto lit = [&](Mois& m) {
        m.SetNomCompte(nomCompte);
        m.LitMois(store);
    };
    for (const auto& [cle, lignes] : parMois) {
        Mois m(cle.first, cle.second);
        lit(m);
        const int libres = NbRangees - m.NbLignes();
        if (static_cast<int>(lignes.size()) > libres)
            throw std::runtime_error("Le mois de " + NomMois(cle.second) + " " + std::to_string(cle.first) +
                                     " ne peut recevoir que " + std::to_string(libres) +
                                     " \xE9"
                                     "critures de plus : " +
                                     std::to_string(lignes.size()) + " sont \xE0 importer.");
    }
    for (const auto& [cle, lignes] : parMois) {
        Mois m(cle.first, cle.second);
        lit(m);
        for (const LigneApercu* l : lignes)
            m.Valide({l->Jour(), MajusculeInitiale(l->poste), l->libelle, l->Depense(), l->Recette()},
                     pointe ? std::string(1, MarquePointage) : std::string());
        m.EcritMois(store);
    }

    // The categories used are marked as the ledger marks them.
    std::vector<std::string> marques = noms;
    for (auto& n : marques)
        for (const auto& [cle, lignes] : parMois)
            for (const LigneApercu* l : lignes)
                if (l->poste == n)
                    n = MajusculeInitiale(n);
    postes.EcritPostes(marques);

    if (!apercu.compteBanque.empty())
        memoire.NoteCompte(apercu.compteBanque, nomCompte);
    for (const auto& [cle, lignes] : parMois)
        for (const LigneApercu* l : lignes) {
            ++bilan.importees;
            if (!l->op.id.empty())
                memoire.NoteImporte(apercu.compteBanque, l->op.id);
            if (l->poste != l->propose)
                memoire.NotePoste(l->normalise, MinusculeInitiale(l->poste));
        }
    if (bilan.importees > 0)
        memoire.NoteEcritures();
    return bilan;
}

BilanImport ImporteReleve(Budget& budget, Postes& postes, MemoireImport& memoire, const Apercu& apercu,
                          const std::string& nomCompte, const OptionsImport& options)
{
    Pas pas(budget.Pile(), "l'import du relev\xE9");
    VerifieNomCompte(nomCompte);
    // Kept before the month on screen goes back to the store, so that undoing shows it again.
    GardeMois(pas, budget);
    GardeTable(pas, memoire);
    GardeTable(pas, postes);
    const std::string code = CodeCompte(nomCompte);
    for (const auto& l : apercu.lignes)
        if (l.coche)
            GardeStockage(pas, budget, CleMois(code, l.op.date.annee, l.op.date.mois));
    budget.EcritMois();
    const BilanImport bilan = Importe(apercu, budget.Registre(), postes, memoire, nomCompte, options.pointe);
    if (options.apresClassement)
        options.apresClassement();
    if (options.csv && !(options.csv->colonnes == ColonnesCsv()))
        memoire.NoteColonnes(options.csv->entete, options.csv->colonnes);
    // The month on screen may have received entries.
    budget.LitMois();
    pas.Termine();
    return bilan;
}

std::string TexteBilan(const BilanImport& b)
{
    auto n = [](int k, const char* un, const char* plusieurs) {
        return std::to_string(k) + " " + (k > 1 ? plusieurs : un);
    };
    return n(b.importees,
             "\xE9"
             "criture import\xE9"
             "e",
             "\xE9"
             "critures import\xE9"
             "es") +
           ", " + n(b.doublons, "doublon laiss\xE9 de c\xF4t\xE9", "doublons laiss\xE9s de c\xF4t\xE9") +
           ", " +
           n(b.sansPoste,
             "op\xE9ration sans poste non import\xE9"
             "e",
             "op\xE9rations sans poste non import\xE9"
             "es") +
           (b.horsMois > 0 ? ", " + n(b.horsMois,
                                      "op\xE9ration laiss\xE9"
                                      "e faute de place dans son mois",
                                      "op\xE9rations laiss\xE9"
                                      "es faute de place dans leur mois")
                           : std::string()) +
           (b.aVerifier > 0 ? ", " + n(b.aVerifier,
                                       "op\xE9ration \xE0 v\xE9rifier non import\xE9"
                                       "e",
                                       "op\xE9rations \xE0 v\xE9rifier non import\xE9"
                                       "es")
                            : std::string()) +
           ".";
}

Releve DuCompte(const Releve& releve, const std::string& compteBanque)
{
    Releve r;
    r.format = releve.format;
    r.compteBanque = compteBanque;
    r.comptes = releve.comptes;
    r.refusees = releve.refusees;
    for (const auto& op : releve.operations)
        if (op.compteBanque == compteBanque)
            r.operations.push_back(op);
    return r;
}

Releve LitReleve(std::string_view octets, const MemoireImport& memoire, LectureCsv* csv,
                 const ColonnesCsv* colonnes)
{
    // Each reader checks the bytes first (VerifieContenu), and the statement once it is read.
    Releve r;
    std::size_t debut = octets.find_first_not_of(" \t\r\n");
    if (debut != std::string_view::npos && octets.substr(debut).starts_with("\xEF\xBB\xBF"))
        debut = octets.find_first_not_of(" \t\r\n", debut + 3);
    const std::string_view tete = octets.substr(debut == std::string_view::npos ? 0 : debut);
    if (EstOfx(octets)) {
        r = LitOfx(octets);
    } else if (tete.starts_with("!")) {
        r = LitQif(octets);
    } else {
        LectureCsv l = LitCsv(octets, memoire, colonnes);
        // Moved, not copied: a long statement is held once.
        r = std::move(l.releve);
        const bool connues = l.connues;
        if (csv)
            *csv = std::move(l);
        if (!connues)
            return r;
    }
    VerifieReleve(r);
    return r;
}

std::string LitFichierReleve(const std::string& chemin)
{
    struct stat s;
    if (stat(chemin.c_str(), &s) != 0)
        throw ErreurReleve("Ne peut ouvrir le fichier " + chemin);
    if (!S_ISREG(s.st_mode))
        throw ErreurReleve("Ce n'est pas un fichier : " + chemin);
    if (static_cast<std::uint64_t>(s.st_size) > TailleMaxReleve)
        throw ErreurReleve("Ce fichier est trop grand pour un relev\xE9 bancaire (" +
                           std::to_string(static_cast<std::uint64_t>(s.st_size) >> 20) + " Mo).");
    std::ifstream f(chemin, std::ios::binary);
    if (!f)
        throw ErreurReleve("Ne peut ouvrir le fichier " + chemin);
    std::string octets(static_cast<std::size_t>(s.st_size), '\0');
    f.read(octets.data(), static_cast<std::streamsize>(octets.size()));
    octets.resize(static_cast<std::size_t>(f.gcount()));
    // A file that grew while it was read is still held to the limit.
    if (f.peek() != std::char_traits<char>::eof())
        throw ErreurReleve("Ce fichier est trop grand pour un relev\xE9 bancaire.");
    return octets;
}
