/*
 * Filters what is typed into one line edit. A key press without Ctrl whose text holds a printable
 * refused character is swallowed. An input-method commit holding one has its commit text emptied.
 * Either way the box never receives the character.
 */
#include "shared/editor/TypedCharacterFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace dtk {

namespace {

// Printable text that holds a refused character.
bool holdsRefused(const QString& text, bool (*allowed)(QChar)) {
    for (const QChar c : text) {
        // Non-printable control codes such as Backspace's or Return's always pass; a single
        // refused character refuses the whole text.
        if (c.isPrint() && !allowed(c)) {
            return true;
        }
    }
    return false;
}

} // namespace

TypedCharacterFilter::TypedCharacterFilter(QLineEdit* box, bool (*allowed)(QChar))
    : QObject(box), box_(box), boxWatch_(*box), allowed_(allowed) {
    box->installEventFilter(this);
}

bool TypedCharacterFilter::eventFilter(QObject* watched, QEvent* event) {
    if (isToWholeBox(watched)) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Shortcuts such as Ctrl+V carry no typed character and are left alone.
            if (!(key->modifiers() & Qt::ControlModifier) && holdsRefused(key->text(), allowed_)) {
                return true;
            }
        } else if (event->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (holdsRefused(input->commitString(), allowed_)) {
                // The event still reaches the box; only the committed text is dropped.
                input->setCommitString(QString());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dtk
