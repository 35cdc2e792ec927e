#pragma once

#include <QTimer>

namespace dtk::widgets {

// The hidden timer unit: a period of 0 stops it, any other period arms it. Writing the
// period it already has changes nothing, so a pending tick keeps its time.
class TimerUnit : public QTimer {
    Q_OBJECT
  public:
    explicit TimerUnit(QObject* parent = nullptr);

    int period() const { return isActive() ? interval() : 0; }
    void setPeriod(int milliseconds);
};

} // namespace dtk::widgets
