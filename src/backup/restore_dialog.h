#pragma once

#include "backup/backups.h"

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class TRestauration;
}

// The list of backups, newest first, to choose the one to restore: its date and time, the
// ledger's number of entries and last entry date, its size on disk. Two backups of one second
// are told apart by the later one's rank after its time ("(2e)") and, under the list, by what
// the chosen one holds: its files by name and its exact size.
class TRestauration : public QDialog
{
    Q_OBJECT
public:
    explicit TRestauration(QWidget* parent = nullptr);
    ~TRestauration() override;

    void Montre(const std::vector<InfoSauvegarde>& liste);
    // The row chosen, -1 when none.
    int Choix() const;

private:
    void MontreDetail();

    std::unique_ptr<Ui::TRestauration> ui_;
    std::vector<InfoSauvegarde> liste_;
};

// What the line under the list says of a backup: "2e sauvegarde de cette seconde. 3 fichiers :
// Budget.cpt, Budget.pst, Budget.bgt ; 12 345 octets."
QString TexteDetail(const InfoSauvegarde& s);

// "850 o", "12 Ko", "3,4 Mo": the size as a person reads it.
QString TexteTailleLue(std::uint64_t octets);
