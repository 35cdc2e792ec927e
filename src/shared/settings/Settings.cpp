/*
 * Maps each setting key to its sys.ini name and its default in each edition through one constant
 * table, which every lookup searches in order. A read asks iniRead for the key with the edition's
 * default as fallback and then converts the text: integers through toNumber and truncation, on/off
 * by closeness to 1. A key with no default in the edition is never looked up in the file.
 * readStartupSettings gathers the start-up keys into one record, and writes go straight to section
 * "sys".
 */
#include "shared/settings/Settings.h"

#include "platform/files/Files.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

#include <cmath>

namespace dtk::settings {

namespace {

// A nullopt default marks a key that edition does not read; here only AutoGrade in the Picture
// edition.
struct KeyInfo {
    SettingKey key;
    std::string_view name;
    std::optional<std::string_view> scanDefault;
    std::optional<std::string_view> pictureDefault;
};

// The one table of keys and both editions' built-in defaults.
constexpr KeyInfo kKeys[] = {
    {SettingKey::Correction, "是否修正", "1", "0"},
    {SettingKey::FillPrecision, "涂块精度", "2", "14"},
    {SettingKey::Threshold, "阀值", "200", "180"},
    {SettingKey::AutoGrade, "自动批阅", "0", std::nullopt},
    {SettingKey::LayoutMode, "模式选择", "2", "3"},
    {SettingKey::QuestionCount, "题数", "75", "75"},
};

// Linear search over the six rows; the first row whose key matches is returned.
const KeyInfo& info(SettingKey key) {
    for (const KeyInfo& k : kKeys) {
        if (k.key == key) {
            return k;
        }
    }
    return kKeys[0]; // unreachable: every enumerator has a row
}

// Reals are compared with this tolerance throughout the program.
constexpr double kTolerance = 1e-7;

} // namespace

std::string_view keyName(SettingKey key) {
    return info(key).name;
}

std::optional<std::string_view> defaultValue(Edition edition, SettingKey key) {
    const KeyInfo& k = info(key);
    return edition == Edition::Scan ? k.scanDefault : k.pictureDefault;
}

std::string settingsFilePath(const std::string& programDir) {
    return files::joinPath(programDir, "sys.ini");
}

// Truncation is toward zero, so "14" gives 14, "2.9" gives 2 and "-1.5" gives -1; the result is
// not range-checked.
int settingTextToInt(std::string_view text) {
    return text::truncateToInt(text::toNumber(text));
}

bool settingTextIsOn(std::string_view text) {
    // Only numbers within 1e-7 of 1 are on: "1" and "1.0" are on, while "0" and "2" are off.
    return std::fabs(text::toNumber(text) - 1.0) < kTolerance;
}

std::string readSettingText(const std::string& iniPath, Edition edition, SettingKey key) {
    const auto fallback = defaultValue(edition, key);
    // The edition does not read this key, so the file is not consulted even if it holds a value
    // for it.
    if (!fallback) {
        return {};
    }
    return profile::iniRead(iniPath, kSection, keyName(key), *fallback);
}

int readIntSetting(const std::string& iniPath, Edition edition, SettingKey key) {
    return settingTextToInt(readSettingText(iniPath, edition, key));
}

bool readOnOffSetting(const std::string& iniPath, Edition edition, SettingKey key) {
    return settingTextIsOn(readSettingText(iniPath, edition, key));
}

bool writeSetting(const std::string& iniPath, SettingKey key, std::string_view value) {
    return profile::iniWrite(iniPath, kSection, keyName(key), value);
}

bool writeIntSetting(const std::string& iniPath, SettingKey key, int value) {
    return writeSetting(iniPath, key, text::toText(value));
}

StartupSettings readStartupSettings(const std::string& iniPath, Edition edition) {
    StartupSettings s;
    // Stored as the integer 1 or 0, the form Globals::correctionEnabled keeps.
    s.correctionEnabled = readOnOffSetting(iniPath, edition, SettingKey::Correction) ? 1 : 0;
    s.fillPrecision = readIntSetting(iniPath, edition, SettingKey::FillPrecision);
    s.threshold = readIntSetting(iniPath, edition, SettingKey::Threshold);
    // The edition test comes first, so the Picture edition never reads 自动批阅 and always gets false.
    s.autoGrade =
        edition == Edition::Scan && readOnOffSetting(iniPath, edition, SettingKey::AutoGrade);
    s.layoutMode = readIntSetting(iniPath, edition, SettingKey::LayoutMode);
    s.questionCount = readIntSetting(iniPath, edition, SettingKey::QuestionCount);
    return s;
}

} // namespace dtk::settings
