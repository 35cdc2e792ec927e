#include "platform/canvas/StretchDraw.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dtk {

namespace {

// The source pixels under one destination pixel along one axis: first..last, with the
// overlap of the first and last (the ones between overlap by a whole source pixel, dstSize).
struct Span {
    int first;
    int last;
    std::uint64_t firstWeight;
    std::uint64_t lastWeight;
};

std::vector<Span> spans(int srcSize, int dstSize) {
    std::vector<Span> out(static_cast<std::size_t>(dstSize));
    const auto s = static_cast<std::uint64_t>(srcSize);
    const auto d = static_cast<std::uint64_t>(dstSize);
    for (std::uint64_t i = 0; i < d; ++i) {
        const std::uint64_t begin = i * s; // in units of 1 / (srcSize * dstSize)
        const std::uint64_t end = begin + s;
        Span& sp = out[i];
        sp.first = static_cast<int>(begin / d);
        sp.last = static_cast<int>((end - 1) / d);
        if (sp.first == sp.last) {
            sp.firstWeight = s;
            sp.lastWeight = 0;
        } else {
            sp.firstWeight = (static_cast<std::uint64_t>(sp.first) + 1) * d - begin;
            sp.lastWeight = end - static_cast<std::uint64_t>(sp.last) * d;
        }
    }
    return out;
}

// Rounds sum / total to nearest (halves up) without a 64-bit division per pixel: a double
// estimate, then an exact integer correction. A non-zero sum never gives 0.
class ChannelRounder {
  public:
    explicit ChannelRounder(std::uint64_t total)
        : total_(total), inverse_(1.0 / static_cast<double>(total)) {}

    std::uint32_t operator()(std::uint64_t sum) const {
        auto q = static_cast<std::uint64_t>(static_cast<double>(sum) * inverse_ + 0.5);
        const std::uint64_t twice = 2 * sum + total_;
        while (q > 0 && 2 * q * total_ > twice)
            --q;
        while (2 * (q + 1) * total_ <= twice)
            ++q;
        if (q == 0 && sum != 0)
            q = 1;
        return static_cast<std::uint32_t>(q > 255 ? 255 : q);
    }

  private:
    std::uint64_t total_;
    double inverse_;
};

// Sample values: the byte itself, or for two-level rows 1 for light (index 1) and 0 for dark,
// scaled by 255 at the end.
struct ByteValue {
    static constexpr std::uint64_t kScale = 1;
    static std::uint32_t value(std::uint8_t b) { return b; }
};
struct TwoLevelValue {
    static constexpr std::uint64_t kScale = 255;
    static std::uint32_t value(std::uint8_t b) { return b == 1 ? 1u : 0u; }
};

// Vertical pass first: the source rows under one destination row are added, weighted, into
// one row of column sums (contiguous, so it vectorises); then each column sum is shared out
// to the one or more destination pixels it overlaps.
template <int Channels, typename Value, typename Acc>
void stretch(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    const std::vector<Span> xs = spans(sw, dw);
    const std::vector<Span> ys = spans(sh, dh);
    const auto xInnerWeight = static_cast<std::uint64_t>(dw);
    const auto yInnerWeight = static_cast<Acc>(dh);
    const ChannelRounder channel(static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh));
    const std::size_t columns = static_cast<std::size_t>(sw) * Channels;

