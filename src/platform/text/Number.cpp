#include "platform/text/Text.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace dtk::text {

namespace {

// Full-width forms start with EF BC (U+FF00..U+FF3F): digits U+FF10..FF19, "＋" U+FF0B,
// "－" U+FF0D. Each is folded to its ASCII byte so the parse below sees one alphabet.
std::string foldFullWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            if (b2 >= 0x90 && b2 <= 0x99) {
                out.push_back(static_cast<char>('0' + (b2 - 0x90)));
                i += 2;
                continue;
            }
            if (b2 == 0x8B || b2 == 0x8D) {
                out.push_back(b2 == 0x8B ? '+' : '-');
                i += 2;
                continue;
            }
        }
        out.push_back(static_cast<char>(b0));
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

double toNumber(std::string_view text) {
    const std::string s = foldFullWidth(text);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    // Take only the decimal literal by hand, so strtod never sees hex, "inf" or "nan".
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) {
                ++j;
            }
            i = j;
        }
    }
    // Parsed in the "C" locale: the GUI runs under the user's locale, where strtod would
    // stop at the "." of "3.9" wherever the decimal sign is a comma.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string literal = s.substr(start, i - start);
    const double value = cLocale != static_cast<locale_t>(nullptr)
                             ? strtod_l(literal.c_str(), nullptr, cLocale)
                             : std::strtod(literal.c_str(), nullptr);
    return std::isfinite(value) ? value
                                : (value > 0 ? std::numeric_limits<double>::max()
                                             : std::numeric_limits<double>::lowest());
}

int truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(t);
}

std::string toText(long long value) {
    return std::to_string(value);
}

} // namespace dtk::text
