#pragma once

#include "shared/editor/TypedCharacterFilter.h"

#include <QString>

class QLineEdit;

namespace dtk {

// The text an integer-input box shows once the user leaves it: the decimal form of the
// integer the text starts with (read as a 64-bit number, then held to the 32-bit range;
// no number reads as 0), with 0 shown as the empty text. "0123" -> "123", "92.5" -> "92",
// "????" -> "".
QString integerInputText(const QString& text);

// Gives a line edit the integer input mode: typed characters other than "-" and the digits
// are refused (control keys still work), and on leaving the box its text becomes
// integerInputText of itself. A text set by the program stays as given until the user has
// been in the box and left it. Owned by the box it watches.
class IntegerInput : public TypedCharacterFilter {
    Q_OBJECT

  public:
    explicit IntegerInput(QLineEdit* box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace dtk
