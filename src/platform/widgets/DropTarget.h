#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace dtk::widgets {

// The drop target unit: once a widget is registered and dropping files is enabled, local
// files dropped on that widget (and only on it) are delivered as their full paths, in the
// order the drag carried them. Anything else dragged over it is refused.
class DropTarget : public QObject {
    Q_OBJECT
  public:
    explicit DropTarget(QObject* parent = nullptr) : QObject(parent) {}

    // registerDropTarget: the widget that takes drops (a scroll area takes them on its
    // viewport). False when a widget is already registered.
    bool registerTarget(QWidget& target);

    // dropFilesEnabled: only while on are dropped files collected and delivered.
    void setDropFilesEnabled(bool on) { enabled_ = on; }
    bool dropFilesEnabled() const { return enabled_; }

  signals:
    void filesDropped(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* target_ = nullptr;
    bool enabled_ = false;
};

} // namespace dtk::widgets
