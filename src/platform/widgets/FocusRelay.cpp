#include "platform/widgets/FocusRelay.h"

#include <QEvent>
#include <QWidget>

namespace dtk::widgets {

FocusRelay::FocusRelay(QWidget* watched) : QObject(watched) {
    watched->installEventFilter(this);
}

bool FocusRelay::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        emit focusGained();
    }
    return false;
}

} // namespace dtk::widgets
