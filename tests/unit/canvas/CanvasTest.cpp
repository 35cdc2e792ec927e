#include "platform/canvas/Canvas.h"

#include "SheetEncoders.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/canvas/StretchDraw.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace dtk {
namespace {

// The obvious, slow stretch: every source pixel against every destination pixel, its weight
// the overlap area on the common grid.
std::vector<std::uint32_t> referenceStretch(const picture::DecodedPicture& p, int dw, int dh) {
    std::vector<std::uint32_t> out;
    const auto overlap = [](long a0, long a1, long b0, long b1) {
        return std::max(0L, std::min(a1, b1) - std::max(a0, b0));
    };
    for (int dy = 0; dy < dh; ++dy) {
        for (int dx = 0; dx < dw; ++dx) {
            std::uint64_t sum[3] = {0, 0, 0};
            for (int sy = 0; sy < p.height; ++sy) {
                const long wy =
                    overlap(sy * dh, (sy + 1L) * dh, dy * p.height, (dy + 1L) * p.height);
                for (int sx = 0; sx < p.width && wy > 0; ++sx) {
                    const long wx =
                        overlap(sx * dw, (sx + 1L) * dw, dx * p.width, (dx + 1L) * p.width);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += static_cast<std::uint64_t>(wx * wy) *
                                  p.bgr[(static_cast<std::size_t>(sy) * p.width + sx) * 3 + c];
                }
            }
            const std::uint64_t total = static_cast<std::uint64_t>(p.width) * p.height;
            std::uint32_t v[3];
            for (int c = 0; c < 3; ++c) {
                v[c] = static_cast<std::uint32_t>((2 * sum[c] + total) / (2 * total));
                if (v[c] == 0 && sum[c] != 0)
                    v[c] = 1;
            }
            out.push_back(0xFF000000u | (v[2] << 16) | (v[1] << 8) | v[0]);
        }
    }
    return out;
}

picture::DecodedPicture randomPicture(std::mt19937& rng, int w, int h, bool blackWhite) {
    picture::DecodedPicture p{w, h, Bytes(static_cast<std::size_t>(w) * h * 3)};
    for (std::size_t i = 0; i < p.bgr.size(); i += 3) {
        if (blackWhite) {
            const std::uint8_t v = rng() % 5 == 0 ? 0xFF : 0; // mostly black
            p.bgr[i] = p.bgr[i + 1] = p.bgr[i + 2] = v;
        } else {
            for (int c = 0; c < 3; ++c)
                p.bgr[i + c] = static_cast<std::uint8_t>(rng());
        }
    }
    return p;
}

// A two-colour sheet as binarisation writes it: palette entry 0 black, 1 white, the rest zero;
// one index byte per pixel.
Bytes twoColourBmp(const picture::DecodedPicture& p) {
    Bytes b = testing::encodeSheet(p, testing::SheetFormat::Bmp8Grey);
    for (std::size_t i = 54; i < 1078; ++i)
        b[i] = (i >= 58 && i < 61) ? 0xFF : 0;
    for (std::size_t i = 1078; i < b.size(); ++i)
        b[i] = b[i] == 0xFF ? 1 : 0;
    return b;
}

// Shrinking and enlarging, colour and two-colour, on many random sizes: the fast separable
// stretch agrees exactly with the slow reference, through both the 24-bit and the 8-bit path.
TEST(Canvas, StretchMatchesTheSlowReference) {
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        const int sw = 1 + static_cast<int>(rng() % 23), sh = 1 + static_cast<int>(rng() % 23);
        const int dw = 1 + static_cast<int>(rng() % 17), dh = 1 + static_cast<int>(rng() % 17);
        const bool bw = round % 2 == 0;
        const picture::DecodedPicture p = randomPicture(rng, sw, sh, bw);
        const auto expected = referenceStretch(p, dw, dh);
        for (auto format : {testing::SheetFormat::Bmp24, testing::SheetFormat::Bmp8Grey}) {
            if (!bw && format == testing::SheetFormat::Bmp8Grey)
                continue;
            Canvas canvas(dw, dh);
            ASSERT_TRUE(canvas.drawPicture(testing::encodeSheet(p, format)));
            const std::vector<std::uint32_t> got(canvas.data(), canvas.data() + dw * dh);
            ASSERT_EQ(got, expected) << sw << "x" << sh << " -> " << dw << "x" << dh << " "
                                     << testing::sheetFormatName(format);
        }
        if (bw) {
            Canvas canvas(dw, dh);
            ASSERT_TRUE(canvas.drawPicture(twoColourBmp(p)));
            ASSERT_EQ(std::vector<std::uint32_t>(canvas.data(), canvas.data() + dw * dh), expected)
                << sw << "x" << sh << " -> " << dw << "x" << dh << " two-colour";
        }
    }
}

