#pragma once

#include "app/conflict_merge.h"

#include <QDialog>
#include <vector>

class QListWidget;

// The entries of a conflict copy of the ledger that this ledger lacks, account by account, each
// with its tick: the duplicates (said why) unticked, the others ticked. "Reprendre" takes the
// ticked ones in. A list of its own: the statement import's window is not one another window
// can open on entries that are not a statement's.
class TRepriseCopie : public QDialog
{
    Q_OBJECT
public:
    TRepriseCopie(const QString& copie, std::vector<CompteRepris> comptes, QWidget* parent = nullptr);
    // The accounts with the ticks as the user left them.
    std::vector<CompteRepris> Choix() const;

private:
    std::vector<CompteRepris> comptes_;
    QListWidget* liste_;
};
