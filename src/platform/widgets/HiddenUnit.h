#pragma once

#include <QObject>
#include <QString>
#include <utility>

namespace dtk::widgets {

// A non-visual unit of a window: an object of the window's object tree, found by its form
// name, that owns a value of a plain class (a database connection, a recordset).
template <typename T> class HiddenUnit : public QObject {
  public:
    template <typename... Args>
    HiddenUnit(QObject* parent, const QString& name, Args&&... args)
        : QObject(parent), value_(std::forward<Args>(args)...) {
        setObjectName(name);
    }

    T& value() { return value_; }

  private:
    T value_;
};

} // namespace dtk::widgets
