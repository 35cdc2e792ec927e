/*
 * Checks the BMP decoder on files built with makeBmp. It covers indexed depths of 1, 4 and 8 bits
 * with full and short palettes, and 16-, 24- and 32-bit true colour with default and explicit bit
 * masks. It also covers bottom-up and top-down rows, the 12-byte core header, and RLE8 and RLE4
 * compression. Indexed pictures are built by choosing palette colours with paletted and turning
 * them back into indices with indicesOf, so the expected picture and the file's pixels come from
 * the same source.
 */
#include "PictureAsserts.h"

namespace dtk::picture::test {
namespace {

// Maps each colour to the position of its first match in the palette; a colour not in it gives
// palette.size(). Callers pass only colours taken from the palette.
std::vector<std::uint32_t> indicesOf(const Rgb& p, const std::vector<std::uint32_t>& palette) {
    std::vector<std::uint32_t> out;
    for (auto c : p.px)
        out.push_back(static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), c) -
                                                 palette.begin()));
    return out;
}

// A picture whose colours all come from `palette`, in a pattern that differs per row.
Rgb paletted(int width, int height, const std::vector<std::uint32_t>& palette) {
    Rgb p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.px.push_back(palette[static_cast<std::size_t>(x * 3 + y * 7) % palette.size()]);
    return p;
}

// Gives n distinct colours, with red rising, blue falling and green scrambled, so a wrong index
// shows as a wrong colour. n must be at least 2 because the code divides by n - 1. For n = 2 the
// colours are 0x0000FF and 0xFFFD00.
std::vector<std::uint32_t> greyRamp(int n) {
    std::vector<std::uint32_t> pal;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t v = static_cast<std::uint32_t>(i * 255 / (n - 1));
        pal.push_back(v << 16 | ((v * 3) & 255) << 8 | (255 - v));
    }
    return pal;
}

TEST(BmpDecode, IndexedDepthsUseThePalette) {
    for (int bpp : {1, 4, 8}) {
        SCOPED_TRACE(bpp);
        const auto pal = greyRamp(1 << bpp);
        // For 1- and 4-bit pixels, these widths end a row partway through a byte, and they need
        // different amounts of padding to reach 4 bytes.
        for (int width : {1, 7, 9, 33}) {
            const Rgb p = paletted(width, 3, pal);
            expectDecodesTo(
                makeBmp(
                    {width, 3, bpp, 0, 40, pal, {}, packBmpRows(indicesOf(p, pal), width, 3, bpp)}),
                p);
        }
    }
}

TEST(BmpDecode, ShortPaletteGivesBlackForIndicesPastIt) {
    const std::vector<std::uint32_t> pal = {0xFF0000, 0x00FF00};
    // Index 200 lies past the 2-entry palette, and the expected result has black there.
    const std::vector<std::uint32_t> indices = {0, 1, 200, 1};
    const Rgb expected{4, 1, {0xFF0000, 0x00FF00, 0x000000, 0x00FF00}};
    expectDecodesTo(makeBmp({4, 1, 8, 0, 40, pal, {}, packBmpRows(indices, 4, 1, 8)}), expected);
}

TEST(BmpDecode, TrueColourRowsWithEveryPadding) {
    // Widths 1 to 5 give 24-bit rows of 3, 6, 9, 12 and 15 bytes, so padding of 1, 2, 3 and 0
    // bytes all occurs; 32-bit rows need none.
    for (int width : {1, 2, 3, 4, 5}) {
        const Rgb p = distinctPicture(width, 3);
        expectDecodesTo(makeBmp({width, 3, 24, 0, 40, {}, {}, packBmpRows(p.px, width, 3, 24)}), p);
        expectDecodesTo(makeBmp({width, 3, 32, 0, 40, {}, {}, packBmpRows(p.px, width, 3, 32)}), p);
    }
}

TEST(BmpDecode, TopDownRowsComeOutTopFirst) {
    const Rgb p = distinctPicture(5, 4);
    const Bytes bottomUp = makeBmp({5, 4, 24, 0, 40, {}, {}, packBmpRows(p.px, 5, 4, 24)});
    // A negative height declares top-down rows; both files must decode to p and convert to
    // identical BMPs.
    const Bytes topDown = makeBmp({5, -4, 24, 0, 40, {}, {}, packBmpRows(p.px, 5, 4, 24, true)});
    expectDecodesTo(bottomUp, p);
    expectDecodesTo(topDown, p);
    EXPECT_EQ(convertToBmp24(topDown), convertToBmp24(bottomUp));
}

