/*
 * Tests mark collection, question placement, score text and whole-sheet grading. Most tests
 * describe a sheet in a SheetSpec, draw it into a ShownSheet through ScanRecognition, and call
 * grade with a layout, correction mode, question count and key. They then check the exam number,
 * answers, marking text, right flags and score. The cases cover the correction rule, byte-exact
 * key comparison, the question count as a bound on which boxes are tested, and float addition of
 * scores.
 */
#include "CommaDecimalLocale.h"
#include "RecognitionFixtures.h"
#include "shared/recognition/MarkCollector.h"
#include "shared/recognition/ScanRecognition.h"
#include "shared/recognition/SheetLayout.h"

#include <clocale>
#include <gtest/gtest.h>

namespace dtk::recognition {
namespace {

using testing::Mark;
using testing::SheetSpec;

// Sheets use the standard 542 x 625 canvas; the test helpers turn exam digits and answer letters
// into marks.
SheetSpec sheet(LayoutMode layout, const std::string& exam,
                const std::vector<std::string>& answers) {
    SheetSpec spec;
    spec.layout = layout;
    spec.width = 542;
    spec.height = 625;
    spec.exam = testing::marksFromExam(exam);
    spec.answers = testing::marksFromAnswers(answers);
    return spec;
}

// With correction on, only the darkest mark is kept, and a tie goes to the one added first. With
// it off, every letter is kept in the order added.
TEST(MarkCollector, CorrectionKeepsTheDarkestEarliestOnATie) {
    struct Case {
        bool correction;
        std::vector<std::pair<const char*, int>> filled;
        const char* expected;
    };
    // Example: A10 B30 C20 D30 gives B, because B and D tie at 30 and B came first.
    const Case cases[] = {
        {true, {{"A", 120}, {"C", 150}}, "C"},
        {true, {{"A", 150}, {"C", 150}}, "A"},
        {true, {{"A", 150}, {"C", 120}}, "A"},
        {true, {{"A", 10}, {"B", 30}, {"C", 20}, {"D", 30}}, "B"},
        {true, {{"B", 5}}, "B"},
        {false, {{"A", 120}, {"C", 150}}, "AC"},
        {false, {{"A", 1}, {"B", 9}, {"C", 3}, {"D", 2}}, "ABCD"},
    };
    for (const Case& c : cases) {
        MarkCollector m(c.correction);
        for (auto [symbol, dark] : c.filled)
            m.addFilled(symbol, dark);
        EXPECT_EQ(m.text(), c.expected);
    }
    EXPECT_TRUE(MarkCollector(true).empty());
}

// The expected places show the grids. Forty puts blocks of ten questions six rows apart, in
// columns 5..9 and 11..15. SeventyFive puts three groups of five in columns 4..20, and its block
// starting at question 61 has six options.
TEST(SheetLayout, QuestionPlaces) {
    struct Case {
        LayoutMode layout;
        int question, column, firstRow, options;
    };
    const Case cases[] = {
        {LayoutMode::Forty, 1, 5, 1, 4},         {LayoutMode::Forty, 5, 9, 1, 4},
        {LayoutMode::Forty, 6, 11, 1, 4},        {LayoutMode::Forty, 10, 15, 1, 4},
        {LayoutMode::Forty, 11, 5, 7, 4},        {LayoutMode::Forty, 12, 6, 7, 4},
        {LayoutMode::Forty, 40, 15, 19, 4},      {LayoutMode::SeventyFive, 1, 4, 1, 4},
        {LayoutMode::SeventyFive, 6, 10, 1, 4},  {LayoutMode::SeventyFive, 15, 20, 1, 4},
        {LayoutMode::SeventyFive, 61, 4, 25, 6}, {LayoutMode::SeventyFive, 75, 20, 25, 6},
    };
    for (const Case& c : cases) {
        const QuestionPlace p = questionPlace(c.layout, *sheetLayout(c.layout), c.question);
        EXPECT_EQ(p.column, c.column) << c.question;
        EXPECT_EQ(p.firstOptionRow, c.firstRow) << c.question;
        EXPECT_EQ(p.options, c.options) << c.question;
    }
}

// Whole sheets of both layouts, drawn, binarised, stretched and located like real ones.
TEST(Grading, ReadsEveryQuestionOfBothLayouts) {
    const ScanRecognition scan;
    std::vector<std::string> answers75;
    // Letters cycle as q*7 mod the option count. Every q%9==4 is blank, and q%11==3 adds the last
    // letter; for example, q=3 gives "B" then "BD".
    for (int q = 0; q < 75; ++q) {
        const std::string letters = q >= 60 ? "ABCDEF" : "ABCD"; // block 5 has six options
        std::string a(1, letters[static_cast<std::size_t>(q * 7 % letters.size())]);
        if (q % 9 == 4)
            a = ""; // blank
        if (q % 11 == 3 && a != std::string(1, letters.back()))
            a += letters.back(); // two marks
        answers75.push_back(a);
    }
    const std::vector<std::string> answers40(answers75.begin(), answers75.begin() + 40);
    for (auto [layout, answers] :
         {std::pair{LayoutMode::Forty, answers40}, std::pair{LayoutMode::SeventyFive, answers75}}) {
        ShownSheet shown(sheet(layout, "0719", answers), scan);
        // Correction 0 keeps double marks; with an empty key every question is wrong, so the score
        // is "0".
        const GradedSheet g = shown.grade(scan, layout, 0, 99, {});
        EXPECT_EQ(g.examNumber, "0719");
        ASSERT_EQ(g.answers.size(), answers.size());
        for (std::size_t q = 0; q < answers.size(); ++q)
            EXPECT_EQ(g.answers[q], answers[q].empty() ? "●" : answers[q]) << q + 1;
        EXPECT_EQ(g.scoreText, "0");
    }
}

TEST(Grading, KeyComparisonIsByteForByteAndScoresAddAsFloat) {
    const ScanRecognition scan;
    ShownSheet shown(
        sheet(LayoutMode::Forty, "1234", {"A", "BD", "", "", "C", "A", "A", "A", "BD"}), scan);
    const GradedSheet g = shown.grade(scan, LayoutMode::Forty, 0, 9,
                                      keyOf({{"A", "2.5"},
                                             {"BD", "2.5"},
                                             {"A", "9"},   // blank against a key: wrong
                                             {"●", "2.5"}, // blank key: right
                                             {"c", "9"},
                                             {"A ", "9"},
                                             {"A", ""},      // right, empty score adds 0
                                             {"", "9"},      // empty key never matches
                                             {"DB", "9"}})); // letter order matters
    // Each entry is the two-digit number, a full stop, the answer, then √ or ×, followed by a
    // space.
    EXPECT_EQ(g.markingText, "01. A√ 02. BD√ 03.●× 04. ●√ 05. C× 06. A× 07. A√ 08. A× 09. BD× ");
    EXPECT_EQ(g.right,
              (std::vector<bool>{true, true, false, true, false, false, true, false, false}));
    // Right answers score 2.5 + 2.5 + 2.5 + 0 (empty score) = 7.5.
    EXPECT_FLOAT_EQ(g.totalScore, 7.5f);
    EXPECT_EQ(g.scoreText, "7.5");
}

// Correction on keeps the darkest mark; a key of two letters then can never match.
TEST(Grading, CorrectionRulePerQuestion) {
    const ScanRecognition scan;
    SheetSpec spec = sheet(LayoutMode::Forty, "1234", {});
    // Each mark is an option index and a darkness. For example, question 1 has A at 0.6 and C at
    // 0.9.
    spec.answers = {{{0, 0.6}, {2, 0.9}}, {{0, 0.9}, {2, 0.6}}, {{1, 0.8}}, {{1, 0.6}, {3, 0.9}}};
    ShownSheet shown(spec, scan);
    const auto key = keyOf({{"C", "1"}, {"A", "1"}, {"B", "1"}, {"BD", "1"}});
    // Correction 1 keeps D (0.9) for question 4, so the key "BD" cannot match.
    EXPECT_EQ(shown.grade(scan, LayoutMode::Forty, 1, 4, key).markingText,
              "01. C√ 02. A√ 03. B√ 04. D× ");
    EXPECT_EQ(shown.grade(scan, LayoutMode::Forty, 0, 4, key).markingText,
              "01. AC× 02. AC× 03. B√ 04. BD√ ");
    // Correction 2 reads the same as 0 here; of the three values shown, only 1 applies the
    // darkest-mark rule.
    EXPECT_EQ(shown.grade(scan, LayoutMode::Forty, 2, 4, key).markingText,
              "01. AC× 02. AC× 03. B√ 04. BD√ ");
}

// The walk stops after the question count: no later box is tested or painted.
TEST(Grading, QuestionCountBoundsTheWalk) {
    const ScanRecognition scan;
    ShownSheet shown(sheet(LayoutMode::Forty, "5678", {}), scan);
    const SheetGeometry& g = shown.geometry;
    // Option A of question 13, block 2 column 7: its first sample pixel.
    const std::pair<int, int> q13{static_cast<int>(g.originX + g.columnPitch * 7 + 5) + 1,
                                  static_cast<int>(g.originY + g.rowPitch * 7 + 5) + 1};
    // A bitmap with no picture reads dark everywhere, so every tested box paints.
    Bitmap empty;
    // The empty bitmap reads dark everywhere, so every tested box counts as filled and is painted.
    std::swap(shown.bitmap, empty);
    RecordingSink sink;
    const GradedSheet twelve = shown.grade(scan, LayoutMode::Forty, 0, 12, {}, &sink);
    EXPECT_EQ(twelve.answers.size(), 12u);
    EXPECT_EQ(twelve.answers[11], "ABCD");
    // Every digit box is dark, so each column takes its first digit, 0.
    EXPECT_EQ(twelve.examNumber, "0000");
    EXPECT_FALSE(sink.painted.count(q13));
    RecordingSink sink13;
    shown.grade(scan, LayoutMode::Forty, 0, 13, {}, &sink13);
    EXPECT_TRUE(sink13.painted.count(q13));

    // A count above the layout's total is limited to 40 or 75 questions.
    EXPECT_EQ(shown.grade(scan, LayoutMode::Forty, 0, 500, {}).answers.size(), 40u);
    EXPECT_EQ(shown.grade(scan, LayoutMode::SeventyFive, 0, 500, {}).answers.size(), 75u);
}

TEST(Grading, NoQuestionsOrNoLayout) {
    const ScanRecognition scan;
    ShownSheet shown(sheet(LayoutMode::Forty, "1?34", {"A"}), scan);
    // With a count of 0, no question is read but the exam number still is.
    const GradedSheet none = shown.grade(scan, LayoutMode::Forty, 1, 0, keyOf({{"A", "5"}}));
    EXPECT_EQ(none.examNumber, "1?34");
    EXPECT_EQ(none.markingText, "");
    EXPECT_EQ(none.scoreText, "0");
    RecordingSink sink;
    // LayoutMode::None reads nothing and tests no box.
    const GradedSheet noLayout = shown.grade(scan, LayoutMode::None, 1, 40, {}, &sink);
    EXPECT_EQ(noLayout.examNumber, "");
    EXPECT_EQ(noLayout.markingText, "");
    EXPECT_EQ(noLayout.scoreText, "0");
    EXPECT_TRUE(sink.painted.empty());
}

// Two filled digits in one column: the upper one; the lower box is never tested.
TEST(Grading, ExamNumberTakesTheFirstFilledDigit) {
    const ScanRecognition scan;
    SheetSpec spec = sheet(LayoutMode::Forty, "", {});
    // Column 0 has 3 and 7 filled, column 1 has nothing (read as '?'), and columns 2 and 3 have 0
    // and 9.
    spec.exam = {{{{3, 0.6}, {7, 0.9}}, {}, {{0, 0.8}}, {{9, 0.8}}}};
    ShownSheet shown(spec, scan);
    const SheetGeometry& g = shown.geometry;
    const std::pair<int, int> digit7{static_cast<int>(g.originX + g.columnPitch * 1 + 5) + 1,
                                     static_cast<int>(g.originY + g.rowPitch * 20 + 5) + 1};
    RecordingSink sink;
    EXPECT_EQ(shown.grade(scan, LayoutMode::Forty, 1, 0, {}, &sink).examNumber, "3?09");
    EXPECT_FALSE(sink.painted.count(digit7));
}

// A key shorter than the question count grades the missing questions as wrong.
TEST(Grading, MissingKeyColumnsAreNeverRight) {
    const ScanRecognition scan;
    ShownSheet shown(sheet(LayoutMode::Forty, "1234", {"A", "B", "C"}), scan);
    // The key has one entry, so questions 2 and 3 count as wrong; the score is 2.
    const GradedSheet g = shown.grade(scan, LayoutMode::Forty, 1, 3, keyOf({{"A", "2"}}));
    EXPECT_EQ(g.markingText, "01. A√ 02. B× 03. C× ");
    EXPECT_EQ(g.scoreText, "2");
}

// Six significant digits of a float: 0.1f + 0.2f shows as 0.3, and 1234567 switches to exponent
// form.
TEST(Grading, ScoreTextIsSixSignificantDigitsOfAFloat) {
    EXPECT_EQ(formatScore(0), "0");
    EXPECT_EQ(formatScore(90), "90");
    EXPECT_EQ(formatScore(92.5f), "92.5");
    EXPECT_EQ(formatScore(0.1f + 0.2f), "0.3");
    EXPECT_EQ(formatScore(1234567), "1.23457e+06");
    EXPECT_EQ(formatScore(-1.5f), "-1.5");
}

// A desktop program runs under the user's locale; the score keeps its full stop.
TEST(Grading, ScoreTextIgnoresTheLocale) {
    std::string inLocale;
    {
        // The locale lasts only for this block and is restored before the check; the test is
        // skipped if no such locale exists.
        const testing::CommaDecimalLocale locale;
        if (!locale.active())
            GTEST_SKIP() << "no locale with a decimal comma can be had here";
        inLocale = formatScore(92.5f);
    }
    EXPECT_EQ(inLocale, "92.5");
}

// The total is a float after every addition: 1e8 + 1 is lost before 1e8 is taken away again.
TEST(Grading, TotalIsRoundedToFloatAfterEveryAddition) {
    // All boxes are dark, and correction 1 keeps the first of equal marks, so each question reads
    // "A" and matches its key.
    const Bitmap empty; // every box dark: with correction on each question reads "A"
    SheetInput in;
    in.bitmap = &empty;
    in.geometry = {20, 25, 30, 40};
    in.layout = LayoutMode::Forty;
    in.correction = 1;
    in.questionCount = 3;
    in.key = keyOf({{"A", "100000000"}, {"A", "1"}, {"A", "-100000000"}});
    RecordingSink sink;
    int last = 0;
    // In float, 1e8 + 1 rounds back to 1e8, and subtracting 1e8 gives 0; a double sum would give
    // 1.
    const GradedSheet g = recogniseAndGradeSheet(ScanRecognition(), in, sink, last);
    EXPECT_EQ(g.right, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(g.scoreText, "0");
}

// 45 right answers of 2 points each: 90 (75-question layout, float summation).
TEST(Grading, ManyScoresAddUp) {
    const ScanRecognition scan;
    std::vector<std::string> answers(45, "B");
    ShownSheet shown(sheet(LayoutMode::SeventyFive, "0001", answers), scan);
    // 45 right answers of 2 points each add up to 90. Question 46 is blank, so its 0.1 is not
    // added.
    std::vector<KeyCell> key(45, KeyCell{"B", "2"});
    key.push_back({"A", "0.1"});
    EXPECT_EQ(shown.grade(scan, LayoutMode::SeventyFive, 1, 46, key).scoreText, "90");
}

} // namespace
} // namespace dtk::recognition
