/*
 * Tests that BmpPageBuilder turns scanner frames into complete BMP files. Each case feeds raw
 * frame bytes through addFrame and finish, mostly via build. expectHeaders then checks the header
 * fields byte by byte, and Qt's BMP reader decodes the file so every pixel can be compared.
 * FrameParameters are filled as {format, bytes per line, pixels per line, lines, depth}. The cases
 * cover line art of odd widths, 8- and 16-bit grey, interleaved and three-plane colour, height
 * taken from whole lines, resolution, and frame sets that must give no page.
 */
#include "platform/scanner/BmpPageBuilder.h"

#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace dtk::scanner {
namespace {

using Format = FrameParameters::Format;

// Reads a little-endian 32-bit word. The top byte is cast before the shift by 24, because shifting
// a promoted int would overflow for bytes of 0x80 and up.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Header fields every page must carry, checked against the layout the pixels need.
void expectHeaders(const BmpPage& page, int bitsPerPixel, int colours) {
    const Bytes& f = page.file;
    // 54 bytes is the 14-byte file header plus the 40-byte info header. Asserting this first keeps
    // every read below inside the buffer.
    ASSERT_GE(f.size(), 54u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(le32(f, 2), f.size());
    EXPECT_EQ(le32(f, 6), 0u);
    // Pixels start after both headers and four bytes per palette entry: 54 + 4 * 256 = 1078 for
    // grey, 62 for line art, 54 for 24-bit.
    EXPECT_EQ(le32(f, 10), 54u + 4u * static_cast<unsigned>(colours));
    EXPECT_EQ(le32(f, 14), 40u);
    EXPECT_EQ(static_cast<int>(le32(f, 18)), page.width);
    // A positive height means rows are stored bottom-up, which the grey test checks byte by byte.
    EXPECT_EQ(static_cast<int>(le32(f, 22)), page.height);
    // One plane, the given bits per pixel at offset 28, and compression 0 (uncompressed) at offset
    // 30.
    EXPECT_EQ(le16(f, 26), 1);
    EXPECT_EQ(le16(f, 28), bitsPerPixel);
    EXPECT_EQ(le32(f, 30), 0u);
    // Each stored row is padded to a multiple of 4 bytes. For example, width 3 at 8 bits gives (24
    // + 31) / 32 * 4 = 4 bytes, and width 33 at 1 bit gives 8.
    const std::size_t row = ((static_cast<std::size_t>(page.width) * bitsPerPixel + 31) / 32) * 4;
    EXPECT_EQ(le32(f, 34), row * static_cast<std::size_t>(page.height));
    // The file ends exactly after the last padded row, with no trailing bytes.
    EXPECT_EQ(f.size(), 54u + 4u * static_cast<unsigned>(colours) + row * page.height);
    // Offset 46 counts palette entries; 24-bit pages have none, so the expected value is 0.
    EXPECT_EQ(static_cast<int>(le32(f, 46)), colours);
}

// Decodes with Qt's own BMP reader, which knows nothing of how the page was built.
QImage decode(const BmpPage& page) {
    QImage image;
    // If loading fails, the image stays null, and the size checks after decoding then fail.
    image.loadFromData(page.file.data(), static_cast<int>(page.file.size()), "BMP");
    // RGB32 makes pixel() return 0xFFrrggbb whether the file was palette-indexed or 24-bit, so
    // every test compares the same way.
    return image.convertToFormat(QImage::Format_RGB32);
}

// dpi 0 is the default. A refused frame gives nullopt; otherwise the result is whatever finish
// returns.
std::optional<BmpPage> build(const FrameParameters& p, const Bytes& data, int dpi = 0) {
    BmpPageBuilder builder(dpi);
    if (!builder.addFrame(p, data)) {
        return std::nullopt;
    }
    return builder.finish();
}

struct LineArtCase {
    int width;
    // Bytes per line from the device, which may exceed (width + 7) / 8, as in the {40, 8} case.
    int bytesPerLine;
};

class LineArtWidths : public ::testing::TestWithParam<LineArtCase> {};

// Column x is black on row y when (x + y) % 3 == 0; the device's padding bits are all set,
// so a page that let them through would show black beyond the last pixel.
TEST_P(LineArtWidths, SetBitsAreBlackAndPaddingStaysWhite) {
    const auto [width, bpl] = GetParam();
    const int lines = 3;
    // Starting from 0xFF leaves every bit the loop below does not write set, including the
    // device's padding bits.
    Bytes data(static_cast<std::size_t>(bpl) * lines, 0xFF);
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t& byte = data[static_cast<std::size_t>(y * bpl + x / 8)];
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            // Bits run most significant first within a byte. Pixel (0, 0) is set because 0 % 3 ==
            // 0; pixel (1, 0) is cleared.
            byte = (x + y) % 3 == 0 ? (byte | bit) : (byte & ~bit);
        }
    }
    const auto page = build({Format::Gray, bpl, width, lines, 1}, data);
    ASSERT_TRUE(page);
    expectHeaders(*page, 1, 2);
    EXPECT_EQ(le32(page->file, 54), 0x00FFFFFFu); // index 0 white
    EXPECT_EQ(le32(page->file, 58), 0x00000000u); // index 1 black
    // The stored row length, not the device's: width 33 arrives in 5 bytes per line but is stored
    // in 8.
    const std::size_t row = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    for (int r = 0; r < lines; ++r) {
        // Bytes of a stored row past the last pixel must be zero (white) too.
        const std::size_t start = 62 + static_cast<std::size_t>(r) * row;
        // Starts at the first byte holding no pixel; for width 9 that is byte 2, checked through
        // byte 3.
        for (std::size_t i = (width + 7) / 8; i < row; ++i) {
            EXPECT_EQ(page->file[start + i], 0) << "row " << r << " byte " << i;
        }
        if (width % 8 != 0) {
            // In a partly used last byte, the bits after the last pixel must be clear. For width
            // 9, 0xFF >> 1 = 0x7F masks the seven bits after pixel 8.
            EXPECT_EQ(page->file[start + width / 8] & (0xFF >> (width % 8)), 0);
        }
    }
    const QImage image = decode(*page);
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), lines);
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(image.pixel(x, y), (x + y) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu)
                << x << "," << y;
        }
    }
}

