#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>

// Texts are Windows-1252 bytes, as every text of the core.

// A text that does not read as a number.
class ErreurConversion : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    static ErreurConversion Flottant(const std::string& texte)
    {
        return ErreurConversion("'" + texte + "' n'est pas une valeur flottante correcte");
    }
    static ErreurConversion Entier(const std::string& texte)
    {
        return ErreurConversion("'" + texte + "' n'est pas une valeur enti\xE8re correcte");
    }
};

// The user's words for a system error number, so that a box says why a file failed: empty for
// 0, the number itself for one nobody meets.
inline std::string RaisonSysteme(int erreur)
{
    switch (erreur) {
    case 0:
        return {};
    case EIO:
        return "erreur d'entr\xE9"
               "e-sortie";
    case EROFS:
        return "disque en lecture seule";
    case EPERM:
    case EACCES:
        return "permission refus\xE9"
               "e";
    case ENOSPC:
        return "disque plein";
    case EDQUOT:
        return "quota de disque d\xE9pass\xE9";
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EISDIR:
        return "un dossier porte ce nom";
    case ENOTDIR:
        return "un fichier porte le nom d'un dossier";
    case ELOOP:
        return "lien symbolique refus\xE9";
    case ENAMETOOLONG:
        return "nom trop long";
    case ENOMEM:
        return "m\xE9moire insuffisante";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case EFBIG:
        return "fichier trop grand";
    case ETXTBSY:
    case EBUSY:
        return "fichier occup\xE9";
    default:
        return "erreur syst\xE8me " + std::to_string(erreur);
    }
}

// A data file that cannot be read or written.
class ErreurFichier : public std::runtime_error
{
public:
    // `erreur`: the system's error number behind it, when one is known (0 otherwise).
    ErreurFichier(const std::string& texte, std::string fichier, int erreur = 0)
        : std::runtime_error(erreur ? texte + " : " + RaisonSysteme(erreur) : texte),
          fichier_(std::move(fichier)), erreur_(erreur)
    {}
    static ErreurFichier Ouverture(const std::string& nom, int erreur = 0)
    {
        return ErreurFichier("Ne peut ouvrir le fichier " + nom, nom, erreur);
    }
    static ErreurFichier Creation(const std::string& nom, int erreur = 0)
    {
        return ErreurFichier("Ne peut cr\xE9"
                             "er le fichier " +
                                 nom,
                             nom, erreur);
    }
    static ErreurFichier TropGrand(const std::string& nom, const std::string& plafond)
    {
        return ErreurFichier("Le fichier " + nom + " d\xE9passe " + plafond +
                                 " : il est ab\xEEm\xE9 ou n'est pas un fichier de donn\xE9"
                                 "es. Il n'est pas lu, et il ne sera pas enregistr\xE9.",
                             nom);
    }
    static ErreurFichier LienRefuse(const std::string& nom)
    {
        return ErreurFichier("Le fichier " + nom +
                                 " est un lien pos\xE9 par un autre utilisateur : "
                                 "il n'est ni lu ni enregistr\xE9.",
                             nom);
    }
    // The file's name, as the message gives it.
    const std::string& Fichier() const { return fichier_; }
    // The system's error number, 0 when none is known.
    int Erreur() const { return erreur_; }

private:
    std::string fichier_;
    int erreur_ = 0;
};
