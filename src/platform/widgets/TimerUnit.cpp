/*
 * A precise QTimer set by a single period: setPeriod acts only on a change, stopping at 0 or less
 * and restarting otherwise.
 */
#include "platform/widgets/TimerUnit.h"

namespace dtk::widgets {

TimerUnit::TimerUnit(QObject* parent) : QTimer(parent) {
    setTimerType(Qt::PreciseTimer);
}

void TimerUnit::setPeriod(int milliseconds) {
    if (milliseconds == period()) {
        return;
    }
    if (milliseconds <= 0) {
        stop();
    } else {
        start(milliseconds);
    }
}

} // namespace dtk::widgets