// Widths 1, 7, 9 and 33 end partway through a byte. Width 40 fills whole bytes but arrives with
// three spare bytes per line.
INSTANTIATE_TEST_SUITE_P(OddWidths, LineArtWidths,
                         ::testing::Values(LineArtCase{1, 1}, LineArtCase{7, 1}, LineArtCase{9, 2},
                                           LineArtCase{33, 5},
                                           LineArtCase{40, 8})); // 8: extra bytes per line

TEST(BmpPageBuilder, GreyPagesUseAGreyRampAndSixteenBitsKeepTheHighByte) {
    const int width = 3; // a 3-byte row is padded to 4
    const std::uint8_t levels[2][3] = {{0, 100, 255}, {37, 200, 1}};
    // Both depths must come out as 8-bit pages with the same levels.
    for (const int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        // 3 bytes per line at 8 bits, 6 at 16 bits.
        const int bpl = width * depth / 8;
        Bytes data(static_cast<std::size_t>(bpl) * 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                if (depth == 8) {
                    data[static_cast<std::size_t>(y * bpl + x)] = levels[y][x];
                } else {
                    // Host order, with a low byte that must not leak into the result.
                    const std::uint16_t v = static_cast<std::uint16_t>(levels[y][x] << 8 | 0xAB);
                    std::memcpy(&data[static_cast<std::size_t>(y * bpl + 2 * x)], &v, 2);
                }
            }
        }
        const auto page = build({Format::Gray, bpl, width, 2, depth}, data);
        ASSERT_TRUE(page);
        expectHeaders(*page, 8, 256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            // Palette entry i is blue, green and red all equal to i with a zero fourth byte, which
            // is i * 0x010101 read little-endian.
            ASSERT_EQ(le32(page->file, 54 + 4 * i), i * 0x010101u);
        }
        // Bottom-up: the first stored row is the page's last line.
        const std::size_t pixels = 54 + 1024;
        // The first stored row is levels[1] = {37, 200, 1}. Byte 3 pads that 3-byte row to 4;
        // bytes 4 to 6 are levels[0] = {0, 100, 255}.
        EXPECT_EQ(page->file[pixels + 0], 37);
        EXPECT_EQ(page->file[pixels + 3], 0); // padding
        EXPECT_EQ(page->file[pixels + 4], 0);
        EXPECT_EQ(page->file[pixels + 6], 255);
        const QImage image = decode(*page);
        ASSERT_EQ(image.size(), QSize(width, 2));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                // With equal red, green and blue, qGray gives back the level itself.
                EXPECT_EQ(qGray(image.pixel(x, y)), levels[y][x]);
            }
        }
    }
}

