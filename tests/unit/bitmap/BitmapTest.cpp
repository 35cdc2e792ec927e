/*
 * Tests that Bitmap reads bottom-up, top-down and 8-bit grey BMPs from the test encoders as the
 * same top-down COLORREF pixels. They also check that reads outside the picture return 0, that
 * save writes a 24-bit bottom-up BMP which loads back byte for byte, and that a failed load
 * empties the bitmap. smallPicture supplies six known pixels, and expectedColorref gives the value
 * each one should read as.
 */
#include "platform/bitmap/Bitmap.h"

#include "SheetEncoders.h"
#include "platform/bitmap/Bmp24.h"

#include <gtest/gtest.h>

namespace dtk {
namespace {

// A 3 x 2 picture with distinct colours, top-down B, G, R.
picture::DecodedPicture smallPicture() {
    // Width 3, height 2 and no pixels yet; the loop appends the six pixels in row order.
    picture::DecodedPicture p{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        p.bgr.push_back(static_cast<std::uint8_t>(10 * i + 1)); // blue
        p.bgr.push_back(static_cast<std::uint8_t>(10 * i + 2)); // green
        p.bgr.push_back(static_cast<std::uint8_t>(10 * i + 3)); // red
    }
    return p;
}

// COLORREF places red in the low byte and blue in bits 16..23. For i = 4 (B 41, G 42, R 43) this
// gives 0x292A2B.
std::uint32_t expectedColorref(int i) {
    return static_cast<std::uint32_t>(10 * i + 3) | (static_cast<std::uint32_t>(10 * i + 2) << 8) |
           (static_cast<std::uint32_t>(10 * i + 1) << 16);
}

TEST(Bitmap, EmptyBitmapAnswersZeroAndMinusOne) {
    Bitmap b;
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.width(), -1);
    EXPECT_EQ(b.pixel(0, 0), 0u);
    EXPECT_TRUE(b.save().empty());
}

// Bottom-up, top-down and 8-bit BMPs all give the same top-down COLORREF pixels.
TEST(Bitmap, LoadsEveryBmpOrientationAsColorref) {
    const picture::DecodedPicture p = smallPicture();
    for (auto format : {testing::SheetFormat::Bmp24, testing::SheetFormat::Bmp24TopDown}) {
        Bitmap b;
        ASSERT_TRUE(b.load(testing::encodeSheet(p, format))) << testing::sheetFormatName(format);
        EXPECT_EQ(b.width(), 3);
        EXPECT_EQ(b.height(), 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b.pixel(i % 3, i / 3), expectedColorref(i)) << i;
    }
    Bitmap grey;
    ASSERT_TRUE(grey.load(testing::encodeSheet(p, testing::SheetFormat::Bmp8Grey)));
    EXPECT_EQ(grey.pixel(1, 1), 0x2A2A2Au); // green of pixel 4 (42) on every channel
}

TEST(Bitmap, OutsideThePictureReadsZero) {
    Bitmap b;
    ASSERT_TRUE(b.load(testing::encodeSheet(smallPicture(), testing::SheetFormat::Bmp24)));
    // Negative, just-past-the-edge and far-out coordinates all read 0.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1000000, 5}})
        EXPECT_EQ(b.pixel(x, y), 0u) << x << "," << y;
}

TEST(Bitmap, SaveGivesA24BitBmpThatLoadsBackIdentically) {
    Bitmap b;
    ASSERT_TRUE(b.load(testing::encodeSheet(smallPicture(), testing::SheetFormat::Bmp24TopDown)));
    const Bytes saved = b.save();
    ASSERT_EQ(saved.size(), 54u + 2 * 12); // rows of 9 bytes padded to 12
    // BMP header offsets: 2 holds the file size, 22 the height, 28 the bits per pixel.
    EXPECT_EQ(bmp::readU16(saved, 28), 24);
    EXPECT_EQ(bmp::readI32(saved, 22), 2); // bottom-up
    EXPECT_EQ(bmp::readU32(saved, 2), saved.size());
    Bitmap again;
    ASSERT_TRUE(again.load(saved));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(again.pixel(i % 3, i / 3), expectedColorref(i));
    // Saving what was loaded from a save reproduces the same bytes.
    EXPECT_EQ(again.save(), saved);
}

// A failed load drops what the bitmap held: every query then reads 0, as an empty bitmap.
TEST(Bitmap, FailedLoadLeavesItEmpty) {
    const Bytes good = testing::encodeSheet(smallPicture(), testing::SheetFormat::Bmp24);
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes png = testing::encodeSheet(smallPicture(), testing::SheetFormat::Png);
    // The bad inputs are an empty buffer, a file missing its last 5 bytes, a PNG, and a five-byte
    // buffer that starts with the BMP signature.
    for (const Bytes& bad : {Bytes{}, truncated, png, Bytes{'B', 'M', 1, 2, 3}}) {
        Bitmap b;
        // A good picture is loaded first, so the checks show that a failed load clears earlier
        // content rather than only failing on an empty bitmap.
        ASSERT_TRUE(b.load(good));
        EXPECT_FALSE(b.load(bad));
        EXPECT_TRUE(b.isEmpty());
        EXPECT_EQ(b.width(), -1);
        EXPECT_EQ(b.pixel(0, 0), 0u);
    }
}

} // namespace
} // namespace dtk
