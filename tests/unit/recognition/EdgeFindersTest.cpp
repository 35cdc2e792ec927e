/*
 * Tests the margin-line finders on the 542 x 625 canvas: the shared top, left and bottom finders,
 * plus each edition's right finder. Each case draws dark lines on white. Each finder walks a band
 * of candidates inward from the margin and takes the first one whose samples are dark beyond a
 * strict share; it returns 0 when none qualifies. The expected values show the thresholds: top
 * more than 150 of 300 samples, left and bottom more than 90 of 100, scan right more than 90 of
 * 100, picture right more than 80 of 100.
 */
#include "RecognitionFixtures.h"
#include "shared/recognition/PictureRecognition.h"
#include "shared/recognition/ScanRecognition.h"

#include <functional>
#include <gtest/gtest.h>

namespace dtk::recognition {
namespace {

// Draws a dark row from x0 to x1 inclusive, leaving the first `skip` pixels white. For example,
// 100 pixels with skip 9 leave 91 dark.
void hLine(Canvas& c, int y, int x0, int x1, int skip = 0) {
    for (int x = x0; x <= x1; ++x)
        if (x - x0 >= skip) // the first `skip` samples stay white
            c.setPixel(x, y, 0);
}
void vLine(Canvas& c, int x, int y0, int y1, int skip = 0) {
    for (int y = y0; y <= y1; ++y)
        if (y - y0 >= skip)
            c.setPixel(x, y, 0);
}

// Expected result of each finder for one drawing; 0 means no line was found.
struct EdgeCase {
    const char* what;
    std::function<void(Canvas&)> draw;
    // scanRight and pictureRight differ only when the dark share lies between 80 and 90 of 100.
    int top, left, bottom, scanRight, pictureRight;
};

// Bands, thickness and the strict dark-share thresholds of the four finders, on the standard
// canvas; the two editions differ only in the right finder.
TEST(EdgeFinders, FindLinesInTheirBandsOnly) {
    const EdgeCase cases[] = {
        {"top one row", [](Canvas& c) { hLine(c, 40, 201, 350); }, 0, 0, 0, 0, 0},
        {"top two rows",
         [](Canvas& c) {
             hLine(c, 40, 201, 350);
             hLine(c, 41, 201, 350);
         },
         39, 0, 0, 0, 0},
        {"top two rows below the band",
         [](Canvas& c) {
             hLine(c, 157, 201, 350);
             hLine(c, 158, 201, 350);
         },
         0, 0, 0, 0, 0},
        {"top 151 of 300",
         [](Canvas& c) {
             hLine(c, 40, 201, 350);
             // Row 40 gives 150 dark samples over x 201..350; this one pixel of row 41 makes 151
             // of 300, just over half.
             c.setPixel(201, 41, 0);
         },
         39, 0, 0, 0, 0},
        // The last candidate of each band (top 154, left 124, bottom 465, right 380).
        {"top two rows at the band's end",
         [](Canvas& c) {
             hLine(c, 155, 201, 350);
             hLine(c, 156, 201, 350);
         },
         154, 0, 0, 0, 0},
        {"left at 126", [](Canvas& c) { vLine(c, 126, 251, 350); }, 0, 124, 0, 0, 0},
        {"bottom at 466", [](Canvas& c) { hLine(c, 466, 223, 322); }, 0, 0, 465, 0, 0},
        {"bottom at 465", [](Canvas& c) { hLine(c, 465, 223, 322); }, 0, 0, 0, 0, 0},
        {"right at 381", [](Canvas& c) { vLine(c, 381, 275, 374); }, 0, 0, 0, 380, 380},
        {"right at 380", [](Canvas& c) { vLine(c, 380, 275, 374); }, 0, 0, 0, 0, 0},
        {"left at 20", [](Canvas& c) { vLine(c, 20, 251, 350); }, 0, 18, 0, 0, 0},
        {"left at 127", [](Canvas& c) { vLine(c, 127, 251, 350); }, 0, 0, 0, 0, 0},
        {"left 90 of 100", [](Canvas& c) { vLine(c, 20, 251, 350, 10); }, 0, 0, 0, 0, 0},
        {"left 91 of 100", [](Canvas& c) { vLine(c, 20, 251, 350, 9); }, 0, 18, 0, 0, 0},
        {"bottom at 600", [](Canvas& c) { hLine(c, 600, 223, 322); }, 0, 0, 599, 0, 0},
        {"bottom 90 of 100", [](Canvas& c) { hLine(c, 600, 223, 322, 10); }, 0, 0, 0, 0, 0},
        {"bottom 91 of 100", [](Canvas& c) { hLine(c, 600, 223, 322, 9); }, 0, 0, 599, 0, 0},
        {"right at 500", [](Canvas& c) { vLine(c, 500, 275, 374); }, 0, 0, 0, 499, 499},
        {"right 91 of 100", [](Canvas& c) { vLine(c, 500, 275, 374, 9); }, 0, 0, 0, 499, 499},
        {"right 90 of 100", [](Canvas& c) { vLine(c, 500, 275, 374, 10); }, 0, 0, 0, 0, 499},
        {"right 81 of 100", [](Canvas& c) { vLine(c, 500, 275, 374, 19); }, 0, 0, 0, 0, 499},
        {"right 80 of 100", [](Canvas& c) { vLine(c, 500, 275, 374, 20); }, 0, 0, 0, 0, 0},
        {"right outside its band", [](Canvas& c) { vLine(c, 532, 275, 374); }, 0, 0, 0, 0, 0},
        {"mark nearer the margin wins",
         [](Canvas& c) {
             // The search runs from the margin inward, so the line at 20 is found and the one at
             // 60 is never reached.
             vLine(c, 20, 251, 350);
             vLine(c, 60, 251, 350);
         },
         0, 18, 0, 0, 0},
    };
    const ScanRecognition scan;
    const PictureRecognition picture;
    for (const EdgeCase& c : cases) {
        const Bitmap b = bitmapWith(c.draw);
        EXPECT_EQ(findTopEdge(b, 542, 625), c.top) << c.what;
        EXPECT_EQ(findLeftEdge(b, 542, 625), c.left) << c.what;
        EXPECT_EQ(findBottomEdge(b, 542, 625), c.bottom) << c.what;
        EXPECT_EQ(scan.findRightEdge(b, 542, 625), c.scanRight) << c.what;
        EXPECT_EQ(picture.findRightEdge(b, 542, 625), c.pictureRight) << c.what;
    }
}

// With no picture every sample reads dark: the first candidate of each search is taken.
TEST(EdgeFinders, EmptyBitmapIsDarkEverywhere) {
    // No sample reads white, so each finder returns its first candidate. That gives the search
    // directions: top and left start at 5, bottom at 614, right at 529.
    const Bitmap empty;
    EXPECT_EQ(findTopEdge(empty, 542, 625), 5);
    EXPECT_EQ(findLeftEdge(empty, 542, 625), 5);
    EXPECT_EQ(findBottomEdge(empty, 542, 625), 614);
    EXPECT_EQ(ScanRecognition().findRightEdge(empty, 542, 625), 529);
    EXPECT_EQ(PictureRecognition().findRightEdge(empty, 542, 625), 529);
}

// The bottom finder's sample columns follow the bitmap's width, its band the canvas height.
TEST(EdgeFinders, BottomSamplesFollowTheBitmapWidth) {
    // The line covers columns width-319..width-220, here 81..180. On the 542-wide canvas the same
    // rule gives 223..322.
    Canvas narrow(400, 625);
    for (int x = 400 - 319; x <= 400 - 220; ++x)
        narrow.setPixel(x, 600, 0);
    Bitmap b;
    ASSERT_TRUE(b.load(narrow.snapshot()));
    // Found at 599 although the width passed is 542: the sample columns come from the bitmap's own
    // width.
    EXPECT_EQ(findBottomEdge(b, 542, 625), 599);
    // A canvas height of 600 moves the band up, so row 600 lies outside it.
    EXPECT_EQ(findBottomEdge(b, 542, 600), 0); // band moved up, above the line
}

} // namespace
} // namespace dtk::recognition
