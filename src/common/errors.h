/*
 * Carries the core's two failures to whoever catches them, each with its French message ready in
 * what(). The static functions build the exception and return it, so the caller writes the throw
 * itself. File errors also keep the name they were given; SauveGroupe passes the name it was
 * called with, not the link's target.
 */
#pragma once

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

// A data file that cannot be read or written.
class ErreurFichier : public std::runtime_error
{
public:
    ErreurFichier(const std::string& texte, std::string fichier)
        : std::runtime_error(texte), fichier_(std::move(fichier))
    {}
    static ErreurFichier Ouverture(const std::string& nom)
    {
        return ErreurFichier("Ne peut ouvrir le fichier " + nom, nom);
    }
    static ErreurFichier Creation(const std::string& nom)
    {
        // The literal is cut after \xE9 because a hex escape takes every hex digit that follows,
        // and the "e" of "er" is one.
        return ErreurFichier("Ne peut cr\xE9"
                             "er le fichier " +
                                 nom,
                             nom);
    }
    // `plafond` is display text, already formatted: ChargeOctets passes TexteTaille's result, so a
    // .bnt file over its bound reads "dépasse 16 Mo".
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
                                 " est un lien pos\xE9 par un autre utilisateur dans un dossier partag\xE9 : "
                                 "il n'est ni lu ni enregistr\xE9.",
                             nom);
    }
    // The file's name, as the message gives it.
    const std::string& Fichier() const { return fichier_; }

private:
    std::string fichier_;
};
