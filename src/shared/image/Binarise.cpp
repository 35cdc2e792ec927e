#include "shared/image/Binarise.h"

#include "platform/bitmap/Bmp24.h"
#include "platform/picture/Picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace dtk::image {

namespace {

constexpr std::array<std::uint8_t, 8> kBlackWhitePalette{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
constexpr std::size_t kPaletteOffset = 54;

std::int16_t bitCount(ByteView b) {
    return static_cast<std::int16_t>(bmp::readU16(b, 28));
}

bool isBinarised(ByteView b) {
    return bitCount(b) == 8 && b.size() >= kPaletteOffset + kBlackWhitePalette.size() &&
           std::equal(kBlackWhitePalette.begin(), kBlackWhitePalette.end(),
                      b.begin() + kPaletteOffset);
}

// The header and palette of the output; the rows are appended after it.
Bytes newOutput(std::int32_t width, std::int32_t height, std::size_t stride) {
    const std::size_t dataSize = stride * static_cast<std::size_t>(height);
    Bytes b;
    b.reserve(static_cast<std::size_t>(kBinarisedHeaderSize) + dataSize);
    b.assign(static_cast<std::size_t>(kBinarisedHeaderSize), 0);
    b[0] = 'B';
    b[1] = 'M';
    bmp::writeU32(b, 2, static_cast<std::uint32_t>(kBinarisedHeaderSize + dataSize));
    bmp::writeU32(b, 10, kBinarisedHeaderSize);
    bmp::writeU32(b, 14, 40);
    bmp::writeU32(b, 18, static_cast<std::uint32_t>(width));
    bmp::writeU32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1; // planes
    b[28] = 8; // bits per pixel
    bmp::writeU32(b, 34, static_cast<std::uint32_t>(dataSize));
    std::memcpy(b.data() + kPaletteOffset, kBlackWhitePalette.data(), kBlackWhitePalette.size());
    return b;
}

std::size_t outputStride(std::int32_t width) {
    return (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
}

void binariseRowScalar(const std::uint8_t* src, std::uint8_t* dst, std::size_t width,
                       int darkLimit) {
    for (std::size_t x = 0; x < width; ++x, src += 3)
        dst[x] = (src[0] + src[1] + src[2] < darkLimit) ? 0 : 1;
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define DTK_BINARISE_SSSE3 1

#define DTK_SSSE3 __attribute__((target("ssse3")))

// Blue + green of four whole pixels (12 bytes) in lanes 0..3, their red in lanes 4..7: the
// shuffle makes blue-green byte pairs, which the multiply-add sums, and zero-extends red.
DTK_SSSE3 inline __m128i fourPixels(const std::uint8_t* p) {
    const __m128i pairs = _mm_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1);
    return _mm_maddubs_epi16(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pairs),
        _mm_set1_epi8(1));
}

// All ones in the 16-bit lane of each of eight pixels whose sum reaches darkLimit.
DTK_SSSE3 inline __m128i eightLight(const std::uint8_t* p, __m128i limitLess1) {
    const __m128i a = fourPixels(p), b = fourPixels(p + 12);
    const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
    return _mm_cmpgt_epi16(sums, limitLess1);
}

// Sixteen pixels a step; returns how many pixels it did, the rest are the scalar loop's.
DTK_SSSE3 std::size_t binariseRowSsse3(const std::uint8_t* src, std::uint8_t* dst,
                                       std::size_t width, int darkLimit, const std::uint8_t* next) {
    const __m128i limitLess1 = _mm_set1_epi16(static_cast<short>(darkLimit - 1));
    // The last load of a step reads 4 bytes past its 16 pixels: stop while they are in the row.
    std::size_t x = 0;
    for (; x + 18 <= width; x += 16) {
        const std::uint8_t* p = src + 3 * x;
        if (next != nullptr)
            _mm_prefetch(reinterpret_cast<const char*>(next + 3 * x), _MM_HINT_T0);
        const __m128i light =
            _mm_packs_epi16(eightLight(p, limitLess1), eightLight(p + 24, limitLess1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_and_si128(light, _mm_set1_epi8(1)));
    }
    return x;
}

bool haveSsse3() {
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}
#endif

// One row of blue, green, red triples into 0 (dark) / 1 (light) bytes, appended to out with
// the row's zero padding. next, when given, is the row read after this one: it is fetched
// ahead, since rows read from the end backwards defeat the processor's own prefetching.
void appendRow(Bytes& out, std::size_t stride, const std::uint8_t* src, std::size_t width,
               int darkLimit, const std::uint8_t* next) {
    const std::size_t at = out.size();
    out.resize(at + stride);
    std::uint8_t* dst = out.data() + at;
    std::size_t done = 0;
#ifdef DTK_BINARISE_SSSE3
    if (haveSsse3())
        done = binariseRowSsse3(src, dst, width, darkLimit, next);
#endif
    binariseRowScalar(src + 3 * done, dst + done, width - done, darkLimit);
}

// A 24-bit header (bit count 24 at offset 28) whose width and height are not negative and
// whose pixel data, as the header places it, lies wholly inside the bytes. Such an input is
// read in place, exactly as its header says; nothing else is trusted.
bool inPlace24(ByteView b, std::int32_t& width, std::int32_t& height, std::size_t& offset) {
    if (bitCount(b) != 24)
        return false;
    width = bmp::readI32(b, 18);
    height = bmp::readI32(b, 22);
    offset = bmp::readU32(b, 10);
    if (width < 0 || height < 0)
        return false;
    const std::uint64_t end =
        static_cast<std::uint64_t>(offset) +
        static_cast<std::uint64_t>(bmp::stride24(width)) * static_cast<std::uint64_t>(height);
    return end <= b.size();
}

} // namespace

Bytes binariseSheetImage(ByteView image, int threshold) {
    if (isBinarised(image))
        return Bytes(image.begin(), image.end());

    if (threshold > 255)
        threshold = 255;
    if (threshold < 0)
        threshold = 1;
    const int darkLimit = 3 * threshold;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t offset = 0;
    if (inPlace24(image, width, height, offset)) {
        const std::size_t stride = outputStride(width);
        Bytes out = newOutput(width, height, stride);
        // A header can claim a billion empty rows; there is nothing to write for them.
        if (width == 0 || height == 0)
            return out;
        const std::size_t srcStride = bmp::stride24(width);
        for (std::int32_t k = 0; k < height; ++k)
            appendRow(out, stride, image.data() + offset + srcStride * static_cast<std::size_t>(k),
                      static_cast<std::size_t>(width), darkLimit, nullptr);
        return out;
    }

    // Every other input is decoded; the decoded rows are top-down, the output bottom-up.
    const auto decoded = picture::decodePicture(image);
    if (!decoded)
        return newOutput(0, 0, 0);
    const std::size_t stride = outputStride(decoded->width);
    Bytes out = newOutput(decoded->width, decoded->height, stride);
    const std::size_t srcStride = static_cast<std::size_t>(decoded->width) * 3;
    for (int y = decoded->height - 1; y >= 0; --y) {
        const std::uint8_t* src = decoded->bgr.data() + srcStride * static_cast<std::size_t>(y);
        appendRow(out, stride, src, static_cast<std::size_t>(decoded->width), darkLimit,
                  y > 0 ? src - srcStride : nullptr);
    }
    return out;
}

} // namespace dtk::image
