/*
 * Keeps an integer box's text in one normal form. While typing, only minus signs and digits get
 * in. When the focus leaves for anything but the box's own pop-up, integerInputText reads the text
 * as a whole number, and the result is written back if it differs.
 */
#include "shared/editor/IntegerInput.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <cstdint>
#include <limits>

namespace dtk {

namespace {

bool isIntegerCharacter(QChar c) {
    return c == u'-' || (c >= u'0' && c <= u'9');
}

} // namespace

// Reads leading spaces, one sign and the digits up to the first other character, then clamps to
// the 32-bit range: "  -0042x" gives "-42", "99999999999" gives "2147483647", and "", "abc", "0"
// or "+-5" give empty text.
QString integerInputText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as 64-bit, saturating, so a long run of digits cannot overflow.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i].unicode() - u'0');
        // magnitude never passes 2^63, which keeps the negation and the casts below in range.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    std::int64_t value64 = 0;
    if (negative) {
        value64 = magnitude >= kLimit ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(magnitude);
    } else {
        value64 = magnitude >= kLimit ? std::numeric_limits<std::int64_t>::max()
                                      : static_cast<std::int64_t>(magnitude);
    }
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t value = value64 < kMin ? kMin : (value64 > kMax ? kMax : value64);
    // Zero becomes empty text, so a box left holding only "-" or "0" ends up empty.
    return value == 0 ? QString() : QString::number(value);
}

IntegerInput::IntegerInput(QLineEdit* box) : TypedCharacterFilter(box, isIntegerCharacter) {}

bool IntegerInput::eventFilter(QObject* watched, QEvent* event) {
    // A pop-up of the box's own (its context menu) is not leaving it; nor is the box being
    // destroyed with the focus in it.
    if (isToWholeBox(watched) && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const QString normal = integerInputText(box()->text());
        // Writing only on a change leaves a box already in normal form untouched.
        if (normal != box()->text()) {
            box()->setText(normal);
        }
    }
    // Every event goes on to the base filter, which still decides on typed characters.
    return TypedCharacterFilter::eventFilter(watched, event);
}

} // namespace dtk
