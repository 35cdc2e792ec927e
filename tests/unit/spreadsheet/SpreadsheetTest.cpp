/*
 * Tests cell-reference parsing, the workbook's range-based writes and its saved .xlsx, and how the
 * spreadsheet application hands visible workbooks to the command named by DTK_SPREADSHEET_COMMAND.
 * Each fixture test points TMPDIR at its own temporary folder so saved workbooks land there and
 * can be inspected. Afterwards it restores TMPDIR and clears the command variable. Saved files are
 * read back through readXlsx. A shell script that logs its arguments is used as the command, so
 * the tests can see exactly what present() ran.
 */
#include "XlsxContents.h"
#include "platform/spreadsheet/CellReference.h"
#include "platform/spreadsheet/DesktopCommand.h"
#include "platform/spreadsheet/SpreadsheetApplication.h"
#include "platform/spreadsheet/SpreadsheetWorkbook.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace dtk;
using namespace dtk::sheet;

namespace {

struct ReferenceCase {
    const char* text;
    bool valid;
    int row;
    int column;
};

// A reference is column letters then a 1-based row, mapped to a 0-based row and column. For
// example, "aa3" gives column 26, coming after the 26 single letters, and row 2. XFD1048576 is the
// largest accepted cell (row 1048575, column 16383). One past either limit, a zero row, stray or
// leading characters, and a row too long for an int are all rejected.
TEST(CellReference, ReadsLettersThenRowInEitherCase) {
    const ReferenceCase cases[] = {
        {"a1", true, 0, 0},
        {"b12", true, 11, 1},
        {"C7", true, 6, 2},
        {"aa3", true, 2, 26},
        {"XFD1048576", true, 1048575, 16383},
        {"", false, 0, 0},
        {"a", false, 0, 0},
        {"12", false, 0, 0},
        {"a0", false, 0, 0},
        {"a1b", false, 0, 0},
        {" a1", false, 0, 0},
        {"a-1", false, 0, 0},
        {"XFE1", false, 0, 0},
        {"a1048577", false, 0, 0},
        {"a99999999999999999999", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCellReference(c.text);
        // ASSERT stops at the first mismatch, so an empty result is never dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(parsed->row, c.row) << c.text;
            EXPECT_EQ(parsed->column, c.column) << c.text;
        }
    }
}

// Every test writes its workbooks below a folder of its own.
class SpreadsheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        // Kept so TearDown can put it back before the next test runs.
        oldTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }
    void TearDown() override {
        qputenv("TMPDIR", oldTmp_);
        qunsetenv("DTK_SPREADSHEET_COMMAND");
    }

    // A script that appends its arguments, one per line, to `log`.
    QString recordingScript(const QString& log) {
        const QString path = tmp_.filePath("record.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // printf with %s writes each argument verbatim on its own line, so waitForLines can count
        // one line per argument.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                     QFile::encodeName(log) + "'; done\n");
        script.close();
        // Owner-only execute permission is enough for the test process to run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The command runs as a separate process and may write late, so this polls the log every 20 ms
    // for up to 10 seconds. It returns whatever lines it read, possibly fewer than count, so
    // callers must assert on the size.
    static QStringList waitForLines(const QString& log, int count) {
        const QDeadlineTimer deadline(10000);
        QStringList lines;
        while (!deadline.hasExpired()) {
            QFile file(log);
            if (file.open(QIODevice::ReadOnly)) {
                lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
                if (lines.size() >= count) {
                    break;
                }
            }
            QThread::msleep(20);
        }
        return lines;
    }

    QTemporaryDir tmp_;
    QByteArray oldTmp_;
};

TEST_F(SpreadsheetTest, ValuesAreTextAndRangeAlignmentSurvivesLaterWrites) {
    SpreadsheetWorkbook book;
    ASSERT_TRUE(book.isValid());
    // Index 1 is accepted and 2 is refused.
    ASSERT_TRUE(book.setWorksheetIndex(1));
    EXPECT_FALSE(book.setWorksheetIndex(2));

    // Centre B3:A1 (corners in either order) before anything is written in it.
    book.setRangeStart("b3");
    ASSERT_TRUE(book.setRangeEnd("a1"));
    ASSERT_TRUE(book.setRangeHorizontalAlignment(static_cast<int>(HorizontalAlignment::Centre)));

    // Texts that look like a number with a leading zero, a decimal, a formula or a negative
    // number, or that carry symbols, must all come back as unchanged text. Writing "" to c2 after
    // "gone" clears it.
    const std::pair<const char*, QString> writes[] = {
        {"a1", "0123"}, {"b1", "92.5"}, {"a2", "=1+1"}, {"c1", "01. A√ 02.●× "},
        {"c2", "gone"}, {"c2", ""},     {"b2", "-7"},
    };
    for (const auto& [ref, text] : writes) {
        book.setRangeStart(ref);
        ASSERT_TRUE(book.setRangeEnd(ref));
        ASSERT_TRUE(book.setRangeValue(text));
    }
    // Aligning after the value is written keeps the value.
    book.setRangeStart("c1");
    book.setRangeEnd("c1");
    ASSERT_TRUE(book.setRangeHorizontalAlignment(static_cast<int>(HorizontalAlignment::Right)));

    const auto path = book.save("学生答题卡成绩");
    ASSERT_TRUE(path.has_value());
    const QFileInfo file(*path);
    EXPECT_EQ(file.fileName(), "学生答题卡成绩.xlsx");
    EXPECT_TRUE(file.absolutePath().startsWith(tmp_.path()));
    // The folder holding the saved file must grant neither read nor write access to group or
    // others.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());

    const auto xlsx = test::readXlsx(*path);
    ASSERT_TRUE(xlsx.has_value());
    EXPECT_EQ(xlsx->title, "学生答题卡成绩");
    const auto& cells = xlsx->cells;
    for (const char* ref : {"A1", "B1", "A2", "C1", "B2"}) {
        ASSERT_TRUE(cells.contains(ref)) << ref;
        EXPECT_TRUE(cells[ref].isText) << ref;
    }
    EXPECT_EQ(cells["A1"].text, "0123");
    EXPECT_EQ(cells["B1"].text, "92.5");
    EXPECT_EQ(cells["A2"].text, "=1+1");
    EXPECT_EQ(cells["B2"].text, "-7");
    EXPECT_EQ(cells["C1"].text, "01. A√ 02.●× ");
    EXPECT_TRUE(cells.value("C2").text.isEmpty());
    // A3 and B3 were never written yet still carry centre alignment, so alignment set on an empty
    // range is kept in the saved file.
    for (const char* ref : {"A1", "B1", "A2", "B2", "A3", "B3"}) {
        EXPECT_EQ(cells.value(ref).horizontal, "center") << ref;
    }
    EXPECT_EQ(cells["C1"].horizontal, "right");
    // C2 was cleared and lies outside the aligned range, so it has no alignment.
    EXPECT_TRUE(cells.value("C2").horizontal.isEmpty());
}

// The range becomes usable only once setRangeEnd accepts a reference. Each refused call here
// leaves the saved workbook without any cells.
TEST_F(SpreadsheetTest, RangeCallsWithoutAValidRangeDoNothing) {
    SpreadsheetWorkbook book;
    EXPECT_FALSE(book.setRangeValue("x")); // no range yet
    book.setRangeStart("a1");
    EXPECT_FALSE(book.setRangeEnd("1a"));
    EXPECT_FALSE(book.setRangeValue("x"));
    book.setRangeEnd("a1");
    // 12345 is not a HorizontalAlignment value, so the call is refused.
    EXPECT_FALSE(book.setRangeHorizontalAlignment(12345));
    const auto path = book.save("empty");
    ASSERT_TRUE(path.has_value());
    const auto xlsx = test::readXlsx(*path);
    ASSERT_TRUE(xlsx.has_value());
    EXPECT_TRUE(xlsx->cells.isEmpty());
}

// Covers a bare name not on the search path, an absolute path that does not exist, and an existing
// file without execute permission. start() fails for each, and addWorkbook then returns nullptr.
TEST_F(SpreadsheetTest, StartFailsWhenTheCommandCannotBeFound) {
    for (const char* command : {"no-such-spreadsheet-program-here", "/nonexistent/calc"}) {
        qputenv("DTK_SPREADSHEET_COMMAND", command);
        SpreadsheetApplication app;
        EXPECT_FALSE(app.start()) << command;
    }
    // A file that is there but may not be run is not a command either.
    const QString plain = tmp_.filePath("plain");
    QFile(plain).open(QIODevice::WriteOnly);
    qputenv("DTK_SPREADSHEET_COMMAND", QFile::encodeName(plain));
    SpreadsheetApplication app;
    EXPECT_FALSE(app.start());
    EXPECT_EQ(app.addWorkbook(), nullptr);
}

TEST_F(SpreadsheetTest, PresentOpensEachVisibleWorkbookWithTheCommandAndItsArguments) {
    const QString log = tmp_.filePath("calls.log");
    const QString script = recordingScript(log);
    // The command text is split like a shell line: the quoted script path becomes the program and
    // --calc its first argument. The log shows that argument before the workbook's path.
    qputenv("DTK_SPREADSHEET_COMMAND", QFile::encodeName('"' + script + "\" --calc"));

    SpreadsheetApplication app;
    ASSERT_TRUE(app.start());
    SpreadsheetWorkbook* book = app.addWorkbook();
    ASSERT_NE(book, nullptr);
    book->setRangeStart("a1");
    book->setRangeEnd("a1");
    book->setRangeValue("考号");
    app.setCaption("学生答题卡成绩");
    app.setVisible(true);
    // present() saves the visible workbook under the caption and passes its path as the last
    // argument.
    ASSERT_TRUE(app.present());

    const QStringList lines = waitForLines(log, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "--calc");
    EXPECT_EQ(QFileInfo(lines[1]).fileName(), "学生答题卡成绩.xlsx");
    const auto xlsx = test::readXlsx(lines[1]);
    ASSERT_TRUE(xlsx.has_value());
    EXPECT_EQ(xlsx->cells.value("A1").text, "考号");
}

// A workbook that was never made visible is not passed to the command. Its temporary folder is
// removed when the application is destroyed at the end of the block.
TEST_F(SpreadsheetTest, HiddenWorkbooksAreNotOpenedAndAnUnstartableCommandFails) {
    const QString log = tmp_.filePath("calls.log");
    qputenv("DTK_SPREADSHEET_COMMAND", QFile::encodeName(recordingScript(log)));
    {
        SpreadsheetApplication app;
        ASSERT_TRUE(app.start());
        ASSERT_NE(app.addWorkbook(), nullptr);
        EXPECT_TRUE(app.present());
    }
    // The hidden workbook's private folder went with it.
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // An executable whose interpreter is missing is found but cannot be started.
    const QString broken = tmp_.filePath("broken.sh");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/nonexistent/interpreter\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("DTK_SPREADSHEET_COMMAND", QFile::encodeName(broken));
    SpreadsheetApplication app;
    ASSERT_TRUE(app.start());
    ASSERT_NE(app.addWorkbook(), nullptr);
    app.setVisible(true);
    // present() returns false because the process cannot start. The pause gives any late child
    // time to write before checking that the log never appeared.
    EXPECT_FALSE(app.present());

    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(log));
}

} // namespace
