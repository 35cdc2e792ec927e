// Decoders hand their rows to a sink a band at a time instead of filling a whole picture. These
// tests hold them to the pixels the whole-picture decoders gave (digests taken from those
// decoders, and libpng's simplified reader kept here as the reference for PNG), and to the
// sink's contract: the size first, then every pixel exactly once.
#include "ByteDigest.h"
#include "Fixtures.h"
#include "PictureAsserts.h"
#include "platform/picture/RowSink.h"

#include <algorithm>
#include <map>
#include <png.h>
#include <random>

namespace dtk::picture::test {
namespace {

// Pictures whose rows do not simply come one after another: run-length bitmaps whose deltas and
// early ends leave rows to a coloured palette entry 0, and an interlaced GIF frame that hangs
// over the screen's edges.
std::vector<Fixture> unevenRowCases() {
    const std::vector<std::uint32_t> pal = {0x336699, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<std::uint8_t> frame;
    for (int i = 0; i < 5 * 7; ++i)
        frame.push_back(static_cast<std::uint8_t>(i * 5 % 4));
    return {
        // Two pixels, a delta one right and two rows up, two pixels, a line end, one pixel, and
        // the end of the bitmap with two rows still to come.
        {"bmprle8-skips",
         makeBmp({5, 6, 8, 1, 40, pal, {}, {2, 1, 0, 2, 1, 2, 2, 2, 0, 0, 1, 3, 0, 1}})},
        // The data stops right after the last line end, without an end-of-bitmap code.
        {"bmprle4-no-end", makeBmp({7, 2, 4, 2, 40, pal, {}, {7, 0x12, 0, 0, 3, 0x31, 0, 0}})},
        {"gif-overhanging-interlaced", makeGif(6, 9, pal, {{3, 4, 5, 7, true, {}, 2, frame}})},
    };
}

// Per picture: width, height and pixels as the whole-picture decoders gave them.
const std::map<std::string, std::uint64_t> kWholePictureDecoders = {
    {"bmp24", 0x70d97ff43ab8f936},
    {"bmp24topdown", 0x70d97ff43ab8f936},
    {"bmp4", 0xf426e4197437e68d},
    {"bmp1", 0x050c615a71d8bd90},
    {"bmp16", 0x2bceb3034d557d77},
    {"bmp32", 0x70d97ff43ab8f936},
    {"bmprle8", 0x16edeef2789b38c1},
    {"bmprle4", 0x1f929b085c7c86d9},
    {"bmpcore", 0xf426e4197437e68d},
    {"jpeg", 0x62e87cf993c132ae},
    {"jpegprogressive", 0x62e87cf993c132ae},
    {"jpeggray", 0xce72b7cfcbf5ee82},
    {"jpegcmyk", 0x81baf1e922a6ea60},
    {"png", 0x70d97ff43ab8f936},
    {"gif", 0x2ed055c809ba41cd},
    {"ico", 0x274f7130646da36c},
    {"cur", 0x274f7130646da36c},
    {"pcx8", 0xf426e4197437e68d},
    {"bmprle8-skips", 0x7a3f5166f0049b35},
    {"bmprle4-no-end", 0x37c4a4609ab1925c},
    {"gif-overhanging-interlaced", 0xb50cfb195db7fa50},
};

TEST(RowDecode, EveryFixtureGivesThePixelsOfTheWholePictureDecoders) {
    std::vector<Fixture> pictures = allFormatFixtures();
    for (Fixture& f : unevenRowCases())
        pictures.push_back(std::move(f));
    for (const auto& f : pictures) {
        SCOPED_TRACE(f.name);
        const auto p = decodePicture(f.bytes);
        ASSERT_TRUE(p.has_value());
        testing::ByteDigest d;
        d.add(static_cast<std::uint32_t>(p->width));
        d.add(static_cast<std::uint32_t>(p->height));
        d.add(p->bgr);
        const auto expected = kWholePictureDecoders.find(f.name);
        if (expected == kWholePictureDecoders.end() || expected->second != d.value())
            ADD_FAILURE() << "not the whole-picture decoders' pixels; now " << d.tableLine(f.name);
    }
}

// libpng's simplified reader as the PNG decoder once used it, filling a whole picture: the
// reference the row reader has to match byte for byte.
std::optional<DecodedPicture> simplifiedRead(ByteView file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_BGR;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    DecodedPicture p{static_cast<int>(image.width), static_cast<int>(image.height),
                     Bytes(static_cast<std::size_t>(image.width) * 3 * image.height)};
    const png_color white{255, 255, 255};
    const int ok = png_image_finish_read(&image, &white, p.bgr.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok)
        return std::nullopt;
    return p;
}

// PNGs of every colour type and depth, each stored plainly and interlaced (the same samples),
// with a transparent colour, with gamma far from sRGB and near it, and marked sRGB; random
// pixels and palettes.
struct PngVariant {
    std::string name;
    Bytes plain;
    Bytes interlaced;
    int depth = 8;
};

std::vector<PngVariant> pngVariants() {
    struct Kind {
        int colourType;
        int depth;
    };
    const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},
                          {PNG_COLOR_TYPE_GRAY, 4},        {PNG_COLOR_TYPE_GRAY, 8},
                          {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},
                          {PNG_COLOR_TYPE_RGB, 16},        {PNG_COLOR_TYPE_RGB_ALPHA, 8},
                          {PNG_COLOR_TYPE_RGB_ALPHA, 16},  {PNG_COLOR_TYPE_PALETTE, 1},
                          {PNG_COLOR_TYPE_PALETTE, 2},     {PNG_COLOR_TYPE_PALETTE, 4},
                          {PNG_COLOR_TYPE_PALETTE, 8}};
    enum Extra { None, Transparent, Linear, NearSrgb, Srgb };
    std::mt19937 rng(99);
    std::vector<PngVariant> out;
    for (const Kind& k : kinds) {
        const int channels = k.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                             : k.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                             : k.colourType == PNG_COLOR_TYPE_RGB        ? 3
                             : k.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                                         : 1;
        for (auto [w, h] : {std::pair{13, 7}, std::pair{9, 17}})
            for (Extra extra : {None, Transparent, Linear, NearSrgb, Srgb}) {
                if (extra == Transparent && (k.colourType & PNG_COLOR_MASK_ALPHA) != 0)
                    continue; // a colour key is only for files without alpha
                PngSpec s = pngSpec(w, h, k.colourType, k.depth);
                const std::size_t rowBytes =
                    (static_cast<std::size_t>(w) * channels * k.depth + 7) / 8;
                for (int y = 0; y < h; ++y) {
                    Bytes row(rowBytes);
                    for (auto& b : row)
                        b = static_cast<std::uint8_t>(rng());
                    s.rows.push_back(row);
                }
                if (k.colourType == PNG_COLOR_TYPE_PALETTE)
                    for (int i = 0; i < (1 << k.depth); ++i)
                        s.palette.push_back(rng() & 0xFFFFFF);
                if (extra == Transparent) {
                    if (k.colourType == PNG_COLOR_TYPE_PALETTE) {
                        s.trns = {0x00, 0x80, 0xFF};
                        s.trns.resize(std::min<std::size_t>(3, s.palette.size()));
                    } else if (k.colourType == PNG_COLOR_TYPE_GRAY)
                        s.trnsGray = static_cast<int>(rng() % (1u << std::min(k.depth, 8)));
                    else
                        s.trnsRgb = rng() & 0xFFFFFF;
                }
                s.gamma = extra == Linear ? 100000 : extra == NearSrgb ? 45455 : 0;
                s.srgb = extra == Srgb;
                PngVariant v{"type " + std::to_string(k.colourType) + " depth " +
                                 std::to_string(k.depth) + " " + std::to_string(w) + "x" +
                                 std::to_string(h) + " extra " + std::to_string(extra),
                             makePng(s),
                             {},
                             k.depth};
                s.interlaced = true;
                v.interlaced = makePng(s);
                out.push_back(std::move(v));
            }
    }
    return out;
}

void expectSamePicture(const std::optional<DecodedPicture>& got,
                       const std::optional<DecodedPicture>& want) {
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!got)
        return;
    EXPECT_EQ(got->width, want->width);
    EXPECT_EQ(got->height, want->height);
    EXPECT_EQ(got->bgr, want->bgr);
}

