#include "ui/combo.h"

#include "ui/qt_text.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

QString CleRecherche(const QString& nom)
{
    const QString decompose = nom.normalized(QString::NormalizationForm_D);
    QString cle;
    cle.reserve(decompose.size());
    for (const QChar c : decompose)
        if (c.category() != QChar::Mark_NonSpacing)
            cle += c;
    return cle.toCaseFolded();
}

namespace {

class FiltreChoix : public QObject
{
public:
    explicit FiltreChoix(QComboBox* combo) : QObject(combo), combo_(combo) {}

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return QObject::eventFilter(objet, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool lettre = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool retour = k->key() == Qt::Key_Backspace;
        if (!lettre && !retour && k->key() != Qt::Key_Delete)
            return QObject::eventFilter(objet, e);
        if (e->type() == QEvent::KeyPress && (lettre || retour))
            Cherche(lettre ? k->text() : QString());
        return true; // nothing typed reaches the text
    }

private:
    static constexpr int Pause = 1000; // ms: a new search after it, as in a file manager's list

    void Cherche(const QString& ajout)
    {
        if (!depuis_.isValid() || depuis_.elapsed() > Pause)
            tape_.clear();
        depuis_.start();
        const QString essai = ajout.isEmpty() ? tape_.left(tape_.size() - 1) : tape_ + ajout;
        if (essai.isEmpty()) {
            tape_.clear();
            return;
        }
        const QString cle = CleRecherche(essai);
        for (int i = 0; i < combo_->count(); ++i) {
            if (!CleRecherche(combo_->itemText(i)).startsWith(cle))
                continue;
            tape_ = essai;
            if (combo_->currentIndex() != i) {
                combo_->setCurrentIndex(i);
                // As a choice with Up or Down: the window learns of it the same way.
                Q_EMIT combo_->activated(i);
                Q_EMIT combo_->textActivated(combo_->itemText(i));
            }
            if (QLineEdit* edition = combo_->lineEdit()) {
                // What is typed, then the rest of the name, selected.
                edition->setText(combo_->itemText(i));
                edition->setSelection(static_cast<int>(essai.size()),
                                      static_cast<int>(combo_->itemText(i).size() - essai.size()));
            }
            return;
        }
        // Nothing starts so: the letter is not taken, the choice stays.
        QApplication::beep();
    }

    QComboBox* combo_;
    QString tape_;
    QElapsedTimer depuis_;
};

} // namespace

void ChoixDansLaListe(QComboBox* combo)
{
    auto* filtre = new FiltreChoix(combo);
    combo->installEventFilter(filtre);
    combo->setAcceptDrops(false);
    if (auto* edition = combo->lineEdit()) {
        edition->installEventFilter(filtre);
        combo->setCompleter(nullptr);
        // Read-only: no paste by any key, menu, middle click or drop reaches the text, which
        // the program alone sets.
        edition->setReadOnly(true);
        edition->setAcceptDrops(false);
    }
}

void RemplitSelecteur(QComboBox* combo, const std::vector<std::string>& noms)
{
    combo->clear();
    combo->addItems(VersQ(noms));
    // Adding to an empty selector would make the first name its text.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}
