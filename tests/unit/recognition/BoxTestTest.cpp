#include "shared/recognition/BoxTest.h"

#include "RecognitionFixtures.h"
#include "shared/recognition/BoxReader.h"

#include <gtest/gtest.h>

namespace dtk::recognition {
namespace {

// Whole pitches of 13 in the 40-question layout: 10 x 10 samples against an area of 100, so
// the dark count is the share in percent.
const SheetGeometry kWhole{13, 13, 0, 0};

Bitmap boxWithDarkSamples(int x, int y, int dark) {
    return bitmapWith([&](Canvas& c) {
        for (int k = 0; k < dark; ++k)
            c.setPixel(x + 1 + k % 10, y + 1 + k / 10, 0);
    });
}

TEST(BoxTest, ShareMustExceedPrecisionPlusFifteen) {
    for (auto [dark, filled] : {std::pair{20, false}, {21, true}, {0, false}, {100, true}}) {
        const Bitmap b = boxWithDarkSamples(100, 200, dark);
        RecordingSink sink;
        int last = -7;
        EXPECT_EQ(isBoxFilled(b, kWhole, LayoutMode::Forty, 5, 100, 200, sink, last), filled)
            << dark;
        EXPECT_EQ(static_cast<int>(sink.painted.size()), dark);
        EXPECT_EQ(last, filled ? dark : -7); // kept when not filled
        if (dark > 0) {
            EXPECT_EQ(sink.lastColour, kMarkColour);
            EXPECT_TRUE(sink.painted.count({101, 201}));
        }
    }
}

// On a white picture of canvas size, only the samples beyond its right or bottom edge are dark,
// and they are painted where they would lie.
TEST(BoxTest, SamplesBeyondThePictureAreDark) {
    struct Case {
        int x, y, dark;
        std::pair<int, int> firstOutside;
    };
    const Case cases[] = {
        {536, 200, 50, {542, 201}}, // columns 542..546 of 537..546 outside
        {100, 620, 60, {101, 625}}, // rows 625..630 of 621..630 outside
    };
    const Bitmap white = bitmapWith([](Canvas&) {});
    for (const Case& c : cases) {
        RecordingSink sink;
        int last = 0;
        EXPECT_TRUE(isBoxFilled(white, kWhole, LayoutMode::Forty, 5, c.x, c.y, sink, last));
        EXPECT_EQ(last, c.dark);
        EXPECT_EQ(static_cast<int>(sink.painted.size()), c.dark);
        EXPECT_EQ(*sink.painted.begin(), c.firstOutside);
    }
}

// Samples outside the picture read dark and are painted; the share is against the untruncated
// area, so a wholly dark box in fractional pitches stays under 100 %.
TEST(BoxTest, SampleAreaPerLayout) {
    struct Case {
        LayoutMode layout;
        SheetGeometry g;
        int samples; // R x C
        bool filled; // on an empty bitmap, precision 40 (share must exceed 55)
    };
    const Case cases[] = {
        {LayoutMode::Forty, {23.4, 29.0, 0, 0}, 20 * 26, true},
        {LayoutMode::SeventyFive, {17.56, 22.4, 0, 0}, 15 * 19, true},
        {LayoutMode::Forty, {3.9, 20, 0, 0}, 0, false},       // R = 0
        {LayoutMode::SeventyFive, {2.9, 20, 0, 0}, 0, false}, // R = 0
        {LayoutMode::Forty, {20, 3.5, 0, 0}, 0, false},       // C = 0
        {LayoutMode::None, {23.4, 29.0, 0, 0}, 0, false},
        // 5 x 5 samples of an area 5.9 x 5.9: 71.8 %
        {LayoutMode::Forty, {8.9, 8.9, 0, 0}, 25, true},
    };
    const Bitmap empty;
    for (const Case& c : cases) {
        RecordingSink sink;
        int last = 0;
        EXPECT_EQ(isBoxFilled(empty, c.g, c.layout, 40, 10, 10, sink, last), c.filled);
        EXPECT_EQ(static_cast<int>(sink.painted.size()), c.samples);
        EXPECT_EQ(last, c.filled ? c.samples : 0);
    }
    // 4 x 4 samples of an area 4.9 x 4.9 is 66.6 %: not above 52 + 15, above 51 + 15.
    RecordingSink sink;
    int last = 0;
    EXPECT_FALSE(isBoxFilled(empty, {7.9, 7.9, 0, 0}, LayoutMode::Forty, 52, 0, 0, sink, last));
    EXPECT_TRUE(isBoxFilled(empty, {7.9, 7.9, 0, 0}, LayoutMode::Forty, 51, 0, 0, sink, last));
}

// Box positions: origin + pitch x cell + offset, each truncated toward zero.
TEST(BoxReader, TestsBoxesWhereTheGridPutsThem) {
    struct Case {
        LayoutMode layout;
        SheetGeometry g;
        int column, row, dx, dy;
        std::pair<int, int> firstSample;
    };
    const Case cases[] = {
        {LayoutMode::Forty, {20, 25, 30, 40}, 5, 1, 5, 5, {161, 66}},  // option A of question 1
        {LayoutMode::Forty, {20, 25, 30, 40}, 1, 13, 5, 5, {61, 306}}, // digit 0, column 1
        {LayoutMode::SeventyFive, {16, 20, 100, 50}, 4, 1, 3, 4, {184, 71}},
        {LayoutMode::Forty, {20.95, 25.7, 30.2, 40.9}, 1, 1, 5, 5, {61, 67}}, // 61.9, 66.85
    };
    for (const Case& c : cases) {
        const Bitmap empty;
        RecordingSink sink;
        int last = 0;
        BoxReader reader(empty, c.g, c.layout, 3, sink, last);
        EXPECT_TRUE(reader.filled(c.column, c.row, c.dx, c.dy));
        EXPECT_EQ(*sink.painted.begin(), c.firstSample);
    }
}

} // namespace
} // namespace dtk::recognition
