// A picture file of a few hundred bytes can declare a picture of up to 200 megapixels. Binarising
// it may cost the two-colour image of the declared size (one byte a pixel) but never the colour
// picture (three) nor a JPEG's coefficients for every block: it is refused before anything
// beyond 1.5 bytes a declared pixel is reserved. The allocator itself counts, so this test is
// built only where no sanitizer stands in for malloc.
#include "CountingMalloc.h"
#include "PictureWriters.h"
#include "shared/image/Binarise.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace dtk::image {
namespace {

using namespace picture::test;

constexpr std::uint32_t kSide = 14142; // 14142 x 14142: just under the 200-megapixel limit

void setLe16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void setBe(Bytes& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.at(at + static_cast<std::size_t>(i)) =
            static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// A 16 x 16 JPEG whose frame header declares side x side.
Bytes jpegDeclaring(JpegKind kind, std::uint32_t side) {
    Bytes b = makeJpeg(blockPicture(2, 2), kind);
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            setBe(b, i + 5, side, 2);
            setBe(b, i + 7, side, 2);
            return b;
        }
    throw std::runtime_error("no frame header");
}

// An 8 x 8 PNG whose header declares side x side, with its checksum made right again.
Bytes pngDeclaring(std::uint32_t side, bool interlaced) {
    PngSpec s = pngSpec(8, 8, PNG_COLOR_TYPE_RGB, 8, interlaced);
    s.rows.assign(8, Bytes(24, 0x80));
    Bytes b = makePng(s);
    setBe(b, 16, side, 4);
    setBe(b, 20, side, 4);
    setBe(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)), 4);
    return b;
}

// A 2 x 1 GIF whose screen and frame declare side x side.
Bytes gifDeclaring(std::uint32_t side) {
    Bytes b = makeGif(2, 1, {0, 0xFFFFFF}, {{0, 0, 2, 1, false, {}, -1, {0, 1}}});
    setLe16(b, 6, side);
    setLe16(b, 8, side);
    const std::size_t table = (b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0;
    const std::size_t frame = 13 + table; // the image descriptor follows the screen's colours
    if (b.at(frame) != 0x2C)
        throw std::runtime_error("no image descriptor");
    setLe16(b, frame + 5, side);
    setLe16(b, frame + 7, side);
    return b;
}

// A 4 x 2 eight-bit PCX whose window and line length declare side x side.
Bytes pcxDeclaring(std::uint32_t side) {
    std::vector<std::uint32_t> palette(256, 0x808080);
    Bytes b = makePcx(4, 2, 8, 1, 4, {{1, 2, 3, 4}, {4, 3, 2, 1}}, {}, palette);
    setLe16(b, 8, side - 1);
    setLe16(b, 10, side - 1);
    setLe16(b, 66, side);
    return b;
}

TEST(DeclaredSizeMemory, TinyFilesDeclaringHugePicturesCostAtMostOneAndAHalfBytesAPixel) {
    const std::vector<std::uint32_t> palette = {0x202020, 0xE0E0E0};
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"baseline JPEG", jpegDeclaring(JpegKind::Baseline, kSide)},
        {"progressive JPEG", jpegDeclaring(JpegKind::Progressive, kSide)},
        {"grey JPEG", jpegDeclaring(JpegKind::Gray, kSide)},
        {"CMYK JPEG", jpegDeclaring(JpegKind::AdobeCmyk, kSide)},
        {"PNG", pngDeclaring(kSide, false)},
        {"interlaced PNG", pngDeclaring(kSide, true)},
        {"GIF", gifDeclaring(kSide)},
        {"PCX", pcxDeclaring(kSide)},
        // Run-length codes for two rows, then the data ends.
        {"RLE BMP", makeBmp({static_cast<int>(kSide),
                             static_cast<int>(kSide),
                             8,
                             1,
                             40,
                             palette,
                             {},
                             {255, 1, 0, 0, 255, 0, 0, 0}})},
    };
    const double declared = static_cast<double>(kSide) * kSide;
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name + ", " + std::to_string(file.size()) + " bytes");
        ASSERT_LT(file.size(), 2000u);
        testing::resetPeak();
        const std::size_t before = testing::heldBytes();
        const Bytes out = binariseSheetImage(file, 200);
        const double peak = static_cast<double>(testing::peakBytes() - before);
        EXPECT_EQ(out.size(), static_cast<std::size_t>(kBinarisedHeaderSize)) << "not refused";
        EXPECT_LE(peak, 1.5 * declared) << peak / declared << " bytes a declared pixel";
    }
}

} // namespace
} // namespace dtk::image
