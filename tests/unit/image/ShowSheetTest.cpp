#include "shared/image/ShowSheet.h"

#include "SheetEncoders.h"
#include "shared/image/Binarise.h"

#include <gtest/gtest.h>

namespace dtk::image {
namespace {

TEST(ShowSheet, AnyPictureIsStretchedOverTheCanvasAndCopiedIntoTheBitmap) {
    // 1700 x 2338, black in its top-left quarter.
    picture::DecodedPicture p{1700, 2338, Bytes(1700u * 2338u * 3u, 0xFF)};
    for (int y = 0; y < 2338 / 2; ++y)
        std::fill_n(p.bgr.begin() + static_cast<std::ptrdiff_t>(y) * 1700 * 3, 850 * 3, 0);
    Canvas canvas;
    Bitmap bitmap;
    showSheetOnCanvas(canvas, bitmap,
                      binariseSheetImage(testing::encodeSheet(p, testing::SheetFormat::Jpeg), 200));
    EXPECT_EQ(bitmap.width(), 542);
    EXPECT_EQ(bitmap.height(), 625);
    EXPECT_EQ(bitmap.pixel(10, 10), 0u);
    EXPECT_EQ(bitmap.pixel(530, 600), 0xFFFFFFu);
    EXPECT_EQ(bitmap.pixel(100, 400), 0xFFFFFFu);
}

// An undecodable sheet draws nothing: the canvas keeps its content, marks included, and the
// bitmap is reloaded from it.
TEST(ShowSheet, UndecodableImageKeepsTheCanvasAndReloadsTheBitmap) {
    Canvas canvas;
    Bitmap bitmap;
    canvas.setPixel(7, 9, 0x008000);
    showSheetOnCanvas(canvas, bitmap, binariseSheetImage(Bytes{1, 2, 3}, 200));
    EXPECT_EQ(canvas.pixelRgb(7, 9), 0xFF008000u);
    EXPECT_EQ(bitmap.width(), 542);
    EXPECT_EQ(bitmap.pixel(7, 9), 0x008000u);
    EXPECT_EQ(bitmap.pixel(8, 9), 0xFFFFFFu);
}

} // namespace
} // namespace dtk::image
