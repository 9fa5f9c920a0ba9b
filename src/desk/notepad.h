#pragma once

#include "common/data_owner.h"

#include <string>
#include <vector>

// The notepad's file: the base path up to its first "." (excluded), then ".bnt".
std::string FichierNotes(const std::string& base);

// The text field that holds the notes, their only copy in memory. Lines are Windows-1252
// bytes without line ends.
class TexteNotes
{
public:
    virtual ~TexteNotes() = default;
    virtual std::vector<std::string> Lignes() const = 0;
    // Puts the lines in place of the text, which then counts as unchanged.
    virtual void Remplace(const std::vector<std::string>& lignes) = 0;
    // Changed by the user since the last load or save.
    virtual bool Modifie() const = 0;
    virtual void MarqueEnregistre() = 0;
    virtual void MarqueModifie() = 0;
    // Whether the user may edit the text.
    virtual void PermetSaisie(bool permis) = 0;
};

// The lines held in memory while no text field shows them.
class NotesEnMemoire : public TexteNotes
{
public:
    std::vector<std::string> Lignes() const override { return lignes_; }
    void Remplace(const std::vector<std::string>& lignes) override
    {
        lignes_ = lignes;
        modifie_ = false;
    }
    bool Modifie() const override { return modifie_; }
    void MarqueEnregistre() override { modifie_ = false; }
    void MarqueModifie() override { modifie_ = true; }
    void PermetSaisie(bool) override {}

private:
    std::vector<std::string> lignes_;
    bool modifie_ = false;
};

// The notepad in the load and save sequences. The text stays read-only until its file has
// been read (or found missing): changes made after a failed load could never be saved.
class BlocNotes : public Proprietaire
{
public:
    // The lines in memory until a text field is attached.
    BlocNotes();
    explicit BlocNotes(TexteNotes& texte);
    BlocNotes(const BlocNotes&) = delete;
    BlocNotes& operator=(const BlocNotes&) = delete;

    // `texte` takes the lines and holds them from now on, a change not yet saved included.
    void Attache(TexteNotes& texte);
    // The lines go back to memory, when the field that held them goes.
    void Detache(TexteNotes& texte);

    // A missing file means no notes. Throws ErreurFichier when it cannot be read.
    std::string Extension() const override { return ".bnt"; }
    void Charge(const std::string& base) override;
    // Only when the text was changed; an empty text makes an empty file, or the one empty line
    // that the file read held. Throws ErreurFichier when it cannot be written. The text counts
    // as changed until the batch went through.
    void Sauve(const std::string& base) override;
    void Enregistre() override;
    bool Modifie() const override;

    // The notes and their flag, for the undo list.
    using Etat = EtatLignes;
    Etat Cliche() const { return {texte_->Lignes(), herite_ || texte_->Modifie()}; }
    void Restaure(const Etat& e);

private:
    void Passe(TexteNotes& texte);

    NotesEnMemoire memoire_;
    TexteNotes* texte_;
    bool charge_ = false;
    // A change made in the text that held the lines before.
    bool herite_ = false;
    // The field cannot tell no line from one empty line: a file of one empty line is written
    // back so while the text stays empty.
    bool uneLigneVide_ = false;
};
