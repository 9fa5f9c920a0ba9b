#include "desk/notepad_window.h"

#include "ui/dialog.h"
#include "ui/messages.h"
#include "ui/text.h"

#include "ui_notepad_window.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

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

} // namespace

MemoNotes::MemoNotes(QWidget* parent) : QPlainTextEdit(parent) {}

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
    if (!isReadOnly() && (touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
        (evenement->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent simple(evenement->type(), touche, evenement->modifiers() & ~Qt::ShiftModifier,
                         evenement->text(), evenement->isAutoRepeat(), evenement->count());
        QPlainTextEdit::keyPressEvent(&simple);
        evenement->setAccepted(simple.isAccepted());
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
    bloc_.Attache(*ui_->Memo1);
    BordureDialogue(this);
    ui_->Memo1->Signale(messages);
    connect(ui_->Button1, &QPushButton::clicked, this, &TBnotes::Button1Click);
}

TBnotes::~TBnotes()
{
    bloc_.Detache(*ui_->Memo1);
}

void TBnotes::Button1Click()
{
    accept();
}

void TBnotes::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    ui_->Memo1->setFocus();
}

void TBnotes::resizeEvent(QResizeEvent* evenement)
{
    ui_->Button1->move(width() - 125, ui_->Button1->y());
    QDialog::resizeEvent(evenement);
}