TEST(BmpDecode, SixteenBitDefaultsTo555AndHonoursBitFields) {
    // 555: each 5-bit channel is scaled to 0..255 (31 -> 255, 16 -> 132).
    const std::vector<std::uint32_t> words555 = {0x7C00, 0x03E0, 0x001F, 0x4210};
    // 0x4210 holds 16 in each 5-bit field, so the last pixel is 0x848484.
    const Rgb want555{4, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0x848484}};
    expectDecodesTo(makeBmp({4, 1, 16, 0, 40, {}, {}, packBmpRows(words555, 4, 1, 16)}), want555);

    // Compression 3 supplies explicit masks. In 565 green has 6 bits, and 0xFFFF fills all three
    // fields to give white.
    const std::vector<std::uint32_t> words565 = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const Rgb want565{4, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}};
    expectDecodesTo(
        makeBmp({4, 1, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}, packBmpRows(words565, 4, 1, 16)}),
        want565);
    // The same masks inside a V5 header.
    expectDecodesTo(
        makeBmp({4, 1, 16, 3, 124, {}, {0xF800, 0x07E0, 0x001F}, packBmpRows(words565, 4, 1, 16)}),
        want565);
}

TEST(BmpDecode, ThirtyTwoBitFieldsInAnyOrder) {
    // Red in the low byte, blue in bits 16..23, green in the top byte.
    const std::vector<std::uint32_t> words = {0x000000FF, 0xFF000000, 0x00FF0000, 0x80400020};
    // The last word, 0x80400020, gives red 0x20 from the low byte, blue 0x40 from bits 16..23 and
    // green 0x80 from the top byte, which is 0x208040.
    const Rgb want{4, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0x208040}};
    expectDecodesTo(makeBmp({4,
                             1,
                             32,
                             3,
                             40,
                             {},
                             {0x000000FF, 0xFF000000, 0x00FF0000},
                             packBmpRows(words, 4, 1, 32)}),
                    want);
}

TEST(BmpDecode, Os2CoreHeaderWithThreeBytePalette) {
    const auto pal = greyRamp(256);
    const Rgb p = paletted(6, 5, pal);
    // Header size 12 selects the core header, whose palette entries take 3 bytes instead of 4.
    expectDecodesTo(makeBmp({6, 5, 8, 0, 12, pal, {}, packBmpRows(indicesOf(p, pal), 6, 5, 8)}), p);
    const Rgb q = distinctPicture(3, 2);
    expectDecodesTo(makeBmp({3, 2, 24, 0, 12, {}, {}, packBmpRows(q.px, 3, 2, 24)}), q);
}

TEST(BmpDecode, Rle8RunsAbsoluteRunsDeltasAndLineEnds) {
    const std::vector<std::uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Bottom row first: "3 x red, then absolute 2 3 4 (padded)", EOL, delta (+2 right, +1 up),
    // a run of 2 white on the top row, end of bitmap. The middle row and the start of the top
    // row are skipped and keep palette entry 0.
    const Bytes rle = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 1, 2, 4, 0, 1};
    // Rows are listed top first. The top row is 0,0,white,white,0,0, the middle row is all 0, and
    // the bottom row is red, red, red, green, blue, white.
    const Rgb want{6,
                   3,
                   {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000,
                    0x000000, 0x000000, 0x000000, 0x000000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00,
                    0x0000FF, 0xFFFFFF}};
    expectDecodesTo(makeBmp({6, 3, 8, 1, 40, pal, {}, rle}), want);
}

TEST(BmpDecode, Rle4AlternatesNibbles) {
    const std::vector<std::uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // One row of 7: run of 5 alternating 1,2; absolute 3 pixels 3,1,2 (2 bytes + pad); EOF.
    const Bytes rle = {5, 0x12, 0, 3, 0x31, 0x20, 0, 1};
    const Rgb want{
        8, 1, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0xFF0000, 0x00FF00}};
    // The run gives 1,2,1,2,1 and the absolute run gives 3,1,2, eight pixels in all for the 8-wide
    // row; 0 1 ends the bitmap.
    expectDecodesTo(makeBmp({8, 1, 4, 2, 40, pal, {}, rle}), want);
}

} // namespace
} // namespace dtk::picture::test