    std::vector<Acc> column(columns);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(dw + 1) * Channels);

    auto addRow = [&](int sy, Acc weight) {
        const std::uint8_t* src = row(sy);
        Acc* a = column.data();
        for (std::size_t i = 0; i < columns; ++i)
            a[i] += weight * static_cast<Acc>(Value::value(src[i]));
    };

    for (int dy = 0; dy < dh; ++dy) {
        const Span& sy = ys[static_cast<std::size_t>(dy)];
        std::fill(column.begin(), column.end(), 0);
        addRow(sy.first, static_cast<Acc>(sy.firstWeight));
        if (sy.last != sy.first) {
            for (int y = sy.first + 1; y < sy.last; ++y)
                addRow(y, yInnerWeight);
            addRow(sy.last, static_cast<Acc>(sy.lastWeight));
        }

        std::fill(sums.begin(), sums.end(), 0);
        for (int dx = 0; dx < dw; ++dx) {
            const Span& sp = xs[static_cast<std::size_t>(dx)];
            std::uint64_t* s = sums.data() + static_cast<std::size_t>(dx) * Channels;
            for (int c = 0; c < Channels; ++c) {
                const Acc* col = column.data() + c;
                std::uint64_t sum = sp.firstWeight * col[sp.first * Channels];
                if (sp.last != sp.first) {
                    std::uint64_t inner = 0;
                    for (int x = sp.first + 1; x < sp.last; ++x)
                        inner += col[x * Channels];
                    sum += xInnerWeight * inner + sp.lastWeight * col[sp.last * Channels];
                }
                s[c] = sum * Value::kScale;
            }
        }

        std::uint32_t* out = dst + static_cast<std::size_t>(dy) * static_cast<std::size_t>(dw);
        for (int dx = 0; dx < dw; ++dx) {
            const std::uint64_t* s = sums.data() + static_cast<std::size_t>(dx) * Channels;
            if constexpr (Channels == 1) {
                const std::uint32_t g = channel(s[0]);
                out[dx] = 0xFF000000u | (g << 16) | (g << 8) | g;
            } else {
                out[dx] =
                    0xFF000000u | (channel(s[2]) << 16) | (channel(s[1]) << 8) | channel(s[0]);
            }
        }
    }
}

// Column sums are at most 255 x srcHeight: 32 bits suffice for any real picture.
template <int Channels, typename Value>
void stretchAny(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    if (static_cast<std::uint64_t>(sh) * 255 <= std::numeric_limits<std::uint32_t>::max())
        stretch<Channels, Value, std::uint32_t>(sw, sh, row, dw, dh, dst);
    else
        stretch<Channels, Value, std::uint64_t>(sw, sh, row, dw, dh, dst);
}

// Two-level rows, the form of every sheet, by exact integer counting: the light weight under
// each destination pixel is gathered in 16-bit column sums (a column sum is at most srcHeight)
// and shared out with per-pixel tables of 8 signed 16-bit weights, which is one multiply-add
// instruction per pixel; the rounding only does real work on the few grey pixels. Gives
// exactly the results of the general stretch, within the limits of fits().
class TwoLevelStretch {
  public:
    static constexpr int kTaps = 8;

