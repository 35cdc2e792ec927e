#include "PictureAsserts.h"

#include <png.h>

namespace dtk::picture::test {
namespace {

constexpr std::uint32_t W = 0xFFFFFF;

TEST(IconDecode, PicksTheLargestImage) {
    const Rgb small = solid(2, 2, 0x112233), large = distinctPicture(5, 4),
              mid = solid(3, 3, 0x445566);
    const std::vector<bool> none(20, false);
    for (int type : {1, 2}) { // ICO and CUR share the layout
        SCOPED_TRACE(type);
        const Bytes icon =
            makeIcon(type, {{2, 2, makeIconDib(small, 24, std::vector<bool>(4, false))},
                            {5, 4, makeIconDib(large, 24, none)},
                            {3, 3, makeIconDib(mid, 24, std::vector<bool>(9, false))}});
        expectDecodesTo(icon, large);
    }
    EXPECT_EQ(
        detectFormat(makeIcon(2, {{2, 2, makeIconDib(small, 24, std::vector<bool>(4, false))}})),
        PictureFormat::Cur);
}

TEST(IconDecode, AndMaskAndAlphaShowWhite) {
    const Rgb p = distinctPicture(3, 2);
    const std::vector<bool> mask = {true, false, false, false, false, true};
    Rgb masked = p;
    masked.px[0] = masked.px[5] = W;
    expectDecodesTo(makeIcon(1, {{3, 2, makeIconDib(p, 24, mask)}}), masked);

    // 8-bit icon: palette index image, mask applies too.
    Bytes dib8 = makeIconDib(Rgb{2, 1, {1, 0}}, 8, {false, true});
    // makeIconDib packs the values as indices; give it a two-entry palette after the header.
    const Bytes palette = {0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0};
    dib8.insert(dib8.begin() + 40, palette.begin(), palette.end());
    dib8[32] = 2; // colours used
    expectDecodesTo(makeIcon(1, {{2, 1, dib8}}), Rgb{2, 1, {0x405060, W}});

    // 32-bit with alpha: the alpha channel wins over the mask.
    const Rgb black = solid(3, 1, 0x000000);
    const auto p32 = decodePicture(
        makeIcon(1, {{3, 1, makeIconDib(black, 32, {true, true, false}, {0, 255, 128})}}));
    ASSERT_TRUE(p32.has_value());
    EXPECT_EQ(pixel(*p32, 0, 0), W);
    EXPECT_EQ(pixel(*p32, 1, 0), 0u);
    EXPECT_LE(channelDistance(pixel(*p32, 2, 0), 0x7F7F7F), 1);
    // 32-bit without any alpha falls back to the mask.
    const auto noAlpha =
        decodePicture(makeIcon(1, {{3, 1, makeIconDib(black, 32, {true, false, false})}}));
    ASSERT_TRUE(noAlpha.has_value());
    EXPECT_EQ(pixel(*noAlpha, 0, 0), W);
    EXPECT_EQ(pixel(*noAlpha, 1, 0), 0u);
}

TEST(IconDecode, PngInsideAnIcon) {
    PngSpec s = pngSpec(2, 1, PNG_COLOR_TYPE_RGBA, 8);
    s.rows = {{0xAB, 0xCD, 0xEF, 0xFF, 0, 0, 0, 0}};
    expectDecodesTo(
        makeIcon(1, {{16, 16, makeIconDib(solid(1, 1, 0), 24, {false})}, {0, 0, makePng(s)}}),
        Rgb{2, 1, {0xABCDEF, W}});
}

TEST(PcxDecode, EightBitWithTrailingPalette) {
    std::vector<std::uint32_t> pal256(256);
    for (std::size_t i = 0; i < 256; ++i)
        pal256[i] = static_cast<std::uint32_t>(i * 0x010203) & 0xFFFFFF;
    // 5 pixels wide, 6 bytes a line; a run of 0xC5 literals needs the run form.
    const std::vector<Bytes> lines = {
        {0xC5, 0xC5, 7, 7, 7, 0}, {1, 2, 3, 4, 5, 0}, {9, 9, 9, 9, 9, 9}};
    Rgb want{5, 3, {}};
    for (const auto& l : lines)
        for (int x = 0; x < 5; ++x)
            want.px.push_back(pal256[l[static_cast<std::size_t>(x)]]);
    expectDecodesTo(makePcx(5, 3, 8, 1, 6, lines, {}, pal256), want);
}

TEST(PcxDecode, TwentyFourBitPlanes) {
    const Rgb p = distinctPicture(3, 2);
    std::vector<Bytes> lines;
    for (int y = 0; y < 2; ++y) {
        Bytes l(12, 0); // 3 planes of 4 bytes
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                l[static_cast<std::size_t>(c * 4 + x)] =
                    static_cast<std::uint8_t>(p.at(x, y) >> (16 - 8 * c));
        lines.push_back(l);
    }
    expectDecodesTo(makePcx(3, 2, 8, 3, 4, lines, {}, {}), p);
}

TEST(PcxDecode, MonochromeAndPlanarSixteenColours) {
    // 1 bit, 1 plane: 0 black, 1 white.
    expectDecodesTo(makePcx(10, 1, 1, 1, 2, {{0b10110000, 0b01000000}}, {}, {}),
                    Rgb{10, 1, {W, 0, W, W, 0, 0, 0, 0, 0, W}});
    // 1 bit, 4 planes: plane k gives bit k of the header palette index.
    std::vector<std::uint32_t> pal16;
    for (std::uint32_t i = 0; i < 16; ++i)
        pal16.push_back(i * 0x100F01);
    // bytesPerLine 1 with 4 planes: only the first 4 bytes above matter for a 2-pixel image.
    const Bytes planes = {0b10000000, 0b01000000, 0b11000000, 0b00000000};
    expectDecodesTo(makePcx(2, 1, 1, 4, 1, {planes}, pal16, {}),
                    Rgb{2, 1, {pal16[1 | 4], pal16[2 | 4]}});
    // 4 bits packed, header palette.
    expectDecodesTo(makePcx(3, 1, 4, 1, 2, {{0x1F, 0x30}}, pal16, {}),
                    Rgb{3, 1, {pal16[1], pal16[15], pal16[3]}});
}

} // namespace
} // namespace dtk::picture::test
