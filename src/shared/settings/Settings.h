#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dtk::settings {

// The two programs built from this code base; they differ in some settings defaults.
enum class Edition { Scan, Picture };

// The keys of section "sys" in sys.ini (RecognitionSettings).
enum class SettingKey {
    Correction,    // "是否修正": "1" keeps only the darkest filled option
    FillPrecision, // "涂块精度"
    Threshold,     // "阀值": binarisation threshold
    AutoGrade,     // "自动批阅": dtkscan only
    LayoutMode,    // "模式选择": "2" forty-question, "3" seventy-five-question layout
    QuestionCount, // "题数"
};

inline constexpr std::string_view kSection = "sys";

// The key text as stored in sys.ini.
std::string_view keyName(SettingKey key);

// The built-in default of a key in an edition; nothing for a key the edition does not read
// ("自动批阅" in dtkpic).
std::optional<std::string_view> defaultValue(Edition edition, SettingKey key);

// "<programDir>/sys.ini".
std::string settingsFilePath(const std::string& programDir);

// Reading rules: toNumber on the text; integers truncate toward zero; on/off is on when the
// number equals 1 within 1e-7. No range is checked.
int settingTextToInt(std::string_view text);
bool settingTextIsOn(std::string_view text);

// iniRead of the key with the edition's default, then the reading rule. A key the edition
// does not read gives 0 / off.
std::string readSettingText(const std::string& iniPath, Edition edition, SettingKey key);
int readIntSetting(const std::string& iniPath, Edition edition, SettingKey key);
bool readOnOffSetting(const std::string& iniPath, Edition edition, SettingKey key);

// iniWrite of one key in section "sys", at the moment a control changes it.
bool writeSetting(const std::string& iniPath, SettingKey key, std::string_view value);
bool writeIntSetting(const std::string& iniPath, SettingKey key, int value);

// Every setting start-up reads, in one record (the window copies them into its globals and
// controls). autoGrade is false in dtkpic, which does not read it.
struct StartupSettings {
    int correctionEnabled = 0; // gCorrectionEnabled: 1 or 0
    int fillPrecision = 0;     // gFillPrecision
    int threshold = 0;         // gThreshold
    bool autoGrade = false;    // check 选择框1 "扫描后自动阅卷" (dtkscan)
    int layoutMode = 0;        // 2, 3, or anything else (no layout radio button checked)
    int questionCount = 0;     // gQuestionCount before the layout clamp
};
StartupSettings readStartupSettings(const std::string& iniPath, Edition edition);

} // namespace dtk::settings
