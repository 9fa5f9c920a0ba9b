#include "desk/notepad_window.h"

#include "ui/dialog.h"
#include "ui/messages.h"
#include "ui/qt_text.h"

#include "ui_notepad_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

namespace {

// Line ends as the document takes them: each one starts a new line of the file.
QString LignesSeparees(QString texte)
{
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(u'\r', u'\n');
    texte.replace(QChar::LineSeparator, u'\n');
    texte.replace(QChar::ParagraphSeparator, u'\n');
    return texte;
}

// What assistive technology reads and edits of the notes. Edits go through the field's own
// check, so that no text reaches the notes that the file could not hold.
class AccesNotes : public QAccessibleWidget,
                   public QAccessibleTextInterface,
                   public QAccessibleEditableTextInterface
{
public:
    explicit AccesNotes(MemoNotes* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType sorte) override
    {
        if (sorte == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (sorte == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(sorte);
    }
    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.multiLine = true;
        etat.selectableText = true;
        if (Memo()->isReadOnly())
            etat.readOnly = true;
        else
            etat.editable = true;
        return etat;
    }
    QString text(QAccessible::Text sorte) const override
    {
        return sorte == QAccessible::Value ? Texte() : QAccessibleWidget::text(sorte);
    }
    void setText(QAccessible::Text sorte, const QString& texte) override
    {
        if (sorte == QAccessible::Value)
            Memo()->RemplaceAcces(0, characterCount(), texte);
        else
            QAccessibleWidget::setText(sorte, texte);
    }

    // The text interface.
    void selection(int index, int* debut, int* fin) const override
    {
        const QTextCursor c = Memo()->textCursor();
        const bool une = index == 0 && c.hasSelection();
        *debut = une ? c.selectionStart() : 0;
        *fin = une ? c.selectionEnd() : 0;
    }
    int selectionCount() const override { return Memo()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int debut, int fin) override { setSelection(0, debut, fin); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor c = Memo()->textCursor();
        c.clearSelection();
        Memo()->setTextCursor(c);
    }
    void setSelection(int index, int debut, int fin) override
    {
        if (index != 0)
            return;
        QTextCursor c = Memo()->textCursor();
        c.setPosition(Borne(debut));
        c.setPosition(Borne(fin), QTextCursor::KeepAnchor);
        Memo()->setTextCursor(c);
    }
    int cursorPosition() const override { return Memo()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = Memo()->textCursor();
        c.setPosition(Borne(position));
        Memo()->setTextCursor(c);
    }
    QString text(int debut, int fin) const override
    {
        const int d = Borne(debut);
        return Texte().mid(d, Borne(fin) - d);
    }
    int characterCount() const override { return Memo()->document()->characterCount() - 1; }
    QRect characterRect(int position) const override
    {
        QTextCursor c(Memo()->document());
        c.setPosition(Borne(position));
        QRect r = Memo()->cursorRect(c);
        const QString caractere = text(position, position + 1);
        r.setWidth(QFontMetrics(Memo()->font())
                       .horizontalAdvance(caractere.isEmpty() ? QStringLiteral(" ") : caractere));
        r.moveTopLeft(Memo()->viewport()->mapToGlobal(r.topLeft()));
        return r;
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Memo()->cursorForPosition(Memo()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int debut, int) override
    {
        setCursorPosition(debut);
        Memo()->ensureCursorVisible();
    }
    QString attributes(int, int* debut, int* fin) const override
    {
        // Plain text: one run without attributes.
        *debut = 0;
        *fin = characterCount();
        return {};
    }

    // The editable text interface.
    void deleteText(int debut, int fin) override { Memo()->RemplaceAcces(debut, fin, QString()); }
    void insertText(int position, const QString& texte) override
    {
        Memo()->RemplaceAcces(position, position, texte);
    }
    void replaceText(int debut, int fin, const QString& texte) override
    {
        Memo()->RemplaceAcces(debut, fin, texte);
    }

private:
    MemoNotes* Memo() const { return static_cast<MemoNotes*>(widget()); }
    int Borne(int position) const { return std::clamp(position, 0, characterCount()); }
    // Line ends as "\n", no-break spaces kept.
    QString Texte() const
    {
        QString t = Memo()->document()->toRawText();
        t.replace(QChar::ParagraphSeparator, u'\n');
        return t;
    }
};

QAccessibleInterface* FabriqueAcces(const QString&, QObject* objet)
{
    if (auto* memo = qobject_cast<MemoNotes*>(objet))
        return new AccesNotes(memo);
    return nullptr;
}

} // namespace

MemoNotes::MemoNotes(QWidget* parent) : QPlainTextEdit(parent)
{
    static const bool fabrique = [] {
        QAccessible::installFactory(FabriqueAcces);
        return true;
    }();
    (void)fabrique;
}

void MemoNotes::RemplaceAcces(int debut, int fin, const QString& texte)
{
    if (isReadOnly())
        return;
    const QString lignes = LignesSeparees(texte);
    if (!Accepte(lignes))
        return;
    const int taille = document()->characterCount() - 1;
    QTextCursor c(document());
    c.setPosition(std::clamp(debut, 0, taille));
    c.setPosition(std::clamp(fin, 0, taille), QTextCursor::KeepAnchor);
    c.insertText(lignes);
}

std::vector<std::string> MemoNotes::Lignes() const
{
    const QTextDocument* doc = document();
    // An empty field is a file without any line.
    if (doc->blockCount() == 1 && doc->firstBlock().length() <= 1)
        return {};
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
        lignes.push_back(Vers1252(b.text()));
    return lignes;
}

void MemoNotes::Remplace(const std::vector<std::string>& lignes)
{
    setPlainText(VersQ(lignes).join(u'\n'));
    MarqueEnregistre();
}

bool MemoNotes::Modifie() const
{
    // The document's own mark, which undoing back to the loaded text clears.
    return document()->isModified();
}

void MemoNotes::MarqueEnregistre()
{
    document()->setModified(false);
}

void MemoNotes::MarqueModifie()
{
    document()->setModified(true);
}

void MemoNotes::PermetSaisie(bool permis)
{
    setReadOnly(!permis);
}

bool MemoNotes::Accepte(const QString& texte)
{
    QString sansFins = texte;
    sansFins.remove(u'\n').remove(u'\r').remove(u'\t');
    const auto refus = TexteRefuse(sansFins);
    if (!refus)
        return true;
    if (messages_)
        messages_->Informe(*refus);
    return false;
}

void MemoNotes::keyPressEvent(QKeyEvent* evenement)
{
    const int touche = evenement->key();
    const bool ctrl = evenement->modifiers() & Qt::ControlModifier;
    if (ctrl && (touche == Qt::Key_Tab || touche == Qt::Key_Backtab)) {
        // Tab types a tab: Ctrl+Tab is the way out of the notes. The field moves the focus on
        // only while Tab does so.
        setTabChangesFocus(true);
        if (touche == Qt::Key_Tab && !(evenement->modifiers() & Qt::ShiftModifier))
            focusNextChild();
        else
            focusPreviousChild();
        setTabChangesFocus(false);
        evenement->accept();
        return;
    }
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        // With Shift or Ctrl too, Enter is an ordinary line end; and the window's buttons never
        // get it: "Fermer" is not pressed from the notes.
        if (!isReadOnly()) {
            QKeyEvent simple(evenement->type(), touche, evenement->modifiers() & Qt::KeypadModifier,
                             evenement->text(), evenement->isAutoRepeat(), evenement->count());
            QPlainTextEdit::keyPressEvent(&simple);
        }
        evenement->accept();
        return;
    }
    if (!isReadOnly() && !Accepte(evenement->text())) {
        evenement->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(evenement);
}

void MemoNotes::inputMethodEvent(QInputMethodEvent* evenement)
{
    if (!isReadOnly() && !Accepte(evenement->commitString())) {
        // The text being composed is dropped with the refused one.
        QInputMethodEvent vide;
        QPlainTextEdit::inputMethodEvent(&vide);
        evenement->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(evenement);
}

bool MemoNotes::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void MemoNotes::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const QString texte = LignesSeparees(source->text());
    if (!Accepte(texte))
        return;
    insertPlainText(texte);
}

TBnotes::TBnotes(Messages& messages, BlocNotes& bloc, QWidget* parent)
    : QDialog(parent), bloc_(bloc), ui_(std::make_unique<Ui::TBnotes>())
{
    ui_->setupUi(this);
    bloc_.Attache(*ui_->texteNotes);
    BordureDialogue(this);
    // "Fermer" at 125 pixels from the right edge, by the layout; its frame under it.
    ui_->panneauBoutons->setAttribute(Qt::WA_LayoutOnEntireRect);
    TouchesALaPolice({ui_->boutonFermer});
    MinimumsSelonPolice(this);
    TailleFixe(this);
    ui_->texteNotes->Signale(messages);
    connect(ui_->boutonFermer, &QPushButton::clicked, this, &TBnotes::fermerClicked);
}

TBnotes::~TBnotes()
{
    bloc_.Detache(*ui_->texteNotes);
}

void TBnotes::SetLectureSeule(bool lectureSeule)
{
    ui_->texteNotes->PermetSaisie(!lectureSeule);
}

void TBnotes::fermerClicked()
{
    accept();
}

void TBnotes::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    ui_->texteNotes->setFocus();
}
