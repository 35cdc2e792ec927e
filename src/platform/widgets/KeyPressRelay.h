#pragma once

#include "platform/widgets/WatchedWidget.h"

#include <QObject>

namespace dtk::widgets {

// Reports the keys pressed on one widget without taking them, so the widget still handles
// each key as usual.
class KeyPressRelay : public QObject {
    Q_OBJECT
  public:
    explicit KeyPressRelay(QWidget* watched);

  signals:
    void keyPressed(int key, int modifiers);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WatchedWidget watched_;
};

} // namespace dtk::widgets
