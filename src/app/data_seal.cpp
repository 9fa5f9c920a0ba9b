#include "app/data_seal.h"

#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr std::string_view EnTete = "VARNEL-SCEAU 1";
constexpr std::string_view LigneHote = "Ordinateur ";
constexpr std::string_view LigneInstant = "Instant ";
constexpr std::string_view LigneFichier = "Fichier\t";
constexpr std::string_view Fin = "FIN";

bool TexteSimple(std::string_view t)
{
    for (const char c : t)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    return true;
}

template <class T> bool Nombre(std::string_view t, T& n, int base = 10)
{
    if (t.empty() || t.size() > 20)
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n, base);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// "dd/mm/yyyy hh:mm:ss"
bool LitInstant(std::string_view t, Instant& i)
{
    if (t.size() != 19 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    return Nombre(t.substr(0, 2), i.date.jour) && Nombre(t.substr(3, 2), i.date.mois) &&
           Nombre(t.substr(6, 4), i.date.annee) && Nombre(t.substr(11, 2), i.heure.heures) &&
           Nombre(t.substr(14, 2), i.heure.minutes) && Nombre(t.substr(17, 2), i.heure.secondes);
}

std::string Hex(const Empreinte128& v)
{
    char t[33];
    std::snprintf(t, sizeof t, "%016llx%016llx", static_cast<unsigned long long>(v.haut),
                  static_cast<unsigned long long>(v.bas));
    return t;
}

std::string Liste(const std::vector<std::string>& noms)
{
    std::string r;
    for (std::size_t i = 0; i < noms.size(); ++i) {
        r += i == 0 ? "" : i + 1 == noms.size() ? " et " : ", ";
        r += noms[i];
    }
    return r;
}

} // namespace

std::string FormateSceau(const Sceau& s)
{
    std::string hote = s.hote.substr(0, 255);
    for (auto& c : hote)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    std::string t = std::string(EnTete) + "\n" + std::string(LigneHote) + hote + "\n" +
                    std::string(LigneInstant) + TexteDate(s.instant.date) + " " +
                    TexteHeure(s.instant.heure) + "\n";
    for (const auto& f : s.fichiers)
        t += std::string(LigneFichier) + std::to_string(f.taille) + "\t" + Hex(f.empreinte) + "\t" + f.nom +
             "\n";
    return t + std::string(Fin) + "\n";
}

std::optional<Sceau> LitSceau(std::string_view texte)
{
    if (texte.size() > TailleMaxSceau)
        return std::nullopt;
    std::vector<std::string_view> lignes;
    for (std::size_t debut = 0; debut < texte.size();) {
        const auto lf = texte.find('\n', debut);
        if (lf == std::string_view::npos)
            return std::nullopt; // cut short
        lignes.push_back(texte.substr(debut, lf - debut));
        debut = lf + 1;
    }
    if (lignes.size() < 4 || lignes.front() != EnTete || lignes.back() != Fin ||
        !lignes[1].starts_with(LigneHote) || !lignes[2].starts_with(LigneInstant))
        return std::nullopt;
    Sceau s;
    s.hote = std::string(lignes[1].substr(LigneHote.size()));
    if (!TexteSimple(s.hote) || !LitInstant(lignes[2].substr(LigneInstant.size()), s.instant))
        return std::nullopt;
    for (std::size_t i = 3; i + 1 < lignes.size(); ++i) {
        std::string_view l = lignes[i];
        if (!l.starts_with(LigneFichier))
            return std::nullopt;
        l.remove_prefix(LigneFichier.size());
        const auto t1 = l.find('\t');
        const auto t2 = t1 == std::string_view::npos ? t1 : l.find('\t', t1 + 1);
        if (t2 == std::string_view::npos)
            return std::nullopt;
        EmpreinteFichier f;
        f.nom = std::string(l.substr(t2 + 1));
        const std::string_view hex = l.substr(t1 + 1, t2 - t1 - 1);
        if (!Nombre(l.substr(0, t1), f.taille) || hex.size() != 32 ||
            !Nombre(hex.substr(0, 16), f.empreinte.haut, 16) ||
            !Nombre(hex.substr(16), f.empreinte.bas, 16) || f.nom.empty() || !TexteSimple(f.nom) ||
            f.nom.find('/') != std::string::npos)
            return std::nullopt;
        for (const auto& autre : s.fichiers)
            if (autre.nom == f.nom)
                return std::nullopt;
        s.fichiers.push_back(std::move(f));
    }
    return s;
}

Melange Compare(const Sceau& sceau, std::int64_t tempsSceau, const std::vector<FichierPresent>& presents)
{
    Melange m;
    m.hote = sceau.hote;
    m.instant = sceau.instant;
    for (const auto& p : presents) {
        const EmpreinteFichier* scelle = nullptr;
        for (const auto& f : sceau.fichiers)
            if (f.nom == p.empreinte.nom)
                scelle = &f;
        if (scelle && *scelle == p.empreinte) {
            if (m.reference.empty() || p.empreinte.nom.ends_with(".bgt"))
                m.reference = p.empreinte.nom;
            continue;
        }
        // The seal is written last: a file written after it comes from a later save.
        (p.temps > tempsSceau ? m.plusRecents : m.plusAnciens).push_back(p.empreinte.nom);
    }
    for (const auto& f : sceau.fichiers) {
        bool present = false;
        for (const auto& p : presents)
            present = present || p.empreinte.nom == f.nom;
        if (!present)
            m.manquants.push_back(f.nom);
    }
    return m;
}

std::string MessageMelange(const Melange& m)
{
    if (m.Vide())
        return {};
    const std::string que = m.reference.empty() ? std::string("le reste des donn\xE9"
                                                              "es")
                                                : m.reference;
    std::string t;
    auto phrase = [&](const std::vector<std::string>& noms, const char* quoi) {
        if (noms.empty())
            return;
        if (!t.empty())
            t += ' ';
        t += Liste(noms);
        t += noms.size() == 1 ? " vient" : " viennent";
        t += std::string(" d'un enregistrement plus ") + quoi + " que " + que + ".";
    };
    phrase(m.plusRecents, "r\xE9"
                          "cent");
    phrase(m.plusAnciens, "ancien");
    if (!m.manquants.empty())
        t += std::string(t.empty() ? "" : " ") + Liste(m.manquants) +
             (m.manquants.size() == 1 ? " manque alors que le dernier enregistrement l'a \xE9"
                                        "crit."
                                      : " manquent alors que le dernier enregistrement les a \xE9"
                                        "crits.");
    t.pop_back(); // the colon follows
    t += " : la synchronisation avec un autre ordinateur est peut-\xEAtre en cours.";
    if (!m.hote.empty())
        t += " Le dernier enregistrement complet a \xE9t\xE9 fait sur l'ordinateur \xAB " + m.hote +
             " \xBB le " + TexteDate(m.instant.date) + " \xE0 " + TexteHeure(m.instant.heure).substr(0, 5) +
             ".";
    return t;
}
