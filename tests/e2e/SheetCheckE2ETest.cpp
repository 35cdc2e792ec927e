// Generated sheets written as files and graded by the sheetcheck program, exactly as the
// tests of a user would run it.
#include "FifoWatchdog.h"
#include "SheetEncoders.h"
#include "SheetGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace dtk::testing {
namespace {

namespace fs = std::filesystem;
using recognition::LayoutMode;

// The result of one sheetcheck run: status stays -1 when the pipe cannot be opened or the program
// does not exit normally, and lines holds its standard output cut at each newline, with the
// newlines removed.
struct ToolRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the built bin/sheetcheck through the shell with args appended as they are, so every path in
// them must be free of spaces and shell characters. Only standard output is read.
ToolRun runSheetcheck(const std::string& args) {
    const std::string command = std::string(DTK_BINARY_DIR) + "/bin/sheetcheck " + args;
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::string line;
    // Reads byte by byte to end of file. Text after the last newline is never added as a line, so
    // each line a test counts must end with '\n'.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // pclose gives the wait status. A normal exit yields its exit code (0, 1 or 2 in the tests
    // below), while a signal or a failed pclose leaves -1.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The text of a string field ("exam": "...") or the raw text of an array field.
std::string field(const std::string& json, const std::string& name) {
    // Searches the raw line text rather than parsing JSON: the key must be quoted and followed by
    // a colon and exactly one space, and the first match wins. An absent key gives "<missing>",
    // which tests compare against to prove a field is not written.
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = json.find(key);
    if (at == std::string::npos)
        return "<missing>";
    const std::size_t start = at + key.size();
    // An array comes back with its brackets, up to the first ']', for example "[29, 0, 591, 516]".
    if (json[start] == '[')
        return json.substr(start, json.find(']', start) - start + 1);
    // Otherwise the value is read as a quoted string, from after its opening quote to the next
    // quote, with no unescaping. "exam": "4072" gives 4072, and "exam": "" gives an empty string.
    return json.substr(start + 1, json.find('"', start + 1) - start - 1);
}

// Gives each test a fresh folder in the system temporary directory, named from the run's random
// seed and the test's name, and removes it with all its files afterwards. This lets every test
// reuse names such as key.txt.
class SheetFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("dtk-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the bytes as a binary file of that name in the test's folder, replacing any earlier
    // file of that name, and returns the full path that is handed to sheetcheck.
    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string writeText(const std::string& name, const std::string& text) {
        return write(name, Bytes(text.begin(), text.end()));
    }

    fs::path dir_;
};

// Answers with blanks, double marks and (in the 75 layout) options E and F.
std::vector<std::string> answersFor(LayoutMode layout) {
    const int n = layout == LayoutMode::Forty ? 40 : 75;
    std::vector<std::string> out;
    for (int q = 0; q < n; ++q) {
        const std::string letters =
            (layout == LayoutMode::SeventyFive && q >= 60) ? "ABCDEF" : "ABCD";
        // q * 5 modulo the letter count picks the letter, and only questions 61 to 75 of the 75
        // layout use six letters. For example, q = 3 gives 15 % 4 = 3, which is D, and q = 61
        // gives 305 % 6 = 5, which is F.
        std::string a(1, letters[static_cast<std::size_t>(q * 5 % letters.size())]);
        // q % 13 == 6 blanks questions 7, 20, 33 and so on.
        if (q % 13 == 6)
            a.clear();
        // q % 7 == 2 adds the last letter as a second mark unless it already is the answer. A
        // blank there gets that letter alone, so q = 58 (first C, then blanked) ends as D.
        if (q % 7 == 2 && a != "D" && a != "F")
            a += letters[letters.size() - 1];
        out.push_back(a);
    }
    return out;
}

// Every format, several sizes (enlarged, same as, and shrunk onto the canvas), both layouts,
// both editions, correction on and off: every sheet is read exactly.
TEST_F(SheetFiles, EveryFormatAndSizeIsReadExactly) {
    const SheetFormat formats[] = {SheetFormat::Bmp24,    SheetFormat::Bmp24TopDown,
                                   SheetFormat::Bmp8Grey, SheetFormat::Png,
                                   SheetFormat::Jpeg,     SheetFormat::Gif};
    const std::pair<int, int> sizes[] = {{542, 625}, {812, 1000}, {1654, 2339}, {480, 560}};
    for (LayoutMode layout : {LayoutMode::Forty, LayoutMode::SeventyFive}) {
        const std::vector<std::string> answers = answersFor(layout);
        // Key: every answer right except question 2, each worth 1.5 (question 1 worth 2).
        std::string key, marking;
        // Counts the right answers worth 1.5: every question except question 1, which is worth 2,
        // and question 2, which is keyed wrong.
        int right = 0;
        for (std::size_t q = 0; q < answers.size(); ++q) {
            const std::string& a = answers[q];
            // "X" never matches a sheet, so question 2 is always wrong. A blank answer is keyed ●,
            // so a blank on the sheet scores right.
            const std::string k = q == 1 ? "X" : (a.empty() ? "●" : a);
            key += k + "\t" + (q == 0 ? "2" : "1.5") + "\n";
            char number[16];
            std::snprintf(number, sizeof number, "%02d", static_cast<int>(q) + 1);
            const bool ok = q != 1;
            right += ok && q != 0;
            // Expected marking text: question 1 gives "01. A√ " and a blank such as question 7
            // gives "07. ●√ ". Only a blank marked wrong would drop the space after the dot.
            marking += std::string(number) + (a.empty() && !ok ? "." : ". ") +
                       (a.empty() ? "●" : a) + (ok ? "√ " : "× ");
        }
        char score[32];
        // 2 plus 1.5 per right answer. The 40 layout has 38 right, giving 59 and "59"; the 75
        // layout has 73 right, giving 111.5 and "111.5".
        std::snprintf(score, sizeof score, "%.6g", 2 + 1.5 * right);
        const std::string keyFile = writeText("key.txt", key);

        // Each size adds one file per format, named size-name.extension, so one layout yields 4 x
        // 6 = 24 images.
        std::vector<std::string> images;
        for (auto [w, h] : sizes) {
            SheetSpec spec;
            spec.layout = layout;
            spec.width = w;
            spec.height = h;
            spec.exam = marksFromExam("4072");
            spec.answers = marksFromAnswers(answers);
            const picture::DecodedPicture sheet = drawSheet(spec);
            for (SheetFormat f : formats)
                images.push_back(write(std::to_string(w) + "-" + sheetFormatName(f) + "." +
                                           sheetFormatExtension(f),
                                       encodeSheet(sheet, f)));
        }
        std::string files;
        for (const std::string& i : images)
            files += " " + i;
        for (const char* edition : {"scan", "picture"}) {
            for (int correction : {0, 1}) {
                const ToolRun run = runSheetcheck(
                    std::string("--edition ") + edition + " --layout " +
                    (layout == LayoutMode::Forty ? "40" : "75") +
                    " --threshold 200 --precision 3 --correction " + std::to_string(correction) +
                    " --questions 80 --key " + keyFile + files);
                ASSERT_EQ(run.status, 0);
                // One output line per image, in argument order, which the indexed checks below
                // rely on.
                ASSERT_EQ(run.lines.size(), images.size());
                for (std::size_t i = 0; i < images.size(); ++i) {
                    const std::string& line = run.lines[i];
                    SCOPED_TRACE(line.substr(0, 160));
                    EXPECT_EQ(field(line, "image"), images[i]);
                    EXPECT_EQ(field(line, "outcome"), "graded");
                    EXPECT_EQ(field(line, "exam"), "4072");
                    // Double marks stay double only with correction off; with it on they
                    // become one letter and the key of two letters no longer matches.
                    if (correction == 0) {
                        EXPECT_EQ(field(line, "marking"), marking);
                        EXPECT_EQ(field(line, "score"), score);
                    }
                    // Only the 1654-wide files, picked out by their names, have their edges
                    // checked. The array is ordered top, left, bottom, right.
                    if (images[i].find("/1654-") != std::string::npos) {
                        const CanvasFrame f;
                        EXPECT_EQ(field(line, "edges"), "[" + std::to_string(f.topEdge()) + ", " +
                                                            std::to_string(f.leftEdge()) + ", " +
                                                            std::to_string(f.bottomEdge()) + ", " +
                                                            std::to_string(f.rightEdge()) + "]");
                    }
                }
            }
        }
    }
}

TEST_F(SheetFiles, MissingLinesAndBadFiles) {
    SheetSpec spec;
    spec.width = 827;
    spec.height = 1170;
    spec.exam = marksFromExam("1111");
    SheetSpec noTop = spec, noLeft = spec, noRight = spec;
    noTop.topLine = false;
    noTop.leftLine = false; // the top line decides first
    noLeft.leftLine = false;
    noRight.rightLine = false;
    const std::string key = writeText("key.txt", "A\t1\n");
    // Five files in this order: no top (nor left) line, no left line, no right line, text named as
    // a JPEG, and an empty PNG.
    const std::string files =
        write("no-top.png", encodeSheet(drawSheet(noTop), SheetFormat::Png)) + " " +
        write("no-left.png", encodeSheet(drawSheet(noLeft), SheetFormat::Png)) + " " +
        write("no-right.png", encodeSheet(drawSheet(noRight), SheetFormat::Png)) + " " +
        writeText("garbage.jpg", "not a picture at all") + " " + writeText("empty.png", "");
    const ToolRun run = runSheetcheck("--edition scan --layout 40 --threshold 200 --precision 3 "
                                      "--correction 1 --questions 1 --key " +
                                      key + " " + files);
    // Files that decode to nothing still get a line each and exit status 0. The FIFO and folder in
    // the next test give 1 instead.
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(field(run.lines[0], "outcome"), "no-top-line");
    EXPECT_EQ(field(run.lines[0], "exam"), "<missing>");
    // A missing left or right line fails the sheet, but the edges found are still reported, with 0
    // for the missing side.
    EXPECT_EQ(field(run.lines[1], "outcome"), "failed");
    EXPECT_EQ(field(run.lines[1], "edges"), "[29, 0, 591, 516]");
    EXPECT_EQ(field(run.lines[2], "outcome"), "failed");
    EXPECT_EQ(field(run.lines[2], "edges"), "[29, 23, 591, 0]");
    // The text file and the empty file are reported as having no top line, with every edge 0.
    for (std::size_t i : {3u, 4u}) {
        EXPECT_EQ(field(run.lines[i], "outcome"), "no-top-line");
        EXPECT_EQ(field(run.lines[i], "edges"), "[0, 0, 0, 0]");
    }

    const ToolRun missing =
        runSheetcheck("--edition scan --layout 40 --threshold 200 --precision 3 "
                      "--correction 1 --questions 1 --key " +
                      key + " " + (dir_ / "no-such-file.png").string());
    // A path that does not exist stops the run with a nonzero status and writes no line at all,
    // whereas an unreadable file still gets a line.
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(missing.lines.empty());
    EXPECT_EQ(runSheetcheck("--edition neither x.png").status, 2);
}

// A FIFO and a folder named like pictures are reported unreadable at once, and the sheet
// after them is still graded.
TEST_F(SheetFiles, SpecialFilesAreUnreadableAndTheRunGoesOn) {
    const std::string fifo = (dir_ / "x.jpg").string();
    FifoWatchdog watchdog({fifo});
    ASSERT_TRUE(watchdog.made());
    const std::string folder = (dir_ / "d.jpg").string();
    fs::create_directory(folder);
    SheetSpec spec;
    spec.exam = marksFromExam("1234");
    spec.answers = marksFromAnswers({"A"});
    const std::string good = write("good.png", encodeSheet(drawSheet(spec), SheetFormat::Png));
    const std::string key = writeText("key.txt", "A\t5\n");

    // The good sheet comes last, so its grade shows the run went on past the two special files.
    const ToolRun run = runSheetcheck("--edition scan --layout 40 --threshold 200 --precision 3 "
                                      "--correction 1 --questions 1 --key " +
                                      key + " " + fifo + " " + folder + " " + good);
    EXPECT_FALSE(watchdog.fired()) << "sheetcheck waited on the FIFO";
    // Status 1 marks a run in which some file was unreadable, even when later sheets are graded.
    EXPECT_EQ(run.status, 1) << "some files could not be read";
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(field(run.lines[0], "image"), fifo);
    EXPECT_EQ(field(run.lines[1], "image"), folder);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_EQ(field(run.lines[i], "outcome"), "unreadable");
        // Unreadable files get no edges field, while undecodable ones report [0, 0, 0, 0].
        EXPECT_EQ(field(run.lines[i], "edges"), "<missing>");
    }
    EXPECT_EQ(field(run.lines[2], "outcome"), "graded");
    EXPECT_EQ(field(run.lines[2], "exam"), "1234");
    EXPECT_EQ(field(run.lines[2], "score"), "5");
}

// No layout selected: nothing is read; the sheet is still graded with score 0.
TEST_F(SheetFiles, NoLayoutGradesNothing) {
    SheetSpec spec;
    spec.exam = marksFromExam("1234");
    spec.answers = marksFromAnswers({"A"});
    const std::string key = writeText("key.txt", "A\t5\n");
    const ToolRun run = runSheetcheck(
        "--edition picture --layout none --threshold 200 --precision 3 --correction 1 "
        "--questions 1 --key " +
        key + " " + write("s.jpg", encodeSheet(drawSheet(spec), SheetFormat::Jpeg)));
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(field(run.lines[0], "outcome"), "graded");
    // The exam field is written but empty, unlike the "<missing>" of a sheet without a top line.
    EXPECT_EQ(field(run.lines[0], "exam"), "");
    // The key's A worth 5 scores nothing, because no answer is read.
    EXPECT_EQ(field(run.lines[0], "score"), "0");
    EXPECT_EQ(field(run.lines[0], "marking"), "");
}

} // namespace
} // namespace dtk::testing
