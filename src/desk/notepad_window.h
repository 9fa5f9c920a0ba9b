#pragma once

#include "desk/notepad.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <memory>

class Messages;

namespace Ui {
class TBnotes;
}

// The notes' text field, their only copy. It holds what the notepad file can: a character
// that Windows-1252 lacks is refused where it is typed, pasted, dropped or set through the
// accessibility interface, and a line break within a paragraph (Shift+Enter) is an ordinary
// line end. Tab types a tab and Ctrl+Tab leaves; Enter never reaches the window's buttons.
class MemoNotes : public QPlainTextEdit, public TexteNotes
{
    Q_OBJECT
public:
    explicit MemoNotes(QWidget* parent = nullptr);

    // Where the refusals are told.
    void Signale(Messages& messages) { messages_ = &messages; }

    // Read from the document's blocks: a whole-text copy would turn no-break spaces into
    // spaces.
    std::vector<std::string> Lignes() const override;
    void Remplace(const std::vector<std::string>& lignes) override;
    bool Modifie() const override;
    void MarqueEnregistre() override;
    void MarqueModifie() override;
    void PermetSaisie(bool permis) override;

    // The characters from `debut` to `fin` replaced by `texte`, as the accessibility interface
    // asks: refused whole, with the message, like a paste.
    void RemplaceAcces(int debut, int fin, const QString& texte);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void inputMethodEvent(QInputMethodEvent* evenement) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // False, with the message, when the text holds a character the file cannot.
    bool Accepte(const QString& texte);

    Messages* messages_ = nullptr;
};

// "Bloc-notes": free notes kept in their own data file, the last of the load and save
// sequences. While the window exists its text field holds the notes.
class TBnotes : public QDialog
{
    Q_OBJECT
public:
    TBnotes(Messages& messages, BlocNotes& bloc, QWidget* parent = nullptr);
    ~TBnotes() override;

    BlocNotes& Bloc() { return bloc_; }
    // For a run that may write nothing: the notes are shown, never changed.
    void SetLectureSeule(bool lectureSeule);

    void fermerClicked();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    BlocNotes& bloc_;
    std::unique_ptr<Ui::TBnotes> ui_;
};
