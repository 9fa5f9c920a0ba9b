#pragma once

#include "import/memory.h"

#include <QDialog>
#include <string>
#include <vector>

class Messages;
class QTableWidget;

// "Règles d'affectation": the user's ordered rules "la description contient ... -> poste ...",
// tried before the learned proposals of the import.
class TRegles : public QDialog
{
    Q_OBJECT
public:
    TRegles(Messages& messages, MemoireImport& memoire, QWidget* parent = nullptr);

    // The rules of the memory, against the categories list; `nouvelle`, when given, is added
    // first and selected, its text ready to be shortened.
    void Charge(const std::vector<std::string>& postes, const RegleImport* nouvelle = nullptr);

private:
    void AjouteRangee(int rangee, const RegleImport& regle);
    void Deplace(int sens);
    void Valide();

    Messages& messages_;
    MemoireImport& memoire_;
    std::vector<std::string> postes_;
    QTableWidget* table_;
};
