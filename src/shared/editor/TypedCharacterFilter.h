#pragma once

#include "platform/widgets/WatchedWidget.h"

#include <QObject>

class QChar;
class QLineEdit;

namespace dtk {

// The typing half of the edit boxes' number modes: a key press or input-method commit that
// would type a character `allowed` refuses never reaches the box. Control characters
// (Backspace, Tab, Return) and Ctrl shortcuts pass, so the box's own keys keep working.
// Owned by the box it watches.
class TypedCharacterFilter : public QObject {
    Q_OBJECT

  public:
    TypedCharacterFilter(QLineEdit* box, bool (*allowed)(QChar));

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* box() const { return box_; }
    // True for an event to the box while the box is still whole (not yet being destroyed).
    bool isToWholeBox(const QObject* watched) const { return boxWatch_.isWhole(watched); }

  private:
    QLineEdit* box_;
    widgets::WatchedWidget boxWatch_;
    bool (*allowed_)(QChar);
};

} // namespace dtk
