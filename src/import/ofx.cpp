#include "import/ofx.h"

#include "common/file_io.h"
#include "common/text.h"

#include <libofx/libofx.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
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
    std::string_view bloc; // its texts are read from here only when libofx's will not do
};

// The five entities of SGML and XML, and numbered characters of one byte, as the file wrote them.
std::string SansEntites(std::string_view t)
{
    std::string r;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '&') {
            const auto fin = t.find(';', i);
            if (fin != std::string_view::npos && fin - i <= 6) {
                const std::string_view nom = t.substr(i + 1, fin - i - 1);
                char c = 0;
                if (nom == "amp")
                    c = '&';
                else if (nom == "lt")
                    c = '<';
                else if (nom == "gt")
                    c = '>';
                else if (nom == "quot")
                    c = '"';
                else if (nom == "apos")
                    c = '\'';
                else if (nom.size() >= 2 && nom[0] == '#' &&
                         nom.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
                    const int v = std::atoi(std::string(nom.substr(1)).c_str());
                    if (v >= 32 && v < 127)
                        c = static_cast<char>(v);
                }
                if (c != 0) {
                    r += c;
                    i = fin;
                    continue;
                }
            }
        }
        r += t[i];
    }
    return r;
}

// The character set the header declares: UTF-8 or not. OFX 1 writes ENCODING:UTF-8 or
// ENCODING:USASCII with CHARSET:1252; OFX 2 is XML, UTF-8 unless its declaration says otherwise.
bool DeclareUtf8(std::string_view entete)
{
    const std::string t = MajAZ(entete);
    if (const auto p = t.find("ENCODING:"); p != std::string::npos)
        return Rogne(std::string_view(t).substr(p + 9, t.find_first_of("\r\n", p) - p - 9))
            .starts_with("UTF");
    if (const auto p = t.find("ENCODING=\""); p != std::string::npos)
        return std::string_view(t).substr(p + 10).starts_with("UTF");
    return t.find("<?XML") != std::string::npos;
}

// "-45.2000" is -45.20: the zeros past the cent are dropped; nothing else is.
std::string AuCentime(std::string montant)
{
    const auto virgule = montant.find_last_of(".,");
    if (virgule == std::string::npos)
        return montant;
    auto fin = montant.find_first_not_of("0123456789", virgule + 1);
    if (fin == std::string::npos)
        fin = montant.size();
    std::size_t garde = fin;
    while (garde > virgule + 3 && montant[garde - 1] == '0')
        --garde;
    montant.erase(garde, fin - garde);
    return montant;
}

int SurCompte(const OfxAccountData data, void* p)
{
    auto& c = *static_cast<OfxLu*>(p);
    if (data.account_id_valid && c.compte.empty())
        c.compte = data.account_id;
    return 0;
}

