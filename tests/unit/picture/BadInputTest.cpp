/*
 * Feeds damaged or self-contradicting files to the picture decoders and checks that they refuse
 * them. Fixtures from allFormatFixtures are cut short, patched in place through little- or
 * big-endian byte writers, or built fresh with makeBmp, makeGif, makeIcon and makePcx. Each case
 * goes through both paths, decodePicture and convertToBmp24, and both must fail. The header cases
 * also require detectFormat to still recognise the file, so the refusal comes from the decoder and
 * not from the signature check. A counting sink checks that size limits apply before output
 * starts, and a seeded random-damage loop checks that the two paths agree.
 */
#include "Fixtures.h"
#include "PictureAsserts.h"
#include "platform/picture/Decoders.h"

#include <png.h>
#include <random>
#include <zlib.h>

namespace dtk::picture::test {
namespace {

// Writes the low 16 bits of v little-endian, the byte order of BMP, ICO and PCX headers; higher
// bits are dropped.
void set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Little-endian 32-bit write as two 16-bit halves, so 0x12345678 becomes the bytes 78 56 34 12.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}
// Little-endian 32-bit read. The top byte is widened to unsigned before its shift, so a top byte
// of 0x80 or more does not go through a signed int shift.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Big-endian write, the byte order of PNG chunk fields.
void setBe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Rebuilds the whole fixture list on each call and returns the bytes of the entry with this name.
// An unknown name throws, which fails the test that asked for it.
Bytes fixture(const std::string& name) {
    for (auto& f : allFormatFixtures())
        if (f.name == name)
            return f.bytes;
    throw std::runtime_error("no fixture " + name);
}

// Drops the last n bytes; n must not exceed the size.
Bytes withoutLast(Bytes b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
}

// Takes the bytes by value, so each case edits its own copy and the fixture it came from stays
// intact.
Bytes patched(Bytes b, const std::function<void(Bytes&)>& edit) {
    edit(b);
    return b;
}

// PNG's IHDR with new dimensions and a correct CRC, so that only the size is wrong.
Bytes pngWithSize(std::uint32_t width, std::uint32_t height) {
    Bytes b = fixture("png");
    setBe32(b, 16, width);
    setBe32(b, 20, height);
    // Width and height sit at 16 and 20. The CRC covers the 4-byte chunk type at 12 plus the 13
    // IHDR data bytes, 17 bytes in all, and is stored right after them at 29.
    setBe32(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}

// JPEG's frame header (SOF0 or SOF2) with new dimensions.
Bytes jpegWithSize(const std::string& name, std::uint16_t width, std::uint16_t height) {
    Bytes b = fixture(name);
    // Scans for the first SOF0 (FF C0) or SOF2 (FF C2) marker. A 2-byte length and a precision
    // byte follow the marker, so the height is the big-endian pair at i+5 and the width the pair
    // at i+7. The bound i + 9 keeps those writes inside the file.
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = static_cast<std::uint8_t>(height >> 8);
            b[i + 6] = static_cast<std::uint8_t>(height);
            b[i + 7] = static_cast<std::uint8_t>(width >> 8);
            b[i + 8] = static_cast<std::uint8_t>(width);
            return b;
        }
    throw std::runtime_error("no frame header");
}

// Four-entry palette for the hand-built RLE and GIF cases.
const std::vector<std::uint32_t> kPal = {0, 0xFF0000, 0x00FF00, 0x0000FF};

// Wraps raw RLE8 data in a 4x2, 8-bit BMP with compression 1 and a 40-byte header, so each case
// shows only its run codes.
Bytes rle8(Bytes data, int width = 4, int height = 2) {
    return makeBmp({width, height, 8, 1, 40, kPal, {}, data});
}

TEST(BadInput, TruncatedFilesOfEveryFormatAreRefused) {
    for (const auto& f : allFormatFixtures()) {
        const std::size_t n = f.bytes.size();
        // Small cuts land in the signature and header, the larger ones in the pixel data; n - 1
        // removes only the last byte.
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{30},
                                n / 2, n * 3 / 4, n - 1}) {
            // Losing only the closing marker loses no pixel: GIF's trailer, PNG's IEND and the
            // end-of-bitmap code after an RLE bitmap's last line may go missing.
            const bool onlyTrailer =
                f.name == "gif" || f.name == "png" || f.name.starts_with("bmprle");
            // Skips any cut that would not shorten the file. For formats whose last byte belongs
            // only to the closing marker, it also skips the n - 1 cut.
            if (cut >= n || (onlyTrailer && cut == n - 1))
                continue;
            SCOPED_TRACE(f.name + " cut at " + std::to_string(cut));
            // A view of the first cut bytes, so no copy is made per cut.
            const ByteView part(f.bytes.data(), cut);
            EXPECT_FALSE(decodePicture(part).has_value());
            EXPECT_TRUE(convertToBmp24(part).empty());
        }
    }
}

