/*
 * Creates, recognises and converts 24-bit BMP pixel rows. The row converters shuffle four pixels
 * at a time with SSSE3 when the build targets x86 with GCC-style intrinsics and the processor
 * reports SSSE3. A scalar loop finishes each row.
 */
#include "platform/bitmap/Bmp24.h"

#include "platform/bytes/CpuFeatures.h"

#include <cstdint>
#include <cstdlib>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define DTK_ROWS_SSSE3 1
#endif

namespace dtk::bmp {

Bytes newBmp24(int width, int height) {
    const std::size_t dataSize = stride24(width) * static_cast<std::size_t>(height);
    Bytes file(kHeaderSize24 + dataSize, 0);
    writeBmp24Header(file, width, height);
    return file;
}

bool viewBmp24(ByteView b, Bmp24View& view) {
    // 54 bytes is the file header plus a 40-byte info header, the least that the reads below need.
    if (b.size() < kHeaderSize24 || b[0] != 'B' || b[1] != 'M')
        return false;
    // Offsets 14, 28 and 30 hold the info header size, the bits per pixel and the compression.
    if (readU32(b, 14) < 40 || readU16(b, 28) != 24 || readU32(b, 30) != 0)
        return false;
    const std::int32_t width = readI32(b, 18);
    const std::int32_t height = readI32(b, 22);
    // INT32_MIN is refused because its std::abs would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    view.width = width;
    view.height = std::abs(height);
    view.topDown = height < 0;
    view.dataOffset = readU32(b, 10);
    view.stride = stride24(width);
    // The sum is taken in 64 bits so it cannot wrap. For example, width 10 gives stride 32, so 5
    // rows from offset 54 need 214 bytes.
    const std::uint64_t end =
        static_cast<std::uint64_t>(view.dataOffset) +
        static_cast<std::uint64_t>(view.stride) * static_cast<std::uint64_t>(view.height);
    return end <= b.size();
}

namespace {

#ifdef DTK_ROWS_SSSE3
// Four pixels a step: one 16-byte load holds four whole triples (and 4 bytes more), so the
// loop stops while 6 pixels remain ahead; the rest is the scalar loop's.
__attribute__((target("ssse3"))) std::size_t colorrefsSsse3(const std::uint8_t* bgr,
                                                            std::uint32_t* out, std::size_t count) {
    // Each triple B,G,R becomes the bytes R,G,B,0, which as a little-endian word is 0x00BBGGRR; an
    // index of -1 zeroes its byte.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::size_t x = 0;
    // The load reaches byte 3x+15, the first byte of pixel x+5, hence x+6 <= count. With count 10
    // the steps are x 0 and 4, and pixels 8 and 9 go to the scalar loop.
    for (; x + 6 <= count; x += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(px, order));
    }
    return x;
}

// Four pixels a step; each 16-byte store ends in 4 bytes that the next step overwrites.
__attribute__((target("ssse3"))) std::size_t bgrSsse3(const std::uint32_t* rgb, std::uint8_t* out,
                                                      std::size_t count) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t x = 0;
    for (; x + 6 <= count; x += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(px, order));
    }
    return x;
}

#endif

} // namespace

void colorrefsFromBgr(const std::uint8_t* bgr, std::uint32_t* out, std::size_t count) {
    std::size_t x = 0;
#ifdef DTK_ROWS_SSSE3
    // This is checked at run time, so a build with the SSSE3 path still runs on processors without
    // it.
    if (haveSsse3())
        x = colorrefsSsse3(bgr, out, count);
#endif
    for (; x < count; ++x)
        out[x] = static_cast<std::uint32_t>(bgr[3 * x + 2]) |
                 (static_cast<std::uint32_t>(bgr[3 * x + 1]) << 8) |
                 (static_cast<std::uint32_t>(bgr[3 * x]) << 16);
}

void bgrFromRgb32(const std::uint32_t* rgb, std::uint8_t* out, std::size_t count) {
    std::size_t x = 0;
#ifdef DTK_ROWS_SSSE3
    if (haveSsse3())
        x = bgrSsse3(rgb, out, count);
#endif
    for (; x < count; ++x) {
        out[3 * x] = static_cast<std::uint8_t>(rgb[x]);
        out[3 * x + 1] = static_cast<std::uint8_t>(rgb[x] >> 8);
        out[3 * x + 2] = static_cast<std::uint8_t>(rgb[x] >> 16);
    }
}

} // namespace dtk::bmp