int SurTransaction(const OfxTransactionData data, void* p)
{
    auto& c = *static_cast<OfxLu*>(p);
    OfxLu::Transaction d;
    if (data.fi_id_valid)
        d.id = std::string(data.fi_id, strnlen(data.fi_id, sizeof data.fi_id));
    if (data.name_valid)
        d.nom = std::string(data.name, strnlen(data.name, sizeof data.name));
    if (data.memo_valid)
        d.memo = std::string(data.memo, strnlen(data.memo, sizeof data.memo));
    if (data.account_id_valid)
        d.compte = std::string(data.account_id, strnlen(data.account_id, sizeof data.account_id));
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

bool enfantsEnPanne = false;
LecteurOfx lecteur = nullptr;

void Lit(std::string_view texte, OfxLu& collecte)
{
    if (lecteur) {
        lecteur(texte, collecte);
        return;
    }
    const Temporaire fichier(texte);
    const std::unique_ptr<void, int (*)(LibofxContextPtr)> ctx(libofx_get_new_context(), libofx_free_context);
    ofx_set_account_cb(ctx.get(), SurCompte, &collecte);
    ofx_set_transaction_cb(ctx.get(), SurTransaction, &collecte);
    libofx_proc_file(ctx.get(), fichier.Nom().c_str(), AUTODETECT);
}

void Ajoute(std::string& sortie, const std::string& texte)
{
    const auto n = static_cast<std::uint32_t>(texte.size());
    sortie.append(reinterpret_cast<const char*>(&n), sizeof n).append(texte);
}

bool Prend(std::string_view& entree, std::string& texte)
{
    std::uint32_t n;
    if (entree.size() < sizeof n)
        return false;
    std::memcpy(&n, entree.data(), sizeof n);
    entree.remove_prefix(sizeof n);
    if (entree.size() < n)
        return false;
    texte.assign(entree.substr(0, n));
    entree.remove_prefix(n);
    return true;
}

// What a child sends back: the account, then each transaction's four texts, each text behind
// its length.
std::string Serialise(const OfxLu& c)
{
    std::string s;
    Ajoute(s, c.compte);
    for (const auto& t : c.transactions) {
        Ajoute(s, t.id);
        Ajoute(s, t.nom);
        Ajoute(s, t.memo);
        Ajoute(s, t.compte);
    }
    return s;
}

bool Deserialise(std::string_view s, OfxLu& c)
{
    std::string compte;
    if (!Prend(s, compte))
        return false;
    if (c.compte.empty())
        c.compte = compte;
    while (!s.empty()) {
        OfxLu::Transaction d;
        if (!Prend(s, d.id) || !Prend(s, d.nom) || !Prend(s, d.memo) || !Prend(s, d.compte))
            return false;
        c.transactions.push_back(std::move(d));
    }
    return true;
}

// The parts of a long statement, read side by side in child processes: libofx keeps its parser
// in globals, so threads cannot share it, and each of its calls pays a fixed cost that parts in
// a row would add up. A child writes only to its pipe and ends with _exit, touching nothing of
// the program. A child that fails, or does not answer in time, is stopped and its parts are read
// here instead, in order: the result is the same, only slower.
void LitParties(const std::vector<std::string>& parties, OfxLu& collecte)
{
    const std::size_t coeurs = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t enfants = std::min(parties.size(), coeurs);
    struct Enfant
    {
        std::size_t debut = 0, fin = 0;
        pid_t pid = -1;
        int fd = -1;
        std::string recu;
    };
    std::vector<Enfant> groupe;
    for (std::size_t k = 0; k < enfants; ++k) {
        Enfant& e = groupe.emplace_back();
        e.debut = parties.size() * k / enfants;
        e.fin = parties.size() * (k + 1) / enfants;
    }
    if (enfants > 1)
        for (auto& e : groupe) {
            int tube[2];
            if (::pipe2(tube, O_CLOEXEC) != 0)
                continue;
            std::fflush(nullptr);
            e.pid = ::fork();
            if (e.pid == 0) {
                ::close(tube[0]);
                if (enfantsEnPanne)
                    ::_exit(1);
                OfxLu c;
                for (std::size_t i = e.debut; i < e.fin; ++i)
                    Lit(parties[i], c);
                ::_exit(EcritToutSansSeam(tube[1], Serialise(c)) ? 0 : 1);
            }
            ::close(tube[1]);
            if (e.pid < 0)
                ::close(tube[0]);
            else
                e.fd = tube[0];
        }

    // Everything received within the delay, from every child at once.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::vector<pollfd> attente;
        for (const auto& e : groupe)
            if (e.fd >= 0)
                attente.push_back({e.fd, POLLIN, 0});
        const auto reste =
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        if (attente.empty() || reste.count() <= 0)
            break;
        if (::poll(attente.data(), attente.size(), static_cast<int>(reste.count())) < 0 && errno != EINTR)
            break;
        for (auto& e : groupe) {
            const auto it =
                std::find_if(attente.begin(), attente.end(), [&](const pollfd& p) { return p.fd == e.fd; });
            if (e.fd < 0 || it == attente.end() || it->revents == 0)
                continue;
            char tampon[65536];
            const ssize_t n = ::read(e.fd, tampon, sizeof tampon);
            if (n > 0) {
                e.recu.append(tampon, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(e.fd);
                e.fd = -1;
            }
        }
    }
    for (auto& e : groupe) {
        bool ok = false;
        if (e.pid > 0) {
            if (e.fd >= 0) {
                ::kill(e.pid, SIGKILL);
                ::close(e.fd);
            }
            int etat = 0;
            while (::waitpid(e.pid, &etat, 0) < 0 && errno == EINTR) {
            }
            ok = e.fd < 0 && WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
        }
        OfxLu recue;
        if (ok)
            ok = Deserialise(e.recu, recue);
        if (!ok) {
            recue = OfxLu();
            for (std::size_t i = e.debut; i < e.fin; ++i)
                Lit(parties[i], recue);
        }
        if (collecte.compte.empty())
            collecte.compte = recue.compte;
        for (auto& t : recue.transactions)
            collecte.transactions.push_back(std::move(t));
    }
}

} // namespace

void OfxEnfantsEnPanne(bool panne)
{
    enfantsEnPanne = panne;
}

