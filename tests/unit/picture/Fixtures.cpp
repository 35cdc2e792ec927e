/*
 * Builds one small file per supported format and variant, all 13 x 7 and all made from the same
 * distinctPicture or the same palette indices, so tests can loop over them and compare results
 * across formats. Each entry pairs the name that tests look up with the encoded bytes.
 */
#include "Fixtures.h"

#include <png.h>

namespace dtk::picture::test {

std::vector<Fixture> allFormatFixtures() {
    const Rgb p = distinctPicture(13, 7);
    std::vector<std::uint32_t> pal(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        pal[i] = i * 0x0F0E0D;
    std::vector<std::uint32_t> idx;
    for (int i = 0; i < 13 * 7; ++i)
        idx.push_back(static_cast<std::uint32_t>(i * 5 % 16));
    // RLE8: a run, an absolute run and line ends on every row, then end of bitmap.
    Bytes rle8;
    for (int r = 0; r < 7; ++r)
        rle8.insert(rle8.end(), {10, static_cast<std::uint8_t>(r), 0, 3, 1, 2, 3, 0, 0, 0});
    rle8.insert(rle8.end(), {0, 1});
    Bytes rle4;
    for (int r = 0; r < 7; ++r)
        rle4.insert(rle4.end(), {9, 0x12, 0, 4, 0x34, 0x56, 0, 0});
    rle4.insert(rle4.end(), {0, 1});

    PngSpec png = pngSpec(13, 7, PNG_COLOR_TYPE_RGB, 8, true);
    for (int y = 0; y < 7; ++y) {
        Bytes row;
        for (int x = 0; x < 13; ++x)
            for (int s : {16, 8, 0})
                row.push_back(static_cast<std::uint8_t>(p.at(x, y) >> s));
        png.rows.push_back(row);
    }
    std::vector<std::uint8_t> gifIdx;
    for (auto i : idx)
        gifIdx.push_back(static_cast<std::uint8_t>(i));
    std::vector<Bytes> pcxLines;
    for (int y = 0; y < 7; ++y) {
        // 14 bytes per line hold 13 pixels; the last byte stays zero.
        Bytes l(14, 0);
        for (int x = 0; x < 13; ++x)
            l[static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(idx[static_cast<std::size_t>(y * 13 + x)]);
        pcxLines.push_back(l);
    }
    std::vector<bool> mask(13 * 7, false);
    // A single mask bit, so both icon fixtures carry one masked pixel.
    mask[3] = true;

    // The icon also holds a 4 x 4 image, but the test that decodes every fixture expects 13 x 7,
    // so decoding must pick the larger image.
    return {
        {"bmp24", makeBmp({13, 7, 24, 0, 40, {}, {}, packBmpRows(p.px, 13, 7, 24)})},
        {"bmp24topdown", makeBmp({13, -7, 24, 0, 40, {}, {}, packBmpRows(p.px, 13, 7, 24, true)})},
        {"bmp4", makeBmp({13, 7, 4, 0, 40, pal, {}, packBmpRows(idx, 13, 7, 4)})},
        {"bmp1", makeBmp({13,
                          7,
                          1,
                          0,
                          40,
                          {0, 0xFFFFFF},
                          {},
                          packBmpRows(std::vector<std::uint32_t>(91, 1), 13, 7, 1)})},
        {"bmp16",
         makeBmp({13, 7, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}, packBmpRows(idx, 13, 7, 16)})},
        {"bmp32", makeBmp({13, 7, 32, 0, 40, {}, {}, packBmpRows(p.px, 13, 7, 32)})},
        {"bmprle8", makeBmp({13, 7, 8, 1, 40, pal, {}, rle8})},
        {"bmprle4", makeBmp({13, 7, 4, 2, 40, pal, {}, rle4})},
        {"bmpcore", makeBmp({13, 7, 8, 0, 12, pal, {}, packBmpRows(idx, 13, 7, 8)})},
        {"jpeg", makeJpeg(p, JpegKind::Baseline)},
        {"jpegprogressive", makeJpeg(p, JpegKind::Progressive)},
        {"jpeggray", makeJpeg(p, JpegKind::Gray)},
        {"jpegcmyk", makeJpeg(p, JpegKind::AdobeCmyk)},
        {"png", makePng(png)},
        {"gif", makeGif(13, 7, pal, {{0, 0, 13, 7, true, {}, 2, gifIdx}})},
        {"ico", makeIcon(1, {{4, 4, makeIconDib(distinctPicture(4, 4), 24, std::vector<bool>(16))},
                             {13, 7, makeIconDib(p, 24, mask)}})},
        {"cur", makeIcon(2, {{13, 7, makeIconDib(p, 32, mask)}})},
        {"pcx8", makePcx(13, 7, 8, 1, 14, pcxLines, {}, pal)},
    };
}

} // namespace dtk::picture::test
