#include "ui/combo.h"

#include "ui/qt_text.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FiltreSaisie : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool texte = !k->text().isEmpty() && k->text().at(0).isPrint();
            if (texte || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
                return true;
        }
        return QObject::eventFilter(objet, e);
    }
};

} // namespace

void RefuseSaisie(QComboBox* combo)
{
    auto* filtre = new FiltreSaisie(combo);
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