void OfxLecteur(LecteurOfx l)
{
    lecteur = l;
}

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

    // A statement of securities holds trades, not a household's operations.
    if (Cherche(octets, "<INVSTMTRS>", racine) != std::string_view::npos &&
        Cherche(octets, "<STMTRS>", racine) == std::string_view::npos &&
        Cherche(octets, "<CCSTMTRS>", racine) == std::string_view::npos)
        throw ErreurReleve("Ce fichier OFX est un relev\xE9 de titres : non pris en charge.");
    // The header's character set against the bytes: when they disagree (and the texts are not
    // plain ASCII), the bytes are believed, and the texts are taken as the file wrote them.
    const bool ascii = std::all_of(octets.begin(), octets.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool faux = !ascii && DeclareUtf8(octets.substr(0, racine)) != enc.utf8;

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
            {Ligne(octets, p, compte, ligne), Valeur(bloc, "<DTPOSTED>"), Valeur(bloc, "<TRNAMT>"), bloc});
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
    constexpr std::size_t Tranche = 600;
    OfxLu collecte;
    ofx_ERROR_msg = ofx_WARNING_msg = ofx_INFO_msg = ofx_STATUS_msg = ofx_PARSER_msg = 0;
    if (!uneListe || debuts.size() <= Tranche) {
        Lit(octets, collecte);
    } else {
        const std::string_view avant = octets.substr(0, debuts.front()), apres = octets.substr(liste);
        std::vector<std::string> parties;
        for (std::size_t k = 0; k < debuts.size(); k += Tranche) {
            const std::size_t fin = k + Tranche < debuts.size() ? debuts[k + Tranche] : liste;
            std::string& partie = parties.emplace_back();
            partie.reserve(avant.size() + (fin - debuts[k]) + apres.size());
            partie.append(avant).append(octets.substr(debuts[k], fin - debuts[k])).append(apres);
        }
        LitParties(parties, collecte);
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
        const auto montant = LitCentimes(AuCentime(b.montant));
        if (!montant) {
            bool adapte = false;
            const std::string ecrit = Texte1252(b.montant.substr(0, 40), enc.utf8, adapte);
            const auto virgule = b.montant.find_last_of(".,");
            const bool fin = virgule != std::string::npos && b.montant.size() > virgule + 3 &&
                             LitCentimes(b.montant.substr(0, virgule + 3)).has_value();
            r.refusees.push_back({b.ligne, b.montant.empty() ? std::string("montant absent")
                                           : fin ? "montant plus fin que le centime \xAB " + ecrit + " \xBB"
                                                 : "montant illisible \xAB " + ecrit + " \xBB"});
            continue;
        }
        op.centimes = *montant;
        op.id = d.id;
        op.compteBanque =
            d.compte.empty() ? r.compteBanque : Texte1252(d.compte, enc.utf8 || EstUtf8(d.compte), a);
        if (std::find(r.comptes.begin(), r.comptes.end(), op.compteBanque) == r.comptes.end())
            r.comptes.push_back(op.compteBanque);
        if (faux || (d.nom.empty() && d.memo.empty())) {
            // The texts as the file wrote them, in the characters its bytes are in.
            std::string nom = SansEntites(Valeur(b.bloc, "<NAME>"));
            if (nom.empty())
                nom = SansEntites(Valeur(b.bloc, "<MEMO>"));
            const std::string cheque = nom.empty() ? Valeur(b.bloc, "<CHECKNUM>") : std::string();
            if (!nom.empty()) {
                op.libelle = Texte1252(nom, enc.utf8, op.approche);
                op.approche = op.approche || std::any_of(nom.begin(), nom.end(), [](char c) {
                                  return static_cast<unsigned char>(c) >= 0x80;
                              });
            } else if (!cheque.empty()) {
                op.libelle = "CH\xC8QUE " + Texte1252(cheque, enc.utf8, op.approche);
            }
        } else {
            // libofx hands texts over in UTF-8 when it converted them, else as the file has them.
            const std::string& texte = !d.nom.empty() ? d.nom : d.memo;
            op.libelle = Texte1252(texte, EstUtf8(texte), op.approche);
        }
        r.operations.push_back(std::move(op));
    }
    // The bank's closing balance, for the check against the pointed balance after the import.
    if (r.comptes.size() <= 1) {
        const auto solde = Cherche(octets, "<LEDGERBAL>", racine);
        if (solde != std::string_view::npos) {
            const std::string_view bloc = octets.substr(solde, 400);
            const std::string date = Valeur(bloc, "<DTASOF>");
            const auto montant = LitCentimes(AuCentime(Valeur(bloc, "<BALAMT>")));
            bool chiffres = date.size() >= 8;
            for (std::size_t k = 0; k < 8 && chiffres; ++k)
                chiffres = date[k] >= '0' && date[k] <= '9';
            if (montant && chiffres) {
                const Date d{std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(4, 2).c_str()),
                             std::atoi(date.substr(6, 2).c_str())};
                if (DateExiste(d.annee, d.mois, d.jour))
                    r.solde = Releve::Solde{d, *montant};
            }
        }
    }
    return r;
}
