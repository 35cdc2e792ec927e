/*
 * Checks the JPEG, PNG and GIF decoders against pictures built with makeJpeg, makePng and makeGif.
 * JPEG results are compared with a tolerance, and only away from block edges. PNG results must
 * match exactly, except where transparency is blended over white. GIF results must match exactly,
 * covering interlacing, local colour maps, transparency, frame placement on the screen and the use
 * of only the first frame.
 */
#include "PictureAsserts.h"

#include <png.h>

namespace dtk::picture::test {
namespace {

// ---- JPEG: lossy, so colours are compared with a tolerance on flat 16x16 blocks.

void expectJpegClose(const Bytes& file, const Rgb& want, bool grey) {
    const auto p = decodePicture(file);
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(p->width, want.width);
    ASSERT_EQ(p->height, want.height);
    int worst = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            // Only the middle 8x8 of each 16x16 block is compared, where x and y mod 16 lie in
            // 4..11. There a flat block keeps its colour and the blur between neighbouring blocks
            // does not reach.
            if (x % 16 < 4 || x % 16 >= 12 || y % 16 < 4 || y % 16 >= 12)
                continue;
            const std::uint32_t got = pixel(*p, x, y);
            std::uint32_t expected = want.at(x, y);
            // A grey JPEG is checked against the original's red channel, and each of its pixels
            // must have three equal channels.
            if (grey) {
                const std::uint32_t r = expected >> 16;
                expected = r << 16 | r << 8 | r;
                EXPECT_TRUE((got & 255) == ((got >> 8) & 255) && (got & 255) == (got >> 16))
                    << std::hex << got;
            }
            worst = std::max(worst, channelDistance(got, expected));
        }
    // The largest channel distance over all compared pixels must stay at or below 12.
    EXPECT_LE(worst, 12);
}

TEST(JpegDecode, EveryKindDecodesCloseToTheOriginal) {
    const Rgb p = blockPicture(5, 3); // 80 x 48, not a multiple of the 16-pixel MCU vertically
    for (auto kind :
         {JpegKind::Baseline, JpegKind::Progressive, JpegKind::Gray, JpegKind::AdobeCmyk}) {
        SCOPED_TRACE(static_cast<int>(kind));
        expectJpegClose(makeJpeg(p, kind), p, kind == JpegKind::Gray);
    }
}

TEST(JpegDecode, OddSizesKeepTheirDimensions) {
    // Each of these sizes leaves partial MCUs; the size must survive and the bottom-right pixel
    // must stay near the solid colour.
    for (auto [w, h] : {std::pair{1, 1}, {17, 3}, {3, 17}}) {
        const auto p = decodePicture(makeJpeg(solid(w, h, 0x3060C0), JpegKind::Baseline));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->width, w);
        EXPECT_EQ(p->height, h);
        EXPECT_LE(channelDistance(pixel(*p, w - 1, h - 1), 0x3060C0), 6);
    }
}

// ---- PNG: lossless, exact except where alpha is blended.

Bytes rgbRows(const Rgb& p, int y) {
    // Splits each 0xRRGGBB value into R, G and B bytes, the layout of an 8-bit RGB PNG row.
    Bytes row;
    for (int x = 0; x < p.width; ++x)
        for (int s : {16, 8, 0})
            row.push_back(static_cast<std::uint8_t>(p.at(x, y) >> s));
    return row;
}

PngSpec rgbPng(const Rgb& p, bool interlaced) {
    PngSpec s = pngSpec(p.width, p.height, PNG_COLOR_TYPE_RGB, 8, interlaced);
    for (int y = 0; y < p.height; ++y)
        s.rows.push_back(rgbRows(p, y));
    return s;
}

TEST(PngDecode, TrueColourPlainAndInterlaced) {
    const Rgb p = distinctPicture(11, 9);
    expectDecodesTo(makePng(rgbPng(p, false)), p);
    expectDecodesTo(makePng(rgbPng(p, true)), p);
}

TEST(PngDecode, GreyAndPaletteAtLowDepths) {
    PngSpec grey = pngSpec(4, 2, PNG_COLOR_TYPE_GRAY, 2);
    // Four 2-bit samples per byte, high bits first; levels 0..3 scale by 85 to 0, 85, 170 and 255.
    grey.rows = {{0b00011011}, {0b11100100}}; // 0,1,2,3 / 3,2,1,0 -> 0, 85, 170, 255
    expectDecodesTo(makePng(grey), Rgb{4,
                                       2,
                                       {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF, 0xAAAAAA,
                                        0x555555, 0x000000}});
    PngSpec pal = pngSpec(5, 1, PNG_COLOR_TYPE_PALETTE, 4);
    pal.palette = {0x102030, 0xA0B0C0, 0xFF8000};
    // 4-bit indices, high nibble first, read as 0,1 / 2,0 / 0 plus a padding nibble, so the fifth
    // pixel is index 0.
    pal.rows = {{0x01, 0x20, 0x00}};
    expectDecodesTo(makePng(pal), Rgb{5, 1, {0x102030, 0xA0B0C0, 0xFF8000, 0x102030, 0x102030}});
}

