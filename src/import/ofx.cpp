#include "import/ofx.h"

#include "common/text.h"

#include <libofx/libofx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

// libofx's own switches for what it writes on the standard error: a damaged statement is
// reported to the user here, not on a terminal.
extern int ofx_ERROR_msg, ofx_WARNING_msg, ofx_INFO_msg, ofx_STATUS_msg, ofx_PARSER_msg;

namespace {

// Tags are compared in capitals, the raw text is searched without copying it.
std::size_t Cherche(std::string_view texte, std::string_view balise, std::size_t depuis)
{
    for (std::size_t i = texte.find('<', depuis); i != std::string_view::npos; i = texte.find('<', i + 1)) {
        if (i + balise.size() > texte.size())
            return std::string_view::npos;
        bool egal = true;
        for (std::size_t k = 0; k < balise.size() && egal; ++k)
            egal = MajAZ(texte[i + k]) == balise[k];
        if (egal)
            return i;
    }
    return std::string_view::npos;
}

// The text after an element's tag, to the next tag or line end, without surrounding spaces.
std::string Valeur(std::string_view bloc, std::string_view balise)
{
    const auto p = Cherche(bloc, balise, 0);
    if (p == std::string_view::npos)
        return {};
    const auto debut = p + balise.size();
    auto fin = bloc.find_first_of("<\r\n", debut);
    if (fin == std::string_view::npos)
        fin = bloc.size();
    return std::string(Rogne(bloc.substr(debut, fin - debut)));
}

// What the file holds beside what libofx gives: the line of each transaction, and its date and
// amount as written, which are checked here (libofx would carry 31/02 over to March).
struct Brute
{
    int ligne = 0;
    std::string date, montant;
};

struct Collecte
{
    std::string compte;
    struct Donnee
    {
        std::string id, nom, memo;
    };
    std::vector<Donnee> transactions;
};

int SurCompte(const OfxAccountData data, void* p)
{
    auto& c = *static_cast<Collecte*>(p);
    if (data.account_id_valid && c.compte.empty())
        c.compte = data.account_id;
    return 0;
}

int SurTransaction(const OfxTransactionData data, void* p)
{
    auto& c = *static_cast<Collecte*>(p);
    Collecte::Donnee d;
    if (data.fi_id_valid)
        d.id = std::string(data.fi_id, strnlen(data.fi_id, sizeof data.fi_id));
    if (data.name_valid)
        d.nom = std::string(data.name, strnlen(data.name, sizeof data.name));
    if (data.memo_valid)
        d.memo = std::string(data.memo, strnlen(data.memo, sizeof data.memo));
    c.transactions.push_back(std::move(d));
    return 0;
}

// libofx reads a file by name: the statement goes through a private temporary file.
class Temporaire
{
public:
    explicit Temporaire(std::string_view octets)
    {
        const char* dossier = std::getenv("TMPDIR");
        nom_ = std::string(dossier && *dossier ? dossier : "/tmp") + "/varnel-releve-XXXXXX";
        const int fd = mkstemp(nom_.data());
        if (fd < 0)
            throw ErreurReleve(
                "Le relev\xE9 ne peut pas \xEAtre lu : pas de place pour un fichier temporaire.");
        std::size_t fait = 0;
        while (fait < octets.size()) {
            const ssize_t n = write(fd, octets.data() + fait, octets.size() - fait);
            if (n <= 0) {
                close(fd);
                unlink(nom_.c_str());
                throw ErreurReleve(
                    "Le relev\xE9 ne peut pas \xEAtre lu : pas de place pour un fichier temporaire.");
            }
            fait += static_cast<std::size_t>(n);
        }
        close(fd);
    }
    ~Temporaire() { unlink(nom_.c_str()); }
    Temporaire(const Temporaire&) = delete;
    Temporaire& operator=(const Temporaire&) = delete;
    const std::string& Nom() const { return nom_; }

private:
    std::string nom_;
};

int Ligne(std::string_view texte, std::size_t position, std::size_t& depuis, int& ligne)
{
    for (; depuis < position && depuis < texte.size(); ++depuis)
        if (texte[depuis] == '\n')
            ++ligne;
    return ligne;
}

} // namespace

bool EstOfx(std::string_view octets)
{
    const std::string_view debut = octets.substr(0, 4096);
    return debut.find("OFXHEADER") != std::string_view::npos ||
           Cherche(debut, "<OFX>", 0) != std::string_view::npos;
}