// The property recognition depends on: after shrinking a two-colour sheet, a canvas pixel is
// pure black exactly when every source pixel touching it is black.
TEST(Canvas, PureBlackOnlyWhereTheWholeSourceAreaIsBlack) {
    picture::DecodedPicture p{7, 3, Bytes(7 * 3 * 3, 0)};
    // One white source pixel in the middle of the top row.
    p.bgr[3 * 3] = p.bgr[3 * 3 + 1] = p.bgr[3 * 3 + 2] = 0xFF;
    Canvas canvas(2, 1); // source columns 0..3.5 and 3.5..7: both touch column 3
    ASSERT_TRUE(canvas.drawPicture(testing::encodeSheet(p, testing::SheetFormat::Bmp24)));
    EXPECT_NE(canvas.pixelRgb(0, 0) & 0xFFFFFF, 0u);
    EXPECT_NE(canvas.pixelRgb(1, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(canvas.pixelRgb(0, 0), 0xFF0C0C0Cu); // half a white pixel of 10.5: 12

    // One white pixel among 600: plain rounding would give black (0.425).
    picture::DecodedPicture wide{600, 1, Bytes(600 * 3, 0)};
    wide.bgr[0] = wide.bgr[1] = wide.bgr[2] = 0xFF;
    Canvas one(1, 1);
    ASSERT_TRUE(one.drawPicture(testing::encodeSheet(wide, testing::SheetFormat::Bmp8Grey)));
    EXPECT_EQ(one.pixelRgb(0, 0), 0xFF010101u);
}

TEST(Canvas, UndecodableOrEmptyPictureLeavesTheCanvasAsItWas) {
    Canvas canvas(4, 4);
    canvas.setPixel(1, 2, 0x0000FF); // red as COLORREF
    const std::vector<std::uint32_t> before(canvas.data(), canvas.data() + 16);
    for (const Bytes& bad : {Bytes{}, Bytes{'B', 'M', 0, 0}, Bytes(1078, 0)})
        EXPECT_FALSE(canvas.drawPicture(bad));
    EXPECT_EQ(std::vector<std::uint32_t>(canvas.data(), canvas.data() + 16), before);
}

TEST(Canvas, SetPixelConvertsColorrefAndIgnoresOutside) {
    Canvas canvas(3, 2);
    canvas.setPixel(2, 1, 0x008000);   // dark green
    canvas.setPixel(0, 0, 0x00FF0000); // blue
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}})
        canvas.setPixel(x, y, 0);
    EXPECT_EQ(canvas.pixelRgb(2, 1), 0xFF008000u);
    EXPECT_EQ(canvas.pixelRgb(0, 0), 0xFF0000FFu);
    EXPECT_EQ(std::count(canvas.data(), canvas.data() + 6, 0xFFFFFFFFu), 4);
    canvas.clear();
    EXPECT_EQ(std::count(canvas.data(), canvas.data() + 6, 0xFFFFFFFFu), 6);
    EXPECT_EQ(canvas.bytesPerLine(), 12);
}

// The snapshot is a 24-bit BMP of the canvas that the bitmap object reads back pixel for pixel.
TEST(Canvas, SnapshotRoundTripsThroughTheBitmap) {
    Canvas canvas(5, 3); // odd width: padded rows
    canvas.setPixel(4, 0, 0x123456);
    canvas.setPixel(0, 2, 0);
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.load(canvas.snapshot()));
    EXPECT_EQ(bitmap.width(), 5);
    EXPECT_EQ(bitmap.height(), 3);
    EXPECT_EQ(bitmap.pixel(4, 0), 0x123456u);
    EXPECT_EQ(bitmap.pixel(0, 2), 0u);
    EXPECT_EQ(bitmap.pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.snapshot().size(), 54u + 3 * 16);
}

} // namespace
} // namespace dtk