// Interleaved 8-, 16- and 1-bit colour and three single-colour frames all give the same
// 24-bit page: rows of BGR triples, bottom-up, padded to 4 bytes (5 * 3 = 15 -> 16).
TEST(BmpPageBuilder, ColourFramesBecomeTwentyFourBitPages) {
    const int width = 5;
    const int lines = 2;
    // Every channel is fully on or off, so 1-, 8- and 16-bit samples can all express the same
    // picture exactly.
    const auto colour = [](int x, int y) {
        const bool on[3] = {(x + y) % 2 == 0, x % 3 == 0, y == 1};
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(on[0] ? 255 : 0),
                                           static_cast<std::uint8_t>(on[1] ? 255 : 0),
                                           static_cast<std::uint8_t>(on[2] ? 255 : 0)};
    };
    std::vector<std::pair<const char*, std::optional<BmpPage>>> pages;

    for (const int depth : {8, 16, 1}) {
        // 15 samples per line give 15 bytes at 8 bits, 30 at 16 bits and (15 + 7) / 8 = 2 at 1
        // bit.
        const int bpl = (width * 3 * depth + 7) / 8;
        Bytes data(static_cast<std::size_t>(bpl) * lines, 0);
        for (int y = 0; y < lines; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const std::uint8_t v = colour(x, y)[static_cast<std::size_t>(c)];
                    const int i = 3 * x + c;
                    std::uint8_t* row = &data[static_cast<std::size_t>(y * bpl)];
                    if (depth == 8) {
                        row[i] = v;
                    } else if (depth == 16) {
                        // Only the high byte tells on (0xFF) from off (0x00). The low bytes 0x12
                        // and 0xFF would give other colours if the builder used them. Samples are
                        // written in host order.
                        const std::uint16_t w = v ? 0xFF12 : 0x00FF;
                        std::memcpy(row + 2 * i, &w, 2);
                    } else if (v) {
                        // At 1 bit, sample i of a line is bit i, most significant first; for
                        // example, sample 9 is mask 0x40 in byte 1.
                        row[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
                    }
                }
            }
        }
        pages.emplace_back(depth == 8    ? "rgb8"
                           : depth == 16 ? "rgb16"
                                         : "rgb1",
                           build({Format::Rgb, bpl, width, lines, depth}, data));
    }

    BmpPageBuilder planes;
    const Format order[3] = {Format::Blue, Format::Red, Format::Green}; // any order is fine
    for (const Format f : order) {
        // Maps each plane to its channel in colour(): red 0, green 1, blue 2.
        const int c = f == Format::Red ? 0 : f == Format::Green ? 1 : 2;
        // A plane has one byte per pixel and no padding, so its bytes per line equal its width.
        Bytes data(static_cast<std::size_t>(width) * lines);
        for (int y = 0; y < lines; ++y) {
            for (int x = 0; x < width; ++x) {
                data[static_cast<std::size_t>(y * width + x)] =
                    colour(x, y)[static_cast<std::size_t>(c)];
            }
        }
        // Each plane must be accepted on its own; the combined page only comes from finish.
        ASSERT_TRUE(planes.addFrame({f, width, width, lines, 8}, data));
    }
    pages.emplace_back("three frames", planes.finish());

    for (const auto& [name, page] : pages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(page);
        expectHeaders(*page, 24, 0);
        // Offset 54 + 15 is the byte right after the first row's 15 pixel bytes; it pads the row
        // to 16.
        EXPECT_EQ(page->file[54 + 15], 0); // row padding
        const QImage image = decode(*page);
        ASSERT_EQ(image.size(), QSize(width, lines));
        for (int y = 0; y < lines; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto c = colour(x, y);
                // colour() returns red, green, blue in that order, while the file stores blue,
                // green, red; the decoded pixel must still match.
                EXPECT_EQ(image.pixel(x, y), qRgb(c[0], c[1], c[2])) << x << "," << y;
            }
        }
    }
}

