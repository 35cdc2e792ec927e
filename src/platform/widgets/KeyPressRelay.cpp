/*
 * Emits keyPressed with the key code and the modifier flags as an int for each KeyPress on the
 * watched widget. The filter is owned by the widget and returns false, so the widget still gets
 * every key.
 */
#include "platform/widgets/KeyPressRelay.h"

#include <QKeyEvent>
#include <QWidget>

namespace dtk::widgets {

KeyPressRelay::KeyPressRelay(QWidget* watched) : QObject(watched), watched_(*watched) {
    watched->installEventFilter(this);
}

bool KeyPressRelay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched_.isWhole(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        emit keyPressed(key->key(), static_cast<int>(key->modifiers()));
    }
    return false;
}

} // namespace dtk::widgets
