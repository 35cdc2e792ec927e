/*
 * Tests for the text helpers. toNumber reads only a leading decimal number, with ASCII or
 * full-width digits and signs, gives 0 when none starts the text, and ignores the C locale.
 * truncateToInt truncates toward zero and clamps to the int range. The GBK converters come in
 * strict and lossy forms.
 */
#include "platform/text/Text.h"

#include "CommaDecimalLocale.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace dtk::text {
namespace {

// Reading stops at the first character that cannot extend the number, so "1e" gives 1 and "2e+x"
// gives 2: an exponent counts only with digits after it. Hex, inf and nan give 0.
TEST(ToNumber, ReadsTheLeadingDecimalNumber) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"200", 200},
        {"3.9", 3.9},
        {"-2.7", -2.7},
        {"+5", 5},
        {"01", 1},
        {"1.0", 1},
        {"12abc", 12},
        {" 7", 7},
        {".5", 0.5},
        {"5.", 5},
        {"1e2", 100},
        {"1e", 1},
        {"2e+x", 2},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"yes", 0},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"\xEF\xBC\x91\xEF\xBC\x94", 14}, // full-width "１４"
        {"\xEF\xBC\x8D\xEF\xBC\x93", -3}, // full-width "－３"
        {"\xEF\xBC\x8B"
         "2",
         2},                 // full-width "＋" then ASCII 2
        {"\xE4\xB8\x80", 0}, // "一" is no digit
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(toNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ToNumber, IgnoresTheProcessLocale) {
    // If no comma-decimal locale can be set, the test skips rather than passing without checking
    // anything.
    const testing::CommaDecimalLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_DOUBLE_EQ(toNumber("3.9"), 3.9);
    EXPECT_DOUBLE_EQ(toNumber("1.0"), 1.0);
    // Under that locale "3,9" still stops at the comma, giving 3.
    EXPECT_DOUBLE_EQ(toNumber("3,9"), 3.0);
}

TEST(ToNumber, HugeExponentsStayFinite) {
    EXPECT_GT(toNumber("1e999"), 1e300);
    EXPECT_LT(toNumber("-1e999"), -1e300);
}

TEST(TruncateToInt, TowardZeroAndClamped) {
    EXPECT_EQ(truncateToInt(3.9), 3);
    EXPECT_EQ(truncateToInt(-3.9), -3);
    EXPECT_EQ(truncateToInt(0.9999999), 0);
    EXPECT_EQ(truncateToInt(1e20), 2147483647);
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    EXPECT_EQ(truncateToInt(-1e20), -2147483647 - 1);
}

TEST(ToText, DecimalDigits) {
    EXPECT_EQ(toText(0), "0");
    EXPECT_EQ(toText(75), "75");
    EXPECT_EQ(toText(-12), "-12");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so toText must format the integer
    // without rounding it through a double.
    EXPECT_EQ(toText(9007199254740993LL), "9007199254740993");
}

TEST(Gbk, RoundTripsTheSettingsKeys) {
    // 涂块精度 in GBK, as stored in existing sys.ini files.
    const std::string gbk = "\xCD\xBF\xBF\xE9\xBE\xAB\xB6\xC8";
    EXPECT_EQ(utf8ToGbk("涂块精度"), gbk);
    EXPECT_EQ(gbkToUtf8(gbk), "涂块精度");
    EXPECT_EQ(gbkToUtf8("sys=1"), "sys=1");
    EXPECT_EQ(gbkToUtf8(""), "");
}

TEST(Gbk, StrictConversionRefusesBadInput) {
    EXPECT_FALSE(gbkToUtf8("\xCD")) << "truncated double-byte character";
    EXPECT_FALSE(gbkToUtf8("a\xFF\xFF")) << "bytes outside GBK";
    EXPECT_FALSE(utf8ToGbk("\xF0\x9F\x98\x80")) << "emoji has no GBK form";
    EXPECT_FALSE(utf8ToGbk("\xC3")) << "invalid UTF-8";
}

TEST(Gbk, LossyDecodingReplacesOnlyTheBadBytes) {
    EXPECT_EQ(gbkToUtf8Lossy("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    // The first byte pair decodes normally, and only the trailing lone byte becomes U+FFFD (EF BF
    // BD).
    EXPECT_EQ(gbkToUtf8Lossy("\xCD\xBF\xCD"), "涂\xEF\xBF\xBD");
    EXPECT_EQ(sanitiseUtf8("ok\xC3"), "ok\xEF\xBF\xBD");
    // A long run of invalid bytes must still produce output.
    const std::string longGarbage(100000, '\x80');
    EXPECT_FALSE(gbkToUtf8Lossy(longGarbage).empty());
}

} // namespace
} // namespace dtk::text
