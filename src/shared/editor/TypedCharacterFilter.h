#pragma once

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

  private:
    QLineEdit* box_;
    bool (*allowed_)(QChar);
};

} // namespace dtk