    // Column sums and weights fit signed 16 bits, a destination pixel covers at most kTaps
    // source columns and its light weight (at most srcWidth * srcHeight) fits 32 bits.
    static bool fits(int sw, int sh, int dw, int dh) {
        return sw > 0 && sh > 0 && dw > 0 && dh > 0 && sh <= 0x7FFF && dh <= 0x7FFF &&
               dw <= 0x7FFF &&
               static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh) <=
                   std::numeric_limits<std::uint32_t>::max() &&
               (sw + dw - 1) / dw + 1 <= kTaps && (sh + dh - 1) / dh <= 0xFF;
    }

    TwoLevelStretch(int sw, int sh, int dw, int dh)
        : sw_(sw), dw_(dw), ys_(spans(sh, dh)), yInnerWeight_(static_cast<std::int16_t>(dh)),
          total_(static_cast<std::uint32_t>(sw) * static_cast<std::uint32_t>(sh)),
          first_(static_cast<std::size_t>(dw)), weights_(static_cast<std::size_t>(dw) * kTaps),
          sums_(static_cast<std::size_t>(dw)),
          column_(static_cast<std::size_t>(sw) + kTaps) { // zero columns read with weight 0
        makeSteps();
        const std::vector<Span> xs = spans(sw, dw);
        for (std::size_t dx = 0; dx < xs.size(); ++dx) {
            const Span& sp = xs[dx];
            first_[dx] = static_cast<std::uint32_t>(sp.first);
            std::int16_t* w = weights_.data() + dx * kTaps;
            w[0] = static_cast<std::int16_t>(sp.firstWeight);
            if (sp.last != sp.first) {
                for (int k = 1; k < sp.last - sp.first; ++k)
                    w[k] = static_cast<std::int16_t>(dw);
                w[sp.last - sp.first] = static_cast<std::int16_t>(sp.lastWeight);
            }
        }
    }

    // The rows are taken in the order they lie in memory (bottom-up files from the bottom),
    // which the processor's prefetching follows.
    void run(IndexRows rows, std::uint32_t* dst) {
        const std::size_t n = ys_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t dy = rows.step < 0 ? n - 1 - i : i;
            ahead_.clear();
            if (i + 1 < n) {
                const Span& next = ys_[rows.step < 0 ? dy - 1 : dy + 1];
                for (int y = next.first; y <= next.last; ++y)
                    ahead_.push_back(rows.row(y));
            }
            gatherColumns(rows, ys_[dy]);
            shareOut();
            writeRow(dst + dy * static_cast<std::size_t>(dw_));
        }
    }

  private:
    // column[x] = the light weight of source column x under one destination row, in one pass
    // over the rows of its span: the first and last row by their weights, the whole rows
    // between (at most 255 by fits()) counted in bytes and multiplied once.
    void gatherColumns(IndexRows rows, const Span& sy) {
        const std::uint8_t* first = rows.row(sy.first);
        const std::uint8_t* last = sy.last != sy.first ? rows.row(sy.last) : first;
        const auto firstWeight = static_cast<std::int16_t>(sy.firstWeight);
        const auto lastWeight = static_cast<std::int16_t>(sy.last != sy.first ? sy.lastWeight : 0);
        inner_.clear();
        for (int y = sy.first + 1; y < sy.last; ++y)
            inner_.push_back(rows.row(y));
        std::int16_t* col = column_.data();
        const auto n = static_cast<std::size_t>(sw_);
        std::size_t x = 0;
#if defined(__SSE2__)
        const __m128i one = _mm_set1_epi8(1);
        const __m128i wFirst = _mm_set1_epi16(firstWeight);
        const __m128i wLast = _mm_set1_epi16(lastWeight);
        const __m128i wInner = _mm_set1_epi16(yInnerWeight_);
        const auto light = [&](const std::uint8_t* row) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), one);
        };
        for (; x + 16 <= n; x += 16) {
            // The next destination row's source rows are fetched while this one is counted:
            // a sheet just binarised is no longer in the cache.
            if (x % 64 == 0)
                for (const std::uint8_t* row : ahead_)
                    _mm_prefetch(reinterpret_cast<const char*>(row + x), _MM_HINT_T0);
            const __m128i f = light(first), l = light(last);
            __m128i lo = _mm_add_epi16(_mm_and_si128(_mm_unpacklo_epi8(f, f), wFirst),
                                       _mm_and_si128(_mm_unpacklo_epi8(l, l), wLast));
            __m128i hi = _mm_add_epi16(_mm_and_si128(_mm_unpackhi_epi8(f, f), wFirst),
                                       _mm_and_si128(_mm_unpackhi_epi8(l, l), wLast));
            if (!inner_.empty()) {
                __m128i count = _mm_setzero_si128();
                for (const std::uint8_t* row : inner_)
                    count = _mm_sub_epi8(count, light(row)); // a match is -1
                const __m128i zero = _mm_setzero_si128();
                lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(count, zero), wInner));
                hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(count, zero), wInner));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(col + x), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(col + x + 8), hi);
        }
#endif
        for (; x < n; ++x) {
            int sum = (first[x] == 1 ? firstWeight : 0) + (last[x] == 1 ? lastWeight : 0);
            for (const std::uint8_t* row : inner_)
                sum += row[x] == 1 ? yInnerWeight_ : 0;
            col[x] = static_cast<std::int16_t>(sum);
        }
    }

    // sums_[dx] = the weighted light of the kTaps columns from first_[dx].
    void shareOut() {
        const std::int16_t* col = column_.data();
        const std::int16_t* w = weights_.data();
        const auto n = static_cast<std::size_t>(dw_);
        std::size_t dx = 0;
#if defined(__SSE2__)
        const auto taps = [&](std::size_t i) {
            return _mm_madd_epi16(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(col + first_[i])),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i * kTaps)));
        };
        for (; dx + 4 <= n; dx += 4) {
            // Four pixels' partial sums, transposed and added: lane i is pixel dx + i.
            const __m128i a = taps(dx), b = taps(dx + 1), c = taps(dx + 2), d = taps(dx + 3);
            const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b));
            const __m128i cd = _mm_add_epi32(_mm_unpacklo_epi32(c, d), _mm_unpackhi_epi32(c, d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums_.data() + dx),
                             _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd)));
        }