// Both readers, plain and interlaced; and an interlaced file gives its plain twin's pixels.
// The simplified reader itself gets 16-bit interlaced files wrong (it merges the passes over
// stale rows: libpng issue 853, in this system's libpng): there the twin is the only reference.
TEST(RowDecode, PngRowsAreWhatTheSimplifiedReaderGave) {
    for (const PngVariant& v : pngVariants()) {
        SCOPED_TRACE(v.name);
        const auto plain = simplifiedRead(v.plain);
        ASSERT_TRUE(plain.has_value());
        expectSamePicture(decodePicture(v.plain), plain);
        expectSamePicture(decodePicture(v.interlaced), plain);
        if (v.depth <= 8)
            expectSamePicture(decodePicture(v.interlaced), simplifiedRead(v.interlaced));
    }
}

// Damage and truncation: both readers refuse the same files and agree on the rest.
TEST(RowDecode, DamagedPngsAreRefusedOrReadAsTheSimplifiedReaderDoes) {
    std::mt19937 rng(4242);
    const auto variants = pngVariants();
    for (std::size_t i = 0; i < variants.size(); i += 3) {
        for (bool interlaced : {false, true}) {
            const Bytes& file = interlaced ? variants[i].interlaced : variants[i].plain;
            for (int round = 0; round < 20; ++round) {
                Bytes b = file;
                if (round % 2 == 0)
                    b.resize(rng() % b.size());
                else
                    b[8 + rng() % (b.size() - 8)] ^= static_cast<std::uint8_t>(1 + rng() % 255);
                SCOPED_TRACE(variants[i].name + (interlaced ? " interlaced" : "") + " round " +
                             std::to_string(round));
                const auto got = decodePicture(b), want = simplifiedRead(b);
                if (interlaced && variants[i].depth == 16)
                    EXPECT_EQ(got.has_value(), want.has_value());
                else
                    expectSamePicture(got, want);
            }
        }
    }
}

