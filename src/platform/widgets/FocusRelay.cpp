/*
 * Emits focusGained on each FocusIn of the watched widget. The filter is owned by the widget and
 * never consumes the event.
 */
#include "platform/widgets/FocusRelay.h"

#include <QEvent>
#include <QWidget>

namespace dtk::widgets {

FocusRelay::FocusRelay(QWidget* watched) : QObject(watched), watched_(*watched) {
    watched->installEventFilter(this);
}

bool FocusRelay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched_.isWhole(watched)) {
        emit focusGained();
    }
    return false;
}

} // namespace dtk::widgets
