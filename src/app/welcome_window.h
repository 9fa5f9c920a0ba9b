#pragma once

#include <QDialog>
#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class Dossier;
class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

// The ready list of household categories, each ticked: the user unticks what he does not want.
class TPostesCourants : public QDialog
{
    Q_OBJECT
public:
    explicit TPostesCourants(QWidget* parent = nullptr);
    // The names ticked, as the list shows them.
    QStringList Coches() const;
    static QStringList Proposes();

private:
    QListWidget* liste_;
};

// The first start's welcome, in the ledger's place while the data folder has no account: what
// the program keeps and the first steps in their order. It writes nothing itself; what its
// steps add is saved by "Quitter" like any other change. It leaves when the user goes to the
// ledger ("Saisie").
class TAccueil : public QScrollArea
{
    Q_OBJECT
public:
    // What its steps do: the program's own commands; the welcome only says where they are.
    struct Etapes
    {
        // The account card; afterwards the first account is the current one.
        std::function<void()> creeCompte;
        // The ready categories the user kept.
        std::function<void(const std::vector<std::string>& noms)> ajoutePostes;
        // Opens the ledger; whatever triggers it ends the welcome.
        QAction* saisie;
        QAction* importer;
        // Commands that may change the accounts or the categories (undo, redo): the counts
        // are told again after them.
        std::vector<QAction*> changent;
    };
    TAccueil(Etapes etapes, const Dossier& dossier, QMdiArea& zone, QMdiSubWindow& budget);
    ~TAccueil() override;

    void CreeCompte();
    void ChoisitPostes();
    void Saisit();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Actualise();

    Etapes etapes_;
    const Dossier& dossier_;
    QMdiArea& zone_;
    QMdiSubWindow& budget_;
    QLabel* etatCompte_;
    QLabel* etatPostes_;
};
