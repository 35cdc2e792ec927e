/*
 * Tests iniRead and iniWrite on settings files in the private-profile style. Reads look in the
 * first matching section and return the first matching key's value, or the caller's default.
 * Writes change, add or create only the lines needed, and keep the file's encoding, line breaks
 * and mode. Each test writes raw bytes into a fresh TempFolder, calls the functions with UTF-8
 * keys, and checks both the returned values and the exact bytes read back. Most files store their
 * keys in GBK, so the cases check the conversion in both directions.
 */
#include "platform/profile/Profile.h"

#include "FifoWatchdog.h"
#include "files/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace dtk::profile {
namespace {

using dtk::testing::readAll;
using dtk::testing::TempFolder;
using dtk::testing::writeAll;

// GBK bytes of the keys used below.
const std::string kPrecisionGbk = "\xCD\xBF\xBF\xE9\xBE\xAB\xB6\xC8"; // 涂块精度
const std::string kThresholdGbk = "\xB7\xA7\xD6\xB5";                 // 阀值

// All cases share one sys.ini path in one folder, and each case's content is written to it before
// its read.
TEST(IniRead, OddFilesFollowTheProfileRules) {
    const struct {
        const char* name;
        std::string content;
        const char* expected; // value of 涂块精度 in [sys], default "D"
    } cases[] = {
        {"plain CRLF", "[sys]\r\n" + kPrecisionGbk + "=14\r\n", "14"},
        {"plain LF", "[sys]\n" + kPrecisionGbk + "=14\n", "14"},
        {"no final line break", "[sys]\n" + kPrecisionGbk + "=14", "14"},
        {"no section at all", kPrecisionGbk + "=14\r\n", "D"},
        {"key before the section only", kPrecisionGbk + "=9\r\n[sys]\r\n", "D"},
        {"other section", "[other]\r\n" + kPrecisionGbk + "=14\r\n", "D"},
        {"duplicate keys: first wins",
         "[sys]\r\n" + kPrecisionGbk + "=1\r\n" + kPrecisionGbk + "=2\r\n", "1"},
        {"spaces around =", "[sys]\r\n  " + kPrecisionGbk + " \t=  14 \r\n", "14"},
        {"spaces in the header", "  [ sys ]  \r\n" + kPrecisionGbk + "=14\r\n", "14"},
        {"section name case", "[SYS]\r\n" + kPrecisionGbk + "=14\r\n", "14"},
        {"quoted value", "[sys]\r\n" + kPrecisionGbk + "=\"14\"\r\n", "14"},
        {"empty value", "[sys]\r\n" + kPrecisionGbk + "=\r\n", ""},
        {"line without =", "[sys]\r\n" + kPrecisionGbk + "\r\n", "D"},
        {"comment line", "[sys]\r\n;" + kPrecisionGbk + "=5\r\n", "D"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[sys]\r\n涂块精度=14\r\n", "14"},
        {"key in a later duplicate section",
         "[sys]\r\nx=1\r\n[sys]\r\n" + kPrecisionGbk + "=14\r\n", "D"},
        {"invalid GBK around", "\xFF\xFE\x80\r\n[sys]\r\n\xFF=\xFF\r\n" + kPrecisionGbk + "=14\r\n",
         "14"},
        {"invalid GBK value",
         "[sys]\r\n" + kPrecisionGbk +
             "=1\xFF"
             "4\r\n",
         "1\xEF\xBF\xBD"
         "4"},
        {"very long lines",
         "[sys]\r\n" + std::string(1 << 20, 'x') + "=1\r\n" + kPrecisionGbk + "=14\r\n", "14"},
        {"header without ]", "[sys\r\n" + kPrecisionGbk + "=14\r\n", "D"},
        {"empty file", "", "D"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const std::string path = dir.file("sys.ini");
        writeAll(path, c.content);
        // The key goes in as UTF-8 while most files hold it as GBK; the case name is attached so a
        // failure shows which row broke.
        EXPECT_EQ(iniRead(path, "sys", "涂块精度", "D"), c.expected) << c.name;
    }
    // A missing file and a folder both give the default instead of failing.
    EXPECT_EQ(iniRead(dir.file("missing.ini"), "sys", "涂块精度", "2"), "2");
    EXPECT_EQ(iniRead(dir.path(), "sys", "涂块精度", "2"), "2") << "a folder, not a file";
}

TEST(IniWrite, ChangesOnlyTheKeyLine) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    // The hand-made comment with an invalid byte, and the same key in another section, must both
    // survive byte for byte.
    const std::string before = "; made by hand\xFF\r\n[other]\r\n" + kPrecisionGbk + "=7\r\n\r\n";
    const std::string after = "[sys]\r\n" + kThresholdGbk + "=200\r\n";
    // The old line has spaces around = and after the value. The expected result below shows it
    // rewritten as key=value with no padding, with CRLF kept.
    writeAll(path, before + "[sys]\r\n" + kPrecisionGbk + " = 2  \r\n" + after);

    ASSERT_TRUE(iniWrite(path, "sys", "涂块精度", "14"));
    EXPECT_EQ(readAll(path), before + "[sys]\r\n" + kPrecisionGbk + "=14\r\n" + after);
    EXPECT_EQ(iniRead(path, "sys", "涂块精度", "D"), "14");
    EXPECT_EQ(iniRead(path, "other", "涂块精度", "D"), "7");
}

TEST(IniWrite, AddsMissingKeysAndSectionsKeepingTheRest) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");

    // With no file, the write creates one holding a CRLF section header and key line.
    ASSERT_TRUE(iniWrite(path, "sys", "题数", "40")) << "creates the file";
    EXPECT_EQ(readAll(path), "[sys]\r\n\xCC\xE2\xCA\xFD=40\r\n");

    // LF file whose section ends in blank lines and the file without a final line break.
    writeAll(path, "[sys]\n" + kPrecisionGbk + "=2\n\n[next]\nk=v");
    // The new key goes after the section's last key line, before the blank line, and uses the
    // file's LF breaks.
    ASSERT_TRUE(iniWrite(path, "sys", "阀值", "170"));
    EXPECT_EQ(readAll(path),
              "[sys]\n" + kPrecisionGbk + "=2\n" + kThresholdGbk + "=170\n\n[next]\nk=v");
    // A new section is appended at the end: first the missing final LF after k=v, then the header
    // and key, each ending in LF.
    ASSERT_TRUE(iniWrite(path, "new", "a", "1"));
    EXPECT_EQ(readAll(path), "[sys]\n" + kPrecisionGbk + "=2\n" + kThresholdGbk +
                                 "=170\n\n[next]\nk=v\n[new]\na=1\n");
    ASSERT_TRUE(iniWrite(path, "next", "b", "2"));
    EXPECT_EQ(iniRead(path, "next", "b", ""), "2");
    EXPECT_EQ(iniRead(path, "next", "k", ""), "v");
}

TEST(IniWrite, DuplicateKeysChangeTheOneThatIsRead) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    // Only the first k, the one iniRead returns, is changed; the second stays as it was.
    writeAll(path, "[sys]\r\nk=1\r\nk=2\r\n");
    ASSERT_TRUE(iniWrite(path, "sys", "k", "3"));
    EXPECT_EQ(readAll(path), "[sys]\r\nk=3\r\nk=2\r\n");
}

