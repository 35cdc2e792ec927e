#include "RecognitionFixtures.h"
#include "shared/recognition/PictureRecognition.h"
#include "shared/recognition/ScanRecognition.h"

#include <gtest/gtest.h>

namespace dtk::recognition {
namespace {

using testing::Mark;

testing::SheetSpec examSheet(LayoutMode layout, std::array<std::vector<Mark>, 4> exam) {
    testing::SheetSpec spec;
    spec.layout = layout;
    spec.width = 542;
    spec.height = 625;
    spec.exam = std::move(exam);
    spec.answers = testing::marksFromAnswers({"A", "BC"});
    return spec;
}

// In the 75-question layout the picture edition reads every digit box with the correction
// rule; off, it keeps every filled digit and skips empty columns.
TEST(PictureEdition, SeventyFiveExamNumberFollowsTheCorrectionRule) {
    const PictureRecognition picture;
    struct Case {
        std::array<std::vector<Mark>, 4> exam;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {{{{{3, 0.6}, {7, 0.9}}, {{1, 0.8}}, {{2, 0.8}}, {{4, 0.8}}}}, "7124", "37124"},
        {{{{{3, 0.9}, {7, 0.6}}, {{1, 0.8}}, {}, {{4, 0.8}}}}, "31?4", "3714"},
        {{{{{1, 0.8}}, {{2, 0.8}, {5, 0.8}}, {}, {{9, 0.8}}}}, nullptr, "1259"},
        {{{{}, {}, {}, {}}}, "????", ""},
    };
    for (const Case& c : cases) {
        ShownSheet shown(examSheet(LayoutMode::SeventyFive, c.exam), picture);
        if (c.on) {
            EXPECT_EQ(shown.grade(picture, LayoutMode::SeventyFive, 1, 2, {}).examNumber, c.on);
        }
        EXPECT_EQ(shown.grade(picture, LayoutMode::SeventyFive, 0, 2, {}).examNumber, c.off);
        EXPECT_EQ(shown.grade(picture, LayoutMode::SeventyFive, 2, 2, {}).examNumber, c.off);
        // The answers are read as in the scanner edition.
        EXPECT_EQ(shown.grade(picture, LayoutMode::SeventyFive, 0, 2, {}).answers,
                  (std::vector<std::string>{"A", "BC"}));
    }
}

// Digit boxes one pixel higher than the scanner edition's, and all forty of them tested.
TEST(PictureEdition, SeventyFiveDigitBoxesSitOnePixelHigher) {
    const SheetGeometry g{16, 20, 100, 50};
    const Bitmap empty; // dark everywhere: every tested box paints
    SheetInput in;
    in.bitmap = &empty;
    in.geometry = g;
    in.layout = LayoutMode::SeventyFive;
    in.correction = 1;
    in.questionCount = 1;
    int last = 0;
    RecordingSink pictureSink, scanSink;
    recogniseAndGradeSheet(PictureRecognition(), in, pictureSink, last);
    recogniseAndGradeSheet(ScanRecognition(), in, scanSink, last);
    EXPECT_TRUE(pictureSink.painted.count({104, 262})); // tested at (103, 261)
    EXPECT_FALSE(scanSink.painted.count({104, 262}));
    EXPECT_TRUE(scanSink.painted.count({104, 263}));   // tested at (103, 262)
    EXPECT_TRUE(pictureSink.painted.count({184, 71})); // option A of question 1, both
    EXPECT_TRUE(scanSink.painted.count({184, 71}));
    // The digit-9 box of the first column: tested only by the picture edition.
    EXPECT_TRUE(pictureSink.painted.count({104, 50 + 16 * 22 + 3 + 1}));
    EXPECT_FALSE(scanSink.painted.count({104, 50 + 16 * 22 + 4 + 1}));
}

// The 40-question layout reads the exam number as the scanner edition does.
TEST(PictureEdition, FortyExamNumberIsTheFirstFilledDigit) {
    const PictureRecognition picture;
    ShownSheet shown(examSheet(LayoutMode::Forty, {{{{3, 0.6}, {7, 0.9}}, {}, {{0, 0.8}}, {}}}),
                     picture);
    for (int correction : {0, 1})
        EXPECT_EQ(shown.grade(picture, LayoutMode::Forty, correction, 2, {}).examNumber, "3?0?");
}

} // namespace
} // namespace dtk::recognition
