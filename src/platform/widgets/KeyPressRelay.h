#pragma once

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
};

} // namespace dtk::widgets
