#include "shared/image/Binarise.h"

#include "SheetEncoders.h"
#include "platform/bitmap/Bmp24.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace dtk::image {
namespace {

using testing::SheetFormat;

// A picture whose pixel (x, y) (y from the top) has the colour colour(x, y) as B, G, R.
picture::DecodedPicture makePicture(int w, int h,
                                    const std::function<std::array<int, 3>(int, int)>& colour) {
    picture::DecodedPicture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c : colour(x, y))
                p.bgr.push_back(static_cast<std::uint8_t>(c));
    return p;
}

Bytes bmp24(const picture::DecodedPicture& p) {
    return testing::encodeSheet(p, SheetFormat::Bmp24);
}

// Output pixel (x, y), y from the top.
int outPixel(const Bytes& out, int x, int y) {
    const int w = bmp::readI32(out, 18), h = bmp::readI32(out, 22);
    const int stride = (w + 3) & ~3;
    return out.at(static_cast<std::size_t>(kBinarisedHeaderSize + stride * (h - 1 - y) + x));
}

void expectHeader(const Bytes& out, int w, int h) {
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    ASSERT_EQ(out.size(), kBinarisedHeaderSize + stride * static_cast<std::size_t>(h));
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(out[1], 'M');
    EXPECT_EQ(bmp::readU32(out, 2), out.size());
    EXPECT_EQ(bmp::readU32(out, 6), 0u);
    EXPECT_EQ(bmp::readU32(out, 10), 1078u);
    EXPECT_EQ(bmp::readU32(out, 14), 40u);
    EXPECT_EQ(bmp::readI32(out, 18), w);
    EXPECT_EQ(bmp::readI32(out, 22), h);
    EXPECT_EQ(bmp::readU16(out, 26), 1);
    EXPECT_EQ(bmp::readU16(out, 28), 8);
    EXPECT_EQ(bmp::readU32(out, 30), 0u);
    EXPECT_EQ(bmp::readU32(out, 34), out.size() - 1078);
    for (std::size_t i = 38; i < 54; ++i)
        EXPECT_EQ(out[i], 0) << i;
    const Bytes palette{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(Bytes(out.begin() + 54, out.begin() + 62), palette);
    EXPECT_TRUE(std::all_of(out.begin() + 62, out.begin() + 1078, [](auto b) { return b == 0; }));
}

// Rows of width 1 to 5: 4, 4, 4, 4 and 8 output bytes; the padding stays zero and the
// picture keeps its orientation.
TEST(Binarise, RowLayoutAndOrientation) {
    for (int w = 1; w <= 5; ++w) {
        // Dark only in the top row's first pixel and the bottom row's last.
        const auto p = makePicture(w, 3, [w](int x, int y) {
            const bool dark = (y == 0 && x == 0) || (y == 2 && x == w - 1);
            return dark ? std::array{0, 0, 0} : std::array{255, 255, 255};
        });
        const Bytes out = binariseSheetImage(bmp24(p), 128);
        expectHeader(out, w, 3);
        const int stride = (w + 3) & ~3;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool dark = (y == 0 && x == 0) || (y == 2 && x == w - 1);
                EXPECT_EQ(outPixel(out, x, y), dark ? 0 : 1) << w << " " << x << "," << y;
            }
            for (int pad = w; pad < stride; ++pad)
                EXPECT_EQ(out[1078 + stride * y + pad], 0);
        }
        // The first output row is the picture's bottom row.
        EXPECT_EQ(out[1078 + (w - 1)], 0);
    }
}

// Sum of blue + green + red against 3 x the clamped threshold; the comparison is strict.
TEST(Binarise, ThresholdsAndClamping) {
    struct Case {
        int threshold;
        std::array<int, 3> colour;
        int expected;
    };
    const Case cases[] = {
        {200, {200, 200, 199}, 0}, {200, {200, 200, 200}, 1}, // 599 dark, 600 light
        {255, {255, 255, 254}, 0}, {255, {255, 255, 255}, 1}, // only white is light
        {300, {255, 255, 254}, 0}, {300, {255, 255, 255}, 1}, // 300 acts as 255
        {0, {0, 0, 0}, 1},                                    // everything light
        {-5, {0, 1, 1}, 0},        {-5, {1, 1, 1}, 1},        // negative acts as 1
        {1, {0, 0, 2}, 0},         {1, {0, 0, 3}, 1},
    };
    for (const Case& c : cases) {
        const auto p = makePicture(1, 1, [&](int, int) { return c.colour; });
        EXPECT_EQ(outPixel(binariseSheetImage(bmp24(p), c.threshold), 0, 0), c.expected)
            << "threshold " << c.threshold << " sum " << c.colour[0] + c.colour[1] + c.colour[2];
    }
}

