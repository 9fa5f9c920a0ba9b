#pragma once

#include "import/csv.h"
#include "import/import.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class Budget;
class Comptes;
class Messages;
class ModeleApercu;
class TRegles;
struct RegleImport;
class Postes;
namespace Ui {
class TImport;
}

// "Importer un relevé...": picks a statement file, shows what it holds before anything
// changes, and files the ticked lines into the chosen account.
class TImport : public QDialog
{
    Q_OBJECT
public:
    TImport(Messages& messages, Budget& budget, Postes& postes, const Comptes& comptes,
            MemoireImport& memoire, QWidget* parent = nullptr);
    ~TImport() override;

    // The file chooser; tests put their own in its place.
    void SetChoixFichier(std::function<QString()> choix) { choixFichier_ = std::move(choix); }
    // The command: a file is chosen, read and shown; the ledger's month on screen must have
    // been written back. False when nothing was imported.
    bool Lance(const std::string& compteCourant);
    // After an import: the account it went to, and the bank's closing balance if the file gave one.
    const std::string& CompteImporte() const { return compteImporte_; }
    const std::optional<Releve::Solde>& SoldeReleve() const { return soldeReleve_; }
    // Reads the file and fills the preview; false, with the message shown, when it is refused.
    bool Prepare(const std::string& chemin, const std::string& compteCourant);

    // The statement's transactions the window holds, read or previewed: none once it closed.
    std::size_t OperationsTenues() const;

    // "Règles d'affectation", also opened from the menu.
    TRegles& Regles();

    // Columns of the preview grid.
    enum { ColCoche, ColDate, ColDescription, ColDepenses, ColRecettes, ColPoste, ColRemarque, NbCols };

    // Closed, imported or abandoned, the window lets go of the statement and its preview.
    void done(int resultat) override;

private:
    void Oublie();
    void RemplitPostes();
    void Relit();
    void Analyse();
    void Remplit();
    void Resume();
    // The lines their month cannot take, marked again after the ticks changed.
    void Recompte();
    void CompteChoisi();
    void ProposeCompte();
    void BanqueChoisie();
    void PosteChoisi(int index);
    void Importe();
    // The rules window from the preview, `nouvelle` added first; the proposals are made again.
    void OuvreRegles(const RegleImport* nouvelle);
    ColonnesCsv ColonnesChoisies() const;

    Messages& messages_;
    Budget& budget_;
    Postes& postes_;
    const Comptes& comptes_;
    MemoireImport& memoire_;
    std::function<QString()> choixFichier_;
    std::unique_ptr<Ui::TImport> ui_;

    std::string chemin_, nomFichier_;
    // The ledger's account on screen when the command started, and the file's bank account shown.
    std::string compteCourant_, compteBanque_;
    std::string compteImporte_;
    std::optional<Releve::Solde> soldeReleve_;
    Releve releve_;
    LectureCsv csv_;
    bool estCsv_ = false;
    Apercu apercu_;
    // The lines while no account is chosen, and whether the statement was just read.
    Apercu enAttente_;
    bool nouveau_ = false;
    ModeleApercu* modele_;
    TRegles* regles_ = nullptr;
};
