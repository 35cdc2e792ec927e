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

// A two-colour sheet file straight from palette indices (top-down, width * height of them):
// entry 0 black, 1 white, the rest zero, so every index but 1 is black.
Bytes twoColourFile(const std::vector<std::uint8_t>& index, int w, int h, bool topDown) {
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    Bytes b(1078 + stride * static_cast<std::size_t>(h), 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 1078);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(topDown ? -h : h));
    b[26] = 1;
    b[28] = 8;
    b[58] = b[59] = b[60] = 0xFF;
    for (int y = 0; y < h; ++y) {
        const int fileRow = topDown ? y : h - 1 - y;
        std::copy_n(index.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    b.begin() + 1078 + static_cast<std::ptrdiff_t>(stride) * fileRow);
    }
    return b;
}

// The counting stretch of two-colour sheets against the slow reference: widths that end in
// part of a wide step, enlarging, up to 255 whole rows under one canvas row and column sums
// near their 16-bit limit, both row orders, black indices other than 0, white and black runs
// next to grey, and sizes past its limits (more than 8 source columns or 255 source rows
// under a canvas pixel) that take the general way.
TEST(Canvas, TwoColourSheetsMatchTheSlowReference) {
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        {83, 117, 27, 31},   {165, 234, 54, 62}, {100, 37, 100, 37},  {35, 19, 70, 40},
        {1, 1, 3, 3},        {17, 33, 5, 7},     {3000, 2, 600, 1},   {7, 30000, 3, 200},
        {16, 25500, 4, 100}, {190, 9, 25, 3},    {16, 32767, 4, 100}, {40, 600, 8, 2},
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        // Left third white, right third black (indices 0 and 7), the middle random.
        std::vector<std::uint8_t> index(static_cast<std::size_t>(c.sw) * c.sh);
        picture::DecodedPicture p{c.sw, c.sh, Bytes(index.size() * 3)};
        for (std::size_t i = 0; i < index.size(); ++i) {
            const int x = static_cast<int>(i % static_cast<std::size_t>(c.sw));
            const unsigned r = rng() % 20;
            std::uint8_t v = r < 15 ? 1 : (r < 19 ? 0 : 7);
            if (3 * x < c.sw)
                v = 1;
            else if (3 * x >= 2 * c.sw && c.sw > 2)
                v = (i / static_cast<std::size_t>(c.sw)) % 2 == 0 ? 0 : 7;
            index[i] = v;
            p.bgr[3 * i] = p.bgr[3 * i + 1] = p.bgr[3 * i + 2] = v == 1 ? 0xFF : 0;
        }
        const auto expected = referenceStretch(p, c.dw, c.dh);
        for (bool topDown : {false, true}) {
            Canvas canvas(c.dw, c.dh);
            ASSERT_TRUE(canvas.drawPicture(twoColourFile(index, c.sw, c.sh, topDown)));
            ASSERT_EQ(std::vector<std::uint32_t>(canvas.data(), canvas.data() + c.dw * c.dh),
                      expected)
                << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh
                << (topDown ? " top-down" : " bottom-up");
        }
    }

    // One white pixel under a canvas pixel of 800: 1/800 rounds to 0, yet it is not black.
    std::vector<std::uint8_t> dark(8 * 600, 0);
    dark[300 * 8 + 5] = 1;
    Canvas canvas(2, 3);
    ASSERT_TRUE(canvas.drawPicture(twoColourFile(dark, 8, 600, false)));
    EXPECT_EQ(canvas.pixelRgb(1, 1), 0xFF010101u);
    EXPECT_EQ(std::count(canvas.data(), canvas.data() + 6, 0xFF000000u), 5);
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

// Snapshot and bitmap load convert whole rows at a time: random pixels on widths around the
// wide steps' edges come back exactly, and the snapshot's rows are blue, green, red.
TEST(Canvas, RandomPixelsSurviveSnapshotAndBitmapLoad) {
    std::mt19937 rng(3);
    for (int w : {1, 2, 5, 6, 7, 9, 10, 13, 31, 542}) {
        Canvas canvas(w, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                canvas.setPixel(x, y, rng() & 0xFFFFFF);
        const Bytes snap = canvas.snapshot();
        const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.load(snap));
        for (int y = 0; y < 3; ++y) {
            const std::uint8_t* row = snap.data() + 54 + stride * static_cast<std::size_t>(2 - y);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t rgb = canvas.pixelRgb(x, y);
                ASSERT_EQ(row[3 * x], rgb & 0xFF) << w << " " << x << "," << y;
                ASSERT_EQ(row[3 * x + 1], (rgb >> 8) & 0xFF);
                ASSERT_EQ(row[3 * x + 2], (rgb >> 16) & 0xFF);
                // COLORREF is 0x00BBGGRR.
                const std::uint32_t colorref =
                    ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
                ASSERT_EQ(bitmap.pixel(x, y), colorref) << w << " " << x << "," << y;
            }
            for (std::size_t pad = 3 * static_cast<std::size_t>(w); pad < stride; ++pad)
                ASSERT_EQ(row[pad], 0);
        }
    }
}

} // namespace
} // namespace dtk