TEST(BmpPageBuilder, HeightComesFromWholeLinesReceived) {
    // 43 bytes: ten 4-byte lines plus 3 bytes that make no line.
    const Bytes data(4 * 10 + 3, 0x80); // ten whole lines of 4 bytes and a broken one
    struct Case {
        int lines;
        int expected;
    };
    // An unknown line count (-1) takes all ten whole lines. A count of 6 trims to 6. A count of 25
    // is cut to the 10 lines that arrived. The 3 spare bytes are always dropped.
    for (const Case c : {Case{-1, 10}, Case{6, 6}, Case{25, 10}}) {
        SCOPED_TRACE(c.lines);
        const auto page = build({Format::Gray, 4, 4, c.lines, 8}, data);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->height, c.expected);
        // The header must describe the height actually used, not the announced one.
        expectHeaders(*page, 8, 256);
    }
}

TEST(BmpPageBuilder, ResolutionIsStoredAsPixelsPerMetre) {
    // A single grey pixel at 300 dpi.
    const auto page = build({Format::Gray, 1, 1, 1, 8}, Bytes{7}, 300);
    ASSERT_TRUE(page);
    // Offsets 38 and 42 hold horizontal and vertical pixels per metre: 300 / 0.0254 ≈ 11811.
    EXPECT_EQ(le32(page->file, 38), 11811u);
    EXPECT_EQ(le32(page->file, 42), 11811u);
}

TEST(BmpPageBuilder, RefusesFramesThatMakeNoPage) {
    // 64 bytes is enough for one line in most cases; the "no whole line" case asks for 128 bytes
    // per line and gets no full line.
    const Bytes data(64, 0);
    struct Case {
        const char* what;
        std::vector<FrameParameters> frames;
    };
    // Covers an unsupported depth, a line too short for its pixels (3 × 3 samples = 9 bytes > 8),
    // zero width, zero height, an incomplete or repeated plane set, mismatched plane widths, and a
    // second grey frame.
    const std::vector<Case> cases = {
        {"depth 4", {{Format::Gray, 8, 16, 4, 4}}},
        {"line shorter than its pixels", {{Format::Rgb, 8, 3, 4, 8}}},
        {"no pixels", {{Format::Gray, 8, 0, 4, 8}}},
        {"no whole line", {{Format::Gray, 128, 128, -1, 8}}},
        {"zero lines", {{Format::Gray, 8, 8, 0, 8}}},
        {"two planes", {{Format::Red, 8, 8, 4, 8}, {Format::Green, 8, 8, 4, 8}}},
        {"a plane twice",
         {{Format::Red, 8, 8, 4, 8}, {Format::Red, 8, 8, 4, 8}, {Format::Blue, 8, 8, 4, 8}}},
        {"planes of different widths",
         {{Format::Red, 8, 8, 4, 8}, {Format::Green, 8, 7, 4, 8}, {Format::Blue, 8, 8, 4, 8}}},
        {"grey after grey", {{Format::Gray, 8, 8, 4, 8}, {Format::Gray, 8, 8, 4, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpPageBuilder builder;
        for (const FrameParameters& p : c.frames) {
            // addFrame's result is ignored: whatever it refused or accepted, finish must give no
            // page.
            builder.addFrame(p, data);
        }
        EXPECT_FALSE(builder.finish());
    }
}

} // namespace
} // namespace dtk::scanner
