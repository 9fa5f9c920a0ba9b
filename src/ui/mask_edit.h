#pragma once

#include <QLineEdit>

// The date field dd/mm/yyyy: day and month digits optional, year digits required. Its text
// is always ten characters, a position left empty reading as a space, so that the empty
// field reads "  /  /    ".
class MaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    QString Texte() const;
    // Spaces and "_" stand for empty positions.
    void SetTexte(const QString& texte);
    bool EstVide() const { return Texte() == QStringLiteral("  /  /    "); }

protected:
    // Typing starts at the day: an empty field puts the cursor there, a filled one is selected
    // whole so that typing replaces it.
    void focusInEvent(QFocusEvent* e) override;
    // A click in an empty field puts the cursor at the day too: anywhere else the digits typed
    // would run past the mask's end and be lost.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
