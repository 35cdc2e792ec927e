#pragma once

// Small writers that build test pictures in memory: BMP, ICO/CUR and PCX by hand, JPEG, PNG
// and GIF through their libraries. Colours are 0xRRGGBB throughout.

#include "platform/bytes/Bytes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dtk::picture::test {

/// A picture as colours, top row first.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
};

/// A small picture of distinct colours (no two pixels alike), so any misplaced pixel shows.
Rgb distinctPicture(int width, int height);

/// Picture of flat 8x8 blocks of well separated colours, which JPEG keeps close.
Rgb blockPicture(int blocksWide, int blocksHigh);

void put16(Bytes& b, std::uint32_t v);
void put32(Bytes& b, std::uint32_t v);

struct BmpSpec {
    int width = 0;
    int height = 0; // negative: top-down
    int bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::vector<std::uint32_t> palette; // written as is (colorsUsed = its size)
    std::vector<std::uint32_t> masks;   // written after a 40-byte header, or inside a larger one
    Bytes pixels;                       // the pixel data exactly as it goes in the file
};
Bytes makeBmp(const BmpSpec& spec);

/// Packs one value per pixel (an index, a 16- or 32-bit word or 0xRRGGBB for 24 bits) into
/// padded BMP rows, bottom-up unless topDown.
Bytes packBmpRows(const std::vector<std::uint32_t>& values, int width, int height, int bpp,
                  bool topDown = false);

/// An icon directory (type 1 ICO, 2 CUR) over the given images; each entry's directory size
/// bytes are taken from dims.
struct IconImage {
    int dirWidth = 0;
    int dirHeight = 0;
    Bytes data;
};
Bytes makeIcon(int type, const std::vector<IconImage>& images);

/// The DIB of an icon image: 40-byte header with doubled height, colour rows, AND mask
/// (maskBits top row first, one bool per pixel, true = transparent).
Bytes makeIconDib(const Rgb& picture, int bpp, const std::vector<bool>& transparent,
                  const std::vector<std::uint8_t>& alpha = {});

/// PCX with RLE: `lines` are the decoded scan lines (planes * bytesPerLine bytes each).
Bytes makePcx(int width, int height, int bpp, int planes, int bytesPerLine,
              const std::vector<Bytes>& lines, const std::vector<std::uint32_t>& palette16,
              const std::vector<std::uint32_t>& palette256);
Bytes pcxRle(const Bytes& raw);

enum class JpegKind { Baseline, Progressive, Gray, AdobeCmyk };
Bytes makeJpeg(const Rgb& picture, JpegKind kind, int quality = 95);

struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = 2; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint32_t> palette;
    Bytes trns;                         // tRNS chunk contents as libpng takes them for palettes
    int trnsGray = -1;                  // tRNS for gray
    std::uint32_t trnsRgb = 0xFFFFFFFF; // tRNS colour key for RGB (8-bit values)
    int gamma = 0;                      // gAMA chunk (100000 = 1.0); 0 writes none
    bool srgb = false;                  // sRGB chunk
    std::vector<Bytes> rows;            // packed rows as PNG stores them, top first
};
inline PngSpec pngSpec(int width, int height, int colorType, int bitDepth,
                       bool interlaced = false) {
    PngSpec s;
    s.width = width;
    s.height = height;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.interlaced = interlaced;
    return s;
}
Bytes makePng(const PngSpec& spec);

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<std::uint32_t> localMap;
    int transparent = -1;
    std::vector<std::uint8_t> indices; // top row first
};
Bytes makeGif(int screenWidth, int screenHeight, const std::vector<std::uint32_t>& globalMap,
              const std::vector<GifFrame>& frames);

} // namespace dtk::picture::test
