#include "shared/image/BinariseRow.h"

#include "platform/bytes/CpuFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace dtk::image {

namespace {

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
                                       std::size_t width, int darkLimit) {
    const __m128i limitLess1 = _mm_set1_epi16(static_cast<short>(darkLimit - 1));
    // The last load of a step reads 4 bytes past its 16 pixels: stop while they are in the row.
    std::size_t x = 0;
    for (; x + 18 <= width; x += 16) {
        const std::uint8_t* p = src + 3 * x;
        const __m128i light =
            _mm_packs_epi16(eightLight(p, limitLess1), eightLight(p + 24, limitLess1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_and_si128(light, _mm_set1_epi8(1)));
    }
    return x;
}

#endif

} // namespace

void binariseRow(const std::uint8_t* src, std::uint8_t* dst, std::size_t width, int darkLimit) {
    std::size_t done = 0;
#ifdef DTK_BINARISE_SSSE3
    if (haveSsse3())
        done = binariseRowSsse3(src, dst, width, darkLimit);
#endif
    binariseRowScalar(src + 3 * done, dst + done, width - done, darkLimit);
}

} // namespace dtk::image