// Every pixel of random pictures of widths 1 to 70 (the wide loop's steps and the ends of
// rows after it), through the in-place 24-bit path and the decoder, against the sum rule
// itself; colours cluster round the threshold so that both sides of the limit are hit.
TEST(Binarise, EveryPixelFollowsTheSumRule) {
    std::mt19937 rng(11);
    const int thresholds[] = {0, 1, 128, 200, 255, 300, -5};
    for (int w = 1; w <= 70; ++w) {
        const int threshold = thresholds[w % 7];
        const int limit = 3 * std::clamp(threshold < 0 ? 1 : threshold, 0, 255);
        picture::DecodedPicture p{w, 4, Bytes(static_cast<std::size_t>(w) * 4 * 3)};
        for (auto& c : p.bgr) {
            const int near = limit / 3 + static_cast<int>(rng() % 9) - 4;
            c = static_cast<std::uint8_t>(rng() % 8 == 0 ? rng() : std::clamp(near, 0, 255));
        }
        for (auto format : {SheetFormat::Bmp24, SheetFormat::Bmp24TopDown}) {
            const Bytes out = binariseSheetImage(testing::encodeSheet(p, format), threshold);
            const std::size_t stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
            ASSERT_EQ(out.size(), kBinarisedHeaderSize + 4 * stride);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* px =
                        p.bgr.data() + (static_cast<std::size_t>(y) * w + x) * 3;
                    const int expected = px[0] + px[1] + px[2] < limit ? 0 : 1;
                    ASSERT_EQ(outPixel(out, x, y), expected)
                        << testing::sheetFormatName(format) << " width " << w << " threshold "
                        << threshold << " at " << x << "," << y;
                }
                for (std::size_t pad = static_cast<std::size_t>(w); pad < stride; ++pad)
                    ASSERT_EQ(
                        out[kBinarisedHeaderSize + stride * static_cast<std::size_t>(y) + pad], 0);
            }
        }
    }
}

TEST(Binarise, AlreadyBinarisedComesBackUnchangedWhateverTheThreshold) {
    const auto p = makePicture(7, 5, [](int x, int y) {
        const int v = (x * 37 + y * 91) % 256;
        return std::array{v, v, v};
    });
    const Bytes once = binariseSheetImage(bmp24(p), 120);
    for (int threshold : {0, 120, 255, -3})
        EXPECT_EQ(binariseSheetImage(once, threshold), once);
}

// Empty, undecodable and zero-sized inputs: the 1078-byte image, never an empty one.
TEST(Binarise, NothingToDecodeGivesTheHeaderOnlyImage) {
    auto zeroSized = [](std::int32_t w, std::int32_t h) {
        Bytes b(54, 0);
        b[0] = 'B';
        b[1] = 'M';
        bmp::writeU32(b, 10, 54);
        bmp::writeU32(b, 14, 40);
        bmp::writeU32(b, 18, static_cast<std::uint32_t>(w));
        bmp::writeU32(b, 22, static_cast<std::uint32_t>(h));
        b[28] = 24;
        return b;
    };
    expectHeader(binariseSheetImage({}, 200), 0, 0);
    expectHeader(binariseSheetImage(Bytes{'n', 'o', 'p', 'e'}, 200), 0, 0);
    expectHeader(binariseSheetImage(zeroSized(0, 9), 200), 0, 9);
    expectHeader(binariseSheetImage(zeroSized(9, 0), 200), 9, 0);
    // A width of 0 with a height near a billion must not walk the empty rows.
    expectHeader(binariseSheetImage(zeroSized(0, 0x39000000), 200), 0, 0x39000000);
}

// Everything but a plain in-range 24-bit BMP is decoded first: other depths, other palettes,
// other formats and top-down rows give the same result as the bottom-up 24-bit BMP.
TEST(Binarise, OtherInputsAreDecodedToTheSameResult) {
    const auto p = makePicture(13, 6, [](int x, int y) {
        const int v = (x * 53 + y * 29) % 256;
        return std::array{v, v, v};
    });
    const Bytes expected = binariseSheetImage(bmp24(p), 128);
    for (auto format :
         {SheetFormat::Bmp24TopDown, SheetFormat::Bmp8Grey, SheetFormat::Png, SheetFormat::Gif})
        EXPECT_EQ(binariseSheetImage(testing::encodeSheet(p, format), 128), expected)
            << testing::sheetFormatName(format);
}

// A 24-bit header that claims more pixel data than the bytes hold, or a negative width, is
// never read past the end: it goes to the decoder, which refuses it.
TEST(Binarise, LyingTwentyFourBitHeadersAreNotTrusted) {
    const auto p = makePicture(8, 8, [](int, int) { return std::array{0, 0, 0}; });
    Bytes truncated = bmp24(p);
    truncated.pop_back();
    expectHeader(binariseSheetImage(truncated, 200), 0, 0);

    Bytes huge = bmp24(p);
    bmp::writeU32(huge, 22, 0x7FFFFFFF);
    expectHeader(binariseSheetImage(huge, 200), 0, 0);

    Bytes negativeWidth = bmp24(p);
    bmp::writeU32(negativeWidth, 18, static_cast<std::uint32_t>(-8));
    expectHeader(binariseSheetImage(negativeWidth, 200), 0, 0);

    Bytes farOffset = bmp24(p);
    bmp::writeU32(farOffset, 10, 0xFFFFFFF0u);
    expectHeader(binariseSheetImage(farOffset, 200), 0, 0);

    // Not even a BMP, but its bytes 28 and 29 read 24.
    Bytes notBmp(40, 0x11);
    notBmp[28] = 24;
    notBmp[29] = 0;
    expectHeader(binariseSheetImage(notBmp, 200), 0, 0);
}

} // namespace
} // namespace dtk::image