TEST(IniWrite, Utf8FileStaysUtf8) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    // With a BOM the file counts as UTF-8, so keys and values are written as UTF-8 and the BOM
    // stays.
    writeAll(path, "\xEF\xBB\xBF[sys]\r\n涂块精度=2\r\n");
    ASSERT_TRUE(iniWrite(path, "sys", "涂块精度", "30"));
    ASSERT_TRUE(iniWrite(path, "sys", "阀值", "175"));
    EXPECT_EQ(readAll(path), "\xEF\xBB\xBF[sys]\r\n涂块精度=30\r\n阀值=175\r\n");
}

TEST(IniWrite, RefusesWhatCannotBeStoredAndLeavesTheFile) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    const std::string content = "[sys]\r\nk=1\r\n";
    writeAll(path, content);
    // Refused: a value with a line break, a key with =, a section with ], an empty key, and text
    // with no GBK form.
    EXPECT_FALSE(iniWrite(path, "sys", "k", "1\r\nx=2"));
    EXPECT_FALSE(iniWrite(path, "sys", "a=b", "1"));
    EXPECT_FALSE(iniWrite(path, "s]", "k", "1"));
    EXPECT_FALSE(iniWrite(path, "sys", "", "1"));
    EXPECT_FALSE(iniWrite(path, "sys", "k", "\xF0\x9F\x98\x80")) << "no GBK form";
    EXPECT_FALSE(iniWrite(dir.path(), "sys", "k", "1")) << "a folder";
    // None of the refused writes touched the file.
    EXPECT_EQ(readAll(path), content);
}

TEST(IniWrite, KeepsPermissionsAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    writeAll(path, "[sys]\r\nk=1\r\n");
    // The mode is set to 0640 first. After the write, the mode must be unchanged and sys.ini must
    // be the folder's only entry.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(iniWrite(path, "sys", "k", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// As a private-profile write does: a sys.ini the user may not write keeps its bytes and its
// mode (no write bit: refused to root as well).
TEST(IniWrite, LeavesAReadOnlyFileAsItIs) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    const std::string content = "[sys]\r\n" + kPrecisionGbk + "=2\r\n";
    writeAll(path, content);
    // No write bit for anyone, so the write is refused even for root.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(iniWrite(path, "sys", "涂块精度", "14"));
    EXPECT_FALSE(iniWrite(path, "sys", "阀值", "170")) << "a new key neither";
    EXPECT_EQ(readAll(path), content);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masking with 07777 also checks the special bits, so the whole mode must be unchanged.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(iniRead(path, "sys", "涂块精度", "D"), "2");
}

// A FIFO in place of sys.ini is neither waited on nor replaced.
TEST(IniFile, AFifoIsNoSettingsFile) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    // A FIFO is made where sys.ini would be. fired() reports whether a settings call waited on it.
    dtk::testing::FifoWatchdog fifo({path});
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(iniRead(path, "sys", "涂块精度", "2"), "2");
    EXPECT_FALSE(iniWrite(path, "sys", "涂块精度", "14"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(fifo.fired()) << "a settings read waited on the FIFO";
}

} // namespace
} // namespace dtk::profile
