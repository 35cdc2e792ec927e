#pragma once

#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace dtk::widgets {

// The widget an event filter of ours watches. QWidget's destructor still sends the widget
// events (the focus leaving it, among others) after the destructor of the widget's own class
// has run, and a filter must not then use it as that class. Once that destructor has run,
// the widget reports a base class as its class: that is how it is told apart.
class WatchedWidget {
  public:
    WatchedWidget() = default;
    explicit WatchedWidget(const QWidget& widget)
        : widget_(&widget), madeAs_(widget.metaObject()) {}

    // True when `target` is the watched widget and it is still whole.
    bool isWhole(const QObject* target) const {
        return target != nullptr && target == widget_ && target->metaObject() == madeAs_;
    }
    bool isWhole() const { return isWhole(widget_); }

  private:
    const QObject* widget_ = nullptr;
    const QMetaObject* madeAs_ = nullptr;
};

} // namespace dtk::widgets