TEST(PngDecode, SixteenBitKeepsTheHighByte) {
    PngSpec s = pngSpec(2, 1, PNG_COLOR_TYPE_RGB, 16);
    s.rows = {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00, 0x7F, 0xFF}};
    const auto p = decodePicture(makePng(s));
    ASSERT_TRUE(p.has_value());
    // Each 16-bit channel keeps its high byte. The first pixel's 0x1234, 0xABCD and 0xFFFF give
    // 0x12ABFF; the second pixel's 0x0000, 0x8000 and 0x7FFF give 0x00807F. The tolerance of 1
    // also accepts rounding.
    EXPECT_LE(channelDistance(pixel(*p, 0, 0), 0x12ABFF), 1);
    EXPECT_LE(channelDistance(pixel(*p, 1, 0), 0x00807F), 1);
}

TEST(PngDecode, TransparencyIsCompositedOverWhite) {
    PngSpec rgba = pngSpec(3, 1, PNG_COLOR_TYPE_RGBA, 8);
    // Alpha 0 gives white and alpha 0xFF gives the colour itself; black at alpha 0x80 lands
    // between the two.
    rgba.rows = {{0x10, 0x20, 0x30, 0x00, 0x10, 0x20, 0x30, 0xFF, 0x00, 0x00, 0x00, 0x80}};
    const auto p = decodePicture(makePng(rgba));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(pixel(*p, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(*p, 1, 0), 0x102030u);
    const std::uint32_t half = pixel(*p, 2, 0); // half-transparent black: a mid grey
    EXPECT_GT(half & 255, 60u);
    EXPECT_LT(half & 255, 200u);

    PngSpec grey = pngSpec(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    grey.rows = {{0x40, 0x00, 0x40, 0xFF}};
    expectDecodesTo(makePng(grey), Rgb{2, 1, {0xFFFFFF, 0x404040}});

    PngSpec keyed = rgbPng(Rgb{2, 1, {0x112233, 0x445566}}, false);
    // The tRNS key colour makes every 0x445566 pixel fully transparent, so it comes out white.
    keyed.trnsRgb = 0x445566;
    expectDecodesTo(makePng(keyed), Rgb{2, 1, {0x112233, 0xFFFFFF}});

    PngSpec pal = pngSpec(2, 1, PNG_COLOR_TYPE_PALETTE, 8);
    pal.palette = {0x112233, 0x445566};
    // Palette entry 1 has alpha 0, so index 1 comes out white.
    pal.trns = {0xFF, 0x00};
    pal.rows = {{0, 1}};
    expectDecodesTo(makePng(pal), Rgb{2, 1, {0x112233, 0xFFFFFF}});
}

// ---- GIF

std::vector<std::uint8_t> pattern(int w, int h, int colours) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < w * h; ++i)
        out.push_back(static_cast<std::uint8_t>((i * 7 + i / w) % colours));
    return out;
}

Rgb through(const std::vector<std::uint8_t>& idx, const std::vector<std::uint32_t>& map, int w,
            int h) {
    // Turns indices into colours through map; every index must be below the map's size.
    Rgb p{w, h, {}};
    for (auto i : idx)
        p.px.push_back(map[i]);
    return p;
}

const std::vector<std::uint32_t> kMap = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                         0x808080, 0xFFFF00, 0x123456, 0xFEDCBA};

TEST(GifDecode, PlainAndInterlacedFramesComeOutInRowOrder) {
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        const auto idx = pattern(7, 19, 8); // 19 rows: every interlace pass is partly filled
        expectDecodesTo(makeGif(7, 19, kMap, {{0, 0, 7, 19, interlaced, {}, -1, idx}}),
                        through(idx, kMap, 7, 19));
    }
}

TEST(GifDecode, LocalMapTransparencyAndFramePlacement) {
    const std::vector<std::uint32_t> local = {0xAAAAAA, 0x0000AA};
    // A 2x2 frame at (1, 1) on a 4x3 screen, with its own map; index 1 is transparent.
    const Bytes gif = makeGif(4, 3, kMap, {{1, 1, 2, 2, false, local, 1, {0, 1, 1, 0}}});
    constexpr std::uint32_t W = 0xFFFFFF, G = 0xAAAAAA;
    // Pixels outside the frame and transparent pixels come out white, so only the two index-0
    // pixels show the local map's grey.
    expectDecodesTo(gif, Rgb{4, 3, {W, W, W, W, W, G, W, W, W, W, G, W}});
}

TEST(GifDecode, OnlyTheFirstFrameIsShown) {
    const Bytes gif = makeGif(
        2, 1, kMap, {{0, 0, 2, 1, false, {}, -1, {1, 2}}, {0, 0, 2, 1, false, {}, -1, {3, 3}}});
    // The second frame would give blue, blue; the result must hold the first frame's red and
    // green.
    expectDecodesTo(gif, Rgb{2, 1, {0xFF0000, 0x00FF00}});
}

} // namespace
} // namespace dtk::picture::test
