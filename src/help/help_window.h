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

// The user manual: its contents list, a search over every page, and the page itself. It also
// watches the help key in the whole program, so that F1 in a window opens that window's page.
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