TEST(BadInput, LyingHeadersAreRefused) {
    const Bytes bmp = fixture("bmp24"), ico = fixture("ico"), pcx = fixture("pcx8");
    // Each case breaks one field of an otherwise valid file. In BMP, 10 holds the pixel-data
    // offset, 14 the header size, 18 and 22 the width and height, 28 the bit depth and 30 the
    // compression. The size 20000 x 10001 is 200,020,000 pixels, just past the limit. RLE8 data
    // are (count, index) runs and escapes: 0 0 ends a line, 0 1 ends the bitmap, 0 2 dx dy moves,
    // and 0 n starts an absolute run of n indices padded to an even length.
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"bmp huge width", patched(bmp, [](Bytes& b) { set32(b, 18, 0x7FFFFFFF); })},
        {"bmp over 200 megapixels", patched(bmp,
                                            [](Bytes& b) {
                                                set32(b, 18, 20000);
                                                set32(b, 22, 10001);
                                            })},
        {"bmp negative width",
         patched(bmp, [](Bytes& b) { set32(b, 18, static_cast<std::uint32_t>(-13)); })},
        {"bmp most negative height", patched(bmp, [](Bytes& b) { set32(b, 22, 0x80000000); })},
        {"bmp zero width", patched(bmp, [](Bytes& b) { set32(b, 18, 0); })},
        {"bmp zero height", patched(bmp, [](Bytes& b) { set32(b, 22, 0); })},
        {"bmp taller than its data", patched(bmp, [](Bytes& b) { set32(b, 22, 8); })},
        {"bmp pixel offset past the end", patched(bmp, [](Bytes& b) { set32(b, 10, 0xFFFFFFF0); })},
        {"bmp pixel offset inside the header", patched(bmp, [](Bytes& b) { set32(b, 10, 20); })},
        {"bmp header size unknown", patched(bmp, [](Bytes& b) { set32(b, 14, 41); })},
        {"bmp header size past the end", patched(bmp,
                                                 [](Bytes& b) {
                                                     set32(b, 14, 124);
                                                     b.resize(60);
                                                 })},
        {"bmp 7 bits", patched(bmp, [](Bytes& b) { set16(b, 28, 7); })},
        {"bmp embedded JPEG", patched(bmp, [](Bytes& b) { set32(b, 30, 4); })},
        {"bmp RLE8 on 24 bits", patched(bmp, [](Bytes& b) { set32(b, 30, 1); })},
        {"bmp palette past the end", makeBmp({2, 1, 8, 0, 40, {}, {}, {}})},
        {"rle8 run past the row", rle8({5, 1, 0, 1})},
        {"rle8 absolute run past the row", rle8({0, 5, 1, 1, 1, 1, 1, 0, 0, 1})},
        {"rle8 absolute run past the data", rle8({0, 4, 1, 1})},
        {"rle8 delta past the bottom", rle8({0, 2, 0, 3, 0, 1})},
        {"rle8 delta past the right", rle8({0, 2, 5, 0, 0, 1})},
        {"rle8 rows past the top", rle8({0, 0, 0, 0, 1, 1, 0, 1})},
        {"rle8 without end", rle8({4, 1, 0, 0, 4, 2})},
        {"rle8 top-down", makeBmp({4, -2, 8, 1, 40, kPal, {}, {0, 1}})},
        {"rle4 run past the row", makeBmp({4, 1, 4, 2, 40, kPal, {}, {5, 0x11, 0, 1}})},
        {"jpeg zero width", jpegWithSize("jpeg", 0, 7)},
        {"jpeg over 200 megapixels", jpegWithSize("jpeg", 65000, 65000)},
        {"progressive jpeg over 200 megapixels", jpegWithSize("jpegprogressive", 60000, 4000)},
        {"jpeg larger than its data", jpegWithSize("jpeg", 200, 300)},
        {"png over 200 megapixels", pngWithSize(20000, 20000)},
        {"png zero height", pngWithSize(13, 0)},
        {"png larger than its data", pngWithSize(130, 70)},
        {"png bad header checksum", patched(fixture("png"), [](Bytes& b) { b[16] ^= 1; })},
        {"gif over 200 megapixels",
         makeGif(65535, 65535, kPal, {{0, 0, 2, 1, false, {}, -1, {1, 2}}})},
        {"gif without colour map", makeGif(2, 1, {}, {{0, 0, 2, 1, false, {}, -1, {1, 2}}})},
        {"gif without image", makeGif(2, 1, kPal, {})},
        {"gif zero-sized frame", makeGif(2, 1, kPal, {{0, 0, 0, 0, false, {}, -1, {}}})},
        {"icon without images", patched(ico, [](Bytes& b) { set16(b, 4, 0); })},
        {"icon directory past the end", patched(ico, [](Bytes& b) { set16(b, 4, 1000); })},
        // The fixture's second directory entry (at 22) is its largest image.
        {"icon image past the end", patched(ico, [](Bytes& b) { set32(b, 22 + 12, 0xFFFFFF00); })},
        {"icon image longer than the file",
         patched(ico, [](Bytes& b) { set32(b, 22 + 8, 0x7FFFFFFF); })},
        {"icon image top-down", patched(ico,
                                        [](Bytes& b) {
                                            // Reads the second image's data offset from its
                                            // directory entry and makes that image's DIB height, 8
                                            // bytes into its header, negative.
                                            set32(b, get32(b, 22 + 12) + 8,
                                                  static_cast<std::uint32_t>(-14));
                                        })},
        {"icon without its mask",
         makeIcon(1, {{1, 1, withoutLast(makeIconDib(solid(1, 1, 0), 24, {false}), 4)}})},
        {"pcx right before left", patched(pcx, [](Bytes& b) { set16(b, 4, 20); })},
        {"pcx over 200 megapixels", patched(pcx,
                                            [](Bytes& b) {
                                                // PCX stores the left edge at 4 and the right and
                                                // bottom edges at 8 and 10, so 0xFFFF in both gives
                                                // 65536 x 65536 pixels. Bytes per line are at 66 and
                                                // the plane count at 65, and the 256-colour palette
                                                // follows a marker byte 769 bytes from the end.
                                                set16(b, 8, 0xFFFF);
                                                set16(b, 10, 0xFFFF);
                                            })},
        {"pcx line too short", patched(pcx, [](Bytes& b) { set16(b, 66, 12); })},
        {"pcx unknown plane count", patched(pcx, [](Bytes& b) { b[65] = 2; })},
        {"pcx palette marker missing", patched(pcx, [](Bytes& b) { b[b.size() - 769] = 0; })},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Detection must still succeed, so each failure is the decoder's own refusal and not an
        // unrecognised signature.
        EXPECT_NE(detectFormat(bytes), PictureFormat::Unknown);
        EXPECT_FALSE(decodePicture(bytes).has_value());
        EXPECT_TRUE(convertToBmp24(bytes).empty());
    }
}

