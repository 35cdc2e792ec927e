#pragma once

#include "platform/widgets/WatchedWidget.h"

#include <QObject>

class QWidget;

namespace dtk::widgets {

// Reports each time one widget gains the keyboard focus, by mouse or by keyboard, without
// taking the event.
class FocusRelay : public QObject {
    Q_OBJECT
  public:
    explicit FocusRelay(QWidget* watched);

  signals:
    void focusGained();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WatchedWidget watched_;
};

} // namespace dtk::widgets
