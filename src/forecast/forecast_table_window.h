#pragma once

#include "forecast/forecast_list.h"

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

class Horloge;
class QLineEdit;
class Postes;
namespace Ui {
class TTableauP;
}

// "Tableau prévisionnel": the twelve planned amounts of one year and category, in the data
// folder's forecast list.
class TTableauP : public QDialog
{
    Q_OBJECT
public:
    TTableauP(const Horloge& horloge, Previsions& table, const Postes& postes, QWidget* parent = nullptr);
    ~TTableauP() override;

    Previsions& Table() { return table_; }
    const Previsions& Table() const { return table_; }

    // The fields from the list, for the current year and category.
    void LitPrevi();
    // A list whose file could not be read takes no amounts that could never be saved.
    void SetLectureSeule(bool lectureSeule);
    // The fields back into the list, when a key was pressed in them since they were read.
    void EcritPrevi();

    // Every way of closing writes the amounts back first.
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Ouverture();
    void anneeChanged(int annee);
    void posteChanged(const QString& texte);
    void Saisie();
    void FocusAuPremierMois();
    bool APoste() const { return !poste_.empty(); }

    const Horloge& horloge_;
    Previsions& table_;
    const Postes& postes_;
    std::unique_ptr<Ui::TTableauP> ui_;
    std::array<QLineEdit*, 12> champs_{};
    int annee_ = 0;
    std::string poste_;
    bool lectureSeule_ = false;
    bool previSaisie_ = false;
};