// Refusing an over-large picture must happen on the header, before pixels are reserved.
class CountingSink final : public RowSink {
  public:
    // Counts its calls and refuses to start. The test needs the count to stay 0, which means the
    // decoder rejected the size before it ever asked the sink to begin.
    bool begin(int, int) override {
        ++calls;
        return false;
    }
    void rows(int, int, const std::uint8_t*, std::ptrdiff_t) override {}
    void pixels(int, const std::uint8_t*, int, int) override {}
    int calls = 0;
};

TEST(BadInput, OverLargePicturesAreRefusedBeforeReservingPixels) {
    // Each decoder that takes a RowSink directly gets a header raised past the size limit. The GIF
    // case's screen is 65535 x 65535, though its single frame is only 2 x 1.
    const std::vector<std::pair<bool (*)(ByteView, RowSink&), Bytes>> cases = {
        {detail::decodeBmp, patched(fixture("bmp24"),
                                    [](Bytes& b) {
                                        set32(b, 18, 20000);
                                        set32(b, 22, 10001);
                                    })},
        {detail::decodeJpeg, jpegWithSize("jpegprogressive", 65000, 65000)},
        {detail::decodePng, pngWithSize(20000, 20000)},
        {detail::decodeGif, makeGif(65535, 65535, kPal, {{0, 0, 2, 1, false, {}, -1, {1, 2}}})},
        {detail::decodePcx, patched(fixture("pcx8"),
                                    [](Bytes& b) {
                                        set16(b, 8, 0xFFFF);
                                        set16(b, 10, 0xFFFF);
                                    })},
    };
    for (const auto& [decode, bytes] : cases) {
        CountingSink sink;
        EXPECT_FALSE(decode(bytes, sink));
        EXPECT_EQ(sink.calls, 0);
    }
}

// Random damage to every fixture: never a crash (the sanitizer build watches memory), and
// both decoding paths always agree.
TEST(BadInput, DamagedFilesNeverCrashAndBothPathsAgree) {
    // A fixed seed makes the damage the same on every run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    for (const auto& f : allFormatFixtures()) {
        SCOPED_TRACE(f.name);
        for (int round = 0; round < 150; ++round) {
            Bytes b = f.bytes;
            // One to four random bytes are overwritten each round; a byte may get its own value
            // back.
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e)
                b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
            // Every third round also truncates the file to a random length below its size,
            // possibly zero.
            if (round % 3 == 0)
                b.resize(rng() % b.size());
            const auto decoded = decodePicture(b);
            const Bytes bmp = convertToBmp24(b);
            // Either both paths refuse or both succeed. On success, the direct conversion must
            // equal encoding the decoded picture.
            ASSERT_EQ(decoded.has_value(), !bmp.empty());
            if (decoded) {
                ASSERT_EQ(bmp, encodeBmp24(*decoded));
            }
        }
    }
}

} // namespace
} // namespace dtk::picture::test