// Records what a decoder hands over: the size once and first, then how often each pixel came.
class ContractSink final : public RowSink {
  public:
    bool begin(int width, int height) override {
        ++begun;
        width_ = width;
        counts.assign(static_cast<std::size_t>(width) * height, 0);
        picture = {width, height, Bytes(counts.size() * 3)};
        return true;
    }
    void rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) override {
        ASSERT_EQ(begun, 1);
        ASSERT_GE(count, 1);
        for (int i = 0; i < count; ++i)
            for (int x = 0; x < width_; ++x)
                take(y + i, x, first + stride * i);
    }
    void pixels(int y, const std::uint8_t* row, int firstX, int stepX) override {
        ASSERT_EQ(begun, 1);
        ASSERT_GE(stepX, 1);
        for (int x = firstX; x < width_; x += stepX)
            take(y, x, row);
    }
    int begun = 0;
    std::vector<int> counts;
    DecodedPicture picture;

  private:
    void take(int y, int x, const std::uint8_t* row) {
        ASSERT_GE(y, 0);
        ASSERT_LT(y, picture.height);
        const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
        ++counts[at];
        std::copy_n(row + 3 * x, 3, picture.bgr.begin() + static_cast<std::ptrdiff_t>(at * 3));
    }
    int width_ = 0;
};

TEST(RowDecode, TheSizeComesFirstThenEveryPixelExactlyOnce) {
    std::vector<std::pair<std::string, Bytes>> pictures;
    for (auto& f : allFormatFixtures())
        pictures.emplace_back(f.name, f.bytes);
    for (auto& f : unevenRowCases())
        pictures.emplace_back(f.name, f.bytes);
    for (auto& v : pngVariants()) {
        pictures.emplace_back(v.name, v.plain);
        pictures.emplace_back(v.name + " interlaced", v.interlaced);
    }
    for (const auto& [name, file] : pictures) {
        SCOPED_TRACE(name);
        ContractSink sink;
        ASSERT_TRUE(decodeRows(file, sink));
        EXPECT_EQ(sink.begun, 1);
        EXPECT_TRUE(
            std::all_of(sink.counts.begin(), sink.counts.end(), [](int c) { return c == 1; }));
        const auto whole = decodePicture(file);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(sink.picture.bgr, whole->bgr);
    }
}

} // namespace
} // namespace dtk::picture::test
