#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dtk::text {

// toNumber: the leading decimal number of a text (optional sign, digits, optional fraction and
// exponent; full-width digits "０".."９" and signs "＋" "－" count as their ASCII forms;
// leading spaces and tabs are skipped). A text that does not begin with a number, and the
// empty text, give 0.
double toNumber(std::string_view text);

// Truncates toward zero like a conversion from real to integer; values beyond the int range
// are clamped instead of overflowing.
int truncateToInt(double value);

// toText: an integer as decimal digits ("-" for negatives).
std::string toText(long long value);

// GBK (Windows code page 936) <-> UTF-8 through glibc iconv. The strict forms give nothing
// when the input holds a byte sequence (or a character) the other side cannot express.
std::optional<std::string> gbkToUtf8(std::string_view gbk);
std::optional<std::string> utf8ToGbk(std::string_view utf8);

// Lossy decode for reading files of unknown quality: every invalid or truncated GBK sequence
// becomes U+FFFD and decoding goes on with the next byte.
std::string gbkToUtf8Lossy(std::string_view gbk);

// Lossy check for UTF-8 input: invalid sequences become U+FFFD.
std::string sanitiseUtf8(std::string_view bytes);

} // namespace dtk::text