Releve LitOfx(std::string_view octets)
{
    VerifieContenu(octets);
    Releve r;
    r.format = "OFX";
    const Encodage enc = DetecteEncodage(octets);

    const auto racine = Cherche(octets, "<OFX>", 0);
    if (racine == std::string_view::npos)
        throw ErreurReleve("Ce fichier n'est pas un relev\xE9 OFX : la balise <OFX> manque.");
    int nbLignes = 1;
    for (char c : octets)
        nbLignes += c == '\n';
    if (Cherche(octets, "</OFX>", racine) == std::string_view::npos)
        throw ErreurReleve(AvecLigne(nbLignes,
                                     "le relev\xE9 s'arr\xEAte avant sa fin (\xAB </OFX> \xBB manque) : "
                                     "le fichier est peut-\xEAtre tronqu\xE9."));

    std::vector<Brute> brutes;
    std::size_t compte = 0;
    int ligne = 1;
    // The next closing tags are looked for again only once passed: one pass over the file.
    constexpr auto Aucun = std::string_view::npos;
    std::size_t finBloc = 0, finListe = 0;
    bool finBlocVue = false, finListeVue = false;
    auto suivante = [&](std::string_view balise, std::size_t& cache, bool& vue, std::size_t depuis) {
        if (!vue || (cache != Aucun && cache < depuis)) {
            cache = Cherche(octets, balise, depuis);
            vue = true;
        }
        return cache;
    };
    for (auto p = Cherche(octets, "<STMTTRN>", racine); p != Aucun;) {
        const auto suivant = Cherche(octets, "<STMTTRN>", p + 1);
        auto fin = suivante("</STMTTRN>", finBloc, finBlocVue, p + 1);
        if (fin == Aucun || (suivant != Aucun && suivant < fin))
            fin = suivant;
        if (const auto liste = suivante("</BANKTRANLIST>", finListe, finListeVue, p + 1);
            liste != Aucun && liste < fin)
            fin = liste;
        const std::string_view bloc = octets.substr(p, fin == Aucun ? Aucun : fin - p);
        brutes.push_back(
            {Ligne(octets, p, compte, ligne), Valeur(bloc, "<DTPOSTED>"), Valeur(bloc, "<TRNAMT>")});
        p = suivant;
    }

    // libofx takes more than linear time over a long list of transactions: a long statement of
    // one account goes through it in parts, each the whole file with a slice of the list.
    std::vector<std::size_t> debuts;
    for (auto p = Cherche(octets, "<STMTTRN>", racine); p != std::string_view::npos;
         p = Cherche(octets, "<STMTTRN>", p + 1))
        debuts.push_back(p);
    const auto liste = Cherche(octets, "</BANKTRANLIST>", racine);
    const bool uneListe = liste != std::string_view::npos && !debuts.empty() && debuts.back() < liste &&
                          Cherche(octets, "<BANKTRANLIST>", Cherche(octets, "<BANKTRANLIST>", racine) + 1) ==
                              std::string_view::npos &&
                          Cherche(octets, "</BANKTRANLIST>", liste + 1) == std::string_view::npos;
    constexpr std::size_t Tranche = 400;
    Collecte collecte;
    ofx_ERROR_msg = ofx_WARNING_msg = ofx_INFO_msg = ofx_STATUS_msg = ofx_PARSER_msg = 0;
    auto lit = [&](std::string_view texte) {
        const Temporaire fichier(texte);
        const std::unique_ptr<void, int (*)(LibofxContextPtr)> ctx(libofx_get_new_context(),
                                                                   libofx_free_context);
        ofx_set_account_cb(ctx.get(), SurCompte, &collecte);
        ofx_set_transaction_cb(ctx.get(), SurTransaction, &collecte);
        libofx_proc_file(ctx.get(), fichier.Nom().c_str(), AUTODETECT);
    };
    if (!uneListe || debuts.size() <= Tranche) {
        lit(octets);
    } else {
        const std::string_view avant = octets.substr(0, debuts.front()), apres = octets.substr(liste);
        for (std::size_t k = 0; k < debuts.size(); k += Tranche) {
            const std::size_t fin = k + Tranche < debuts.size() ? debuts[k + Tranche] : liste;
            std::string partie;
            partie.reserve(avant.size() + (fin - debuts[k]) + apres.size());
            partie.append(avant).append(octets.substr(debuts[k], fin - debuts[k])).append(apres);
            lit(partie);
        }
    }
    if (collecte.transactions.size() != brutes.size())
        throw ErreurReleve(AvecLigne(brutes.empty() ? 1 : brutes.back().ligne,
                                     "ce relev\xE9 OFX est endommag\xE9 : " + std::to_string(brutes.size()) +
                                         " op\xE9rations \xE9"
                                         "crites, " +
                                         std::to_string(collecte.transactions.size()) + " lisibles."));
    bool a = false;
    r.compteBanque = Texte1252(collecte.compte, enc.utf8 || EstUtf8(collecte.compte), a);
    for (std::size_t i = 0; i < brutes.size(); ++i) {
        const auto& b = brutes[i];
        const auto& d = collecte.transactions[i];
        Operation op;
        op.ligne = b.ligne;
        // DTPOSTED: yyyymmdd, then an optional time and time zone, which do not change the day
        // the bank gives.
        bool chiffres = b.date.size() >= 8;
        for (std::size_t k = 0; k < 8 && chiffres; ++k)
            chiffres = b.date[k] >= '0' && b.date[k] <= '9';
        if (!chiffres) {
            r.refusees.push_back({b.ligne, "date illisible \xAB " + b.date.substr(0, 40) + " \xBB"});
            continue;
        }
        op.date = {std::atoi(b.date.substr(0, 4).c_str()), std::atoi(b.date.substr(4, 2).c_str()),
                   std::atoi(b.date.substr(6, 2).c_str())};
        if (!DateExiste(op.date.annee, op.date.mois, op.date.jour)) {
            r.refusees.push_back({b.ligne, "date impossible \xAB " + b.date.substr(0, 40) + " \xBB"});
            continue;
        }
        const auto montant = LitCentimes(b.montant);
        if (!montant) {
            r.refusees.push_back(
                {b.ligne, b.montant.empty() ? std::string("montant absent")
                                            : "montant illisible \xAB " + b.montant.substr(0, 40) + " \xBB"});
            continue;
        }
        op.centimes = *montant;
        op.id = d.id;
        // libofx hands texts over in UTF-8 when it converted them, else as the file has them.
        const std::string& texte = !d.nom.empty() ? d.nom : d.memo;
        op.libelle = Texte1252(texte, EstUtf8(texte), op.approche);
        r.operations.push_back(std::move(op));
    }
    return r;
}
