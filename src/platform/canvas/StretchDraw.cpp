#include "platform/canvas/StretchDraw.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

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

} // namespace

void stretchGrey(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    stretchAny<1, ByteValue>(sw, sh, row, dw, dh, dst);
}

void stretchTwoLevel(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    stretchAny<1, TwoLevelValue>(sw, sh, row, dw, dh, dst);
}

void stretchBgr(int sw, int sh, const SourceRow& row, int dw, int dh, std::uint32_t* dst) {
    stretchAny<3, ByteValue>(sw, sh, row, dw, dh, dst);
}

} // namespace dtk
