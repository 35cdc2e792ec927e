/*
 * Exercises the settings reader and writer on a sys.ini in a throwaway folder. It covers each
 * edition's defaults when the file is absent and how stored text becomes an integer or an on/off
 * flag. It also reads a file whose keys are GBK-encoded and writes keys while keeping the ones
 * already there.
 */
#include "shared/settings/Settings.h"

#include "files/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace dtk::settings {
namespace {

using dtk::testing::readAll;
using dtk::testing::TempFolder;
using dtk::testing::writeAll;

// The two editions differ in each default checked here except the question count, which is 75 for
// both.
TEST(Settings, FirstStartUsesEachEditionsDefaultsAndWritesNothing) {
    TempFolder dir;
    const std::string ini = settingsFilePath(dir.path());
    EXPECT_EQ(ini, dir.path() + "/sys.ini");

    const StartupSettings scan = readStartupSettings(ini, Edition::Scan);
    EXPECT_EQ(scan.correctionEnabled, 1);
    EXPECT_EQ(scan.fillPrecision, 2);
    EXPECT_EQ(scan.threshold, 200);
    EXPECT_FALSE(scan.autoGrade);
    EXPECT_EQ(scan.layoutMode, 2);
    EXPECT_EQ(scan.questionCount, 75);

    const StartupSettings picture = readStartupSettings(ini, Edition::Picture);
    EXPECT_EQ(picture.correctionEnabled, 0);
    EXPECT_EQ(picture.fillPrecision, 14);
    EXPECT_EQ(picture.threshold, 180);
    EXPECT_EQ(picture.layoutMode, 3);
    EXPECT_EQ(picture.questionCount, 75);

    EXPECT_FALSE(std::filesystem::exists(ini)) << "reading never creates sys.ini";
}

// Each row gives a stored text, its integer reading and its on/off reading. In every row, "on"
// matches an integer reading of exactly 1, so "2" and "yes" are off. Decimals truncate toward
// zero, so "-3.9" gives -3, and "1.00000001" still reads as 1 and is on.
TEST(Settings, ReadingRules) {
    const struct {
        const char* text;
        int asInt;
        bool on;
    } cases[] = {
        {"1", 1, true},       {"1.0", 1, true},
        {"01", 1, true},      {"0", 0, false},
        {"2", 2, false},      {"yes", 0, false},
        {"true", 0, false},   {"", 0, false},
        {"3.9", 3, false},    {"-3.9", -3, false},
        {"50", 50, false},    {"1.00000001", 1, true},
        {"0.9999", 0, false}, {"\xEF\xBC\x91", 1, true}, // full-width "１"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingTextToInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(settingTextIsOn(c.text), c.on) << '"' << c.text << '"';
    }
}

TEST(Settings, ReadsGbkFileWrittenByEitherEdition) {
    TempFolder dir;
    const std::string ini = settingsFilePath(dir.path());
    // 是否修正=1.0, 涂块精度=50, 自动批阅=1, 模式选择=5, 题数=90 in GBK, from dtkscan.
    writeAll(ini, "[sys]\r\n"
                  "\xCA\xC7\xB7\xF1\xD0\xDE\xD5\xFD=1.0\r\n"
                  "\xCD\xBF\xBF\xE9\xBE\xAB\xB6\xC8=50\r\n"
                  "\xD7\xD4\xB6\xAF\xC5\xFA\xD4\xC4=1\r\n"
                  "\xC4\xA3\xCA\xBD\xD1\xA1\xD4\xF1=5\r\n"
                  "\xCC\xE2\xCA\xFD=90\r\n");
    const StartupSettings scan = readStartupSettings(ini, Edition::Scan);
    EXPECT_EQ(scan.correctionEnabled, 1);
    EXPECT_EQ(scan.fillPrecision, 50) << "no range check at start-up";
    EXPECT_EQ(scan.threshold, 200) << "missing key: default";
    EXPECT_TRUE(scan.autoGrade);
    EXPECT_EQ(scan.layoutMode, 5);
    EXPECT_EQ(scan.questionCount, 90);
    EXPECT_FALSE(readStartupSettings(ini, Edition::Picture).autoGrade) << "dtkpic ignores it";
    // The file has no threshold key, so the Picture edition's own default of 180 applies rather
    // than the Scan edition's 200.
    EXPECT_EQ(readIntSetting(ini, Edition::Picture, SettingKey::Threshold), 180);
}

TEST(Settings, WriteStoresGbkAndKeepsOtherKeys) {
    TempFolder dir;
    const std::string ini = settingsFilePath(dir.path());
    writeAll(ini, "[sys]\r\n\xCC\xE2\xCA\xFD=40\r\n");
    // Both writes append new keys after the existing line, in call order, with CRLF endings. The
    // question count of 40 survives, as the last read confirms.
    ASSERT_TRUE(writeIntSetting(ini, SettingKey::Threshold, 170));
    ASSERT_TRUE(writeSetting(ini, SettingKey::Correction, "0"));
    EXPECT_EQ(readAll(ini), "[sys]\r\n\xCC\xE2\xCA\xFD=40\r\n\xB7\xA7\xD6\xB5=170\r\n"
                            "\xCA\xC7\xB7\xF1\xD0\xDE\xD5\xFD=0\r\n");
    EXPECT_EQ(readIntSetting(ini, Edition::Scan, SettingKey::Threshold), 170);
    EXPECT_FALSE(readOnOffSetting(ini, Edition::Scan, SettingKey::Correction));
    EXPECT_EQ(readIntSetting(ini, Edition::Scan, SettingKey::QuestionCount), 40);
}

} // namespace
} // namespace dtk::settings