#endif
        for (; dx < n; ++dx) {
            std::uint32_t sum = 0;
            for (int k = 0; k < kTaps; ++k)
                sum += static_cast<std::uint32_t>(w[dx * kTaps + static_cast<std::size_t>(k)]) *
                       static_cast<std::uint32_t>(col[first_[dx] + static_cast<std::size_t>(k)]);
            sums_[dx] = sum;
        }
    }

    // Runs of four white (or four black) pixels, most of a sheet, are written at once.
    void writeRow(std::uint32_t* out) const {
        const auto n = static_cast<std::size_t>(dw_);
        const std::uint32_t* sums = sums_.data();
        std::size_t dx = 0;
#if defined(__SSE2__)
        const __m128i total = _mm_set1_epi32(static_cast<int>(total_));
        const __m128i white = _mm_set1_epi32(-1);
        const __m128i black = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; dx + 4 <= n; dx += 4) {
            const __m128i light = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + dx));
            auto* o = reinterpret_cast<__m128i*>(out + dx);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(light, total)) == 0xFFFF) {
                _mm_storeu_si128(o, white);
            } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(light, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storeu_si128(o, black);
            } else {
                for (std::size_t i = dx; i < dx + 4; ++i)
                    out[i] = greyPixel(sums[i]);
            }
        }
#endif
        for (; dx < n; ++dx)
            out[dx] = greyPixel(sums[dx]);
    }

    std::uint32_t greyPixel(std::uint32_t light) const {
        const std::uint32_t g = grey(light);
        return 0xFF000000u | (g << 16) | (g << 8) | g;
    }

    // 255 * light / total rounded to nearest (halves up), and never 0 for a light weight that
    // is not 0: the values of ChannelRounder, from a fixed-point estimate at most two below
    // the result, corrected against the exact steps of the rounding.
    // Without branches: grey and white pixels alternate unpredictably on a noisy sheet.
    std::uint32_t grey(std::uint32_t light) const {
        const std::uint64_t q = (light * reciprocal_) >> 32;
        const std::uint64_t r = q + (light >= step_[q + 1]) + (light >= step_[q + 2]);
        return static_cast<std::uint32_t>(std::max<std::uint64_t>(r, light != 0));
    }

    // step_[k]: the least light weight that rounds to k or more; the steps past 255 are never
    // reached.
    void makeSteps() {
        const std::uint64_t total = total_;
        step_[0] = 0;
        for (std::uint64_t k = 1; k <= 255; ++k)
            step_[k] = ((2 * k - 1) * total + 509) / 510;
        step_[256] = step_[257] = std::numeric_limits<std::uint64_t>::max();
        reciprocal_ = (std::uint64_t{255} << 32) / total;
    }

    int sw_;
    int dw_;
    std::vector<Span> ys_;
    std::int16_t yInnerWeight_;
    std::uint32_t total_;
    std::uint64_t reciprocal_ = 0;
    std::array<std::uint64_t, 258> step_{};
    std::vector<std::uint32_t> first_;
    std::vector<std::int16_t> weights_; // kTaps per destination column, zero past the span
    std::vector<std::uint32_t> sums_;
    std::vector<std::int16_t> column_;
    std::vector<const std::uint8_t*> inner_;
    std::vector<const std::uint8_t*> ahead_; // the next destination row's source rows
};

} // namespace

void stretchGrey(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    stretchAny<1, ByteValue>(sw, sh, row, dw, dh, dst);
}

void stretchTwoLevel(int sw, int sh, IndexRows rows, int dw, int dh, std::uint32_t* dst) {
    if (TwoLevelStretch::fits(sw, sh, dw, dh)) {
        TwoLevelStretch(sw, sh, dw, dh).run(rows, dst);
        return;
    }
    stretchAny<1, TwoLevelValue>(
        sw, sh, [rows](int y) { return rows.row(y); }, dw, dh, dst);
}

void stretchBgr(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    stretchAny<3, ByteValue>(sw, sh, row, dw, dh, dst);
}

} // namespace dtk
