#pragma once

#include <QDialog>
#include <QStringList>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

// The user manual: its contents list, a search over every page, and the page itself. It is
// built at the first call for it (GuetteAide), not at start-up.
class TAide : public QDialog
{
    Q_OBJECT
public:
    explicit TAide(QWidget* parent = nullptr);
    ~TAide() override;

    // Shows the page (a file of the manual, with or without "#anchor") over every window,
    // those shown modally included.
    void Montre(std::string_view page);
    // The page of the window that holds this widget (its nearest ancestor that has one), or
    // the contents page.
    static std::string_view PageDe(const QWidget* widget);
    // The address of a manual file in the program's resources.
    static QString Adresse(std::string_view fichier);

    // The files of the pages the contents list shows now (all of them, or those the search
    // found).
    QStringList PagesListees() const;
    QString PageAffichee() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Cherche(const QString& texte);
    void OuvreTrouvee();
    void SuitPage();

    QLineEdit* recherche_;
    QLabel* resultat_;
    QListWidget* sommaire_;
    QTextBrowser* page_;
    QPushButton* boutonPrecedente_;
    QPushButton* boutonSuivante_;
    // The words of each page, accents and case left out, for the search.
    std::vector<QString> textes_;
};

// Watches the help key in the whole program from the start, so that F1 in a window opens that
// window's page of the manual, whose window it builds only then.
class GuetteAide : public QObject
{
public:
    // `parent`: the manual's window's parent.
    explicit GuetteAide(QWidget* parent);
    ~GuetteAide() override;
    TAide& Aide();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget* parent_;
    TAide* aide_ = nullptr;
};
