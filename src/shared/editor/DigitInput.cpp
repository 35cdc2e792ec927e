#include "shared/editor/DigitInput.h"

#include "shared/editor/TypedCharacterFilter.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace dtk {

void giveDigitInput(QLineEdit& box) {
    // Typed characters are refused before they reach the box, also while it still holds a
    // given text that is no number (such as "????").
    new TypedCharacterFilter(&box, [](QChar c) { return c >= u'0' && c <= u'9'; });
    // A paste, drop or middle-click insert that would bring in anything but digits is undone
    // by the box itself.
    box.setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &box));
}

} // namespace dtk
