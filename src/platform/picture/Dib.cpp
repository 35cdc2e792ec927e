#include "platform/picture/Dib.h"

#include "platform/picture/ByteReader.h"
#include "platform/picture/Decoders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace dtk::picture::detail {

namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

using Bgr = std::array<std::uint8_t, 3>;
using Palette = std::array<Bgr, 256>;

struct Header {
    std::size_t size = 0;
    long long width = 0;
    long long height = 0; // negative: rows stored top-down
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue
    std::size_t masksEnd = 0;             // first byte after the header and any separate masks
    int paletteEntry = 4;
};

std::optional<Header> readHeader(ByteView f, std::size_t at) {
    Header h;
    h.size = u32(f, at);
    if (h.size == 12) { // OS/2 core header: 16-bit sizes, 3-byte palette entries
        if (!has(f, at, 12))
            return std::nullopt;
        h.width = u16(f, at + 4);
        h.height = u16(f, at + 6);
        h.bpp = u16(f, at + 10);
        h.paletteEntry = 3;
        h.masksEnd = at + 12;
        return h;
    }
    if (h.size != 40 && h.size != 52 && h.size != 56 && h.size != 64 && h.size != 108 &&
        h.size != 124)
        return std::nullopt;
    if (!has(f, at, h.size))
        return std::nullopt;
    h.width = i32(f, at + 4);
    h.height = i32(f, at + 8);
    h.bpp = u16(f, at + 14);
    h.compression = u32(f, at + 16);
    h.colorsUsed = u32(f, at + 32);
    h.masksEnd = at + h.size;
    if (h.size == 64 && h.compression > kRle4) // OS/2 2.x Huffman and RLE24: not supported
        return std::nullopt;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        std::size_t masksAt = at + 40;
        if (h.size == 40) { // masks follow the short header
            const std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
            if (!has(f, masksAt, count * 4))
                return std::nullopt;
            h.masksEnd = masksAt + count * 4;
        }
        for (std::size_t i = 0; i < 3; ++i)
            h.masks[i] = u32(f, masksAt + 4 * i);
    } else if (h.bpp == 16) {
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.bpp == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return h;
}

bool validDepth(const Header& h) {
    switch (h.compression) {
    case kRgb:
        return h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
    case kRle8:
        return h.bpp == 8;
    case kRle4:
        return h.bpp == 4;
    case kBitFields:
    case kAlphaBitFields:
        return h.bpp == 16 || h.bpp == 32;
    default:
        return false;
    }
}

/// One colour channel of a bit-field pixel, scaled from its own range to 0..255.
struct Channel {
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t mask) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint8_t operator()(std::uint32_t px, std::uint32_t mask) const {
        if (max == 0)
            return 0;
        const std::uint64_t v = (px & mask) >> shift;
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

void convertRow(const std::uint8_t* src, std::uint8_t* dst, int width, const Header& h,
                const Palette& pal) {
    switch (h.bpp) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / h.bpp;
        const unsigned valueMask = (1u << h.bpp) - 1;
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - h.bpp * (x % perByte + 1);
            const Bgr& c = pal[(src[x / perByte] >> shift) & valueMask];
            std::memcpy(dst + 3 * x, c.data(), 3);
        }
        return;
    }
    case 24:
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
        return;
    default:
        break;
    }
    if (h.bpp == 32 && h.masks == std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF}) {
        for (int x = 0; x < width; ++x)
            std::memcpy(dst + 3 * x, src + 4 * x, 3);
        return;
    }
    const Channel r(h.masks[0]), g(h.masks[1]), b(h.masks[2]);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t px = h.bpp == 16
                                     ? static_cast<std::uint32_t>(src[2 * x] | src[2 * x + 1] << 8)
                                     : static_cast<std::uint32_t>(src[4 * x]) |
                                           static_cast<std::uint32_t>(src[4 * x + 1]) << 8 |
                                           static_cast<std::uint32_t>(src[4 * x + 2]) << 16 |
                                           static_cast<std::uint32_t>(src[4 * x + 3]) << 24;
        dst[3 * x] = b(px, h.masks[2]);
        dst[3 * x + 1] = g(px, h.masks[1]);
        dst[3 * x + 2] = r(px, h.masks[0]);
    }
}

/// Builds the rows of a run-length bitmap one at a time, bottom row first, and hands each to the
/// sink once the codes have moved past it. Pixels that no code paints keep palette entry 0, as in
/// a DIB that starts zero-filled; rows that a delta or an early end skips go out whole in that
/// colour.
class RleRows {
  public:
    RleRows(RowSink& sink, int width, int height, const Bgr& background)
        : sink_(sink), height_(height), background_(static_cast<std::size_t>(width) * 3) {
        for (std::size_t at = 0; at < background_.size(); at += 3)
            std::memcpy(background_.data() + at, background.data(), 3);
        row_ = background_;
    }

    std::uint8_t* pixel(long long x) { return row_.data() + 3 * x; }

    /// Hands over the row being built and the skipped rows under `row` (counted from the
    /// bottom, like the codes count); `row` starts afresh.
    void moveTo(long long row) {
        if (current_ < height_)
            sink_.rows(static_cast<int>(height_ - 1 - current_), 1, row_.data(), 0);
        const long long end = std::min<long long>(row, height_);
        if (end > current_ + 1)
            sink_.rows(static_cast<int>(height_ - end), static_cast<int>(end - current_ - 1),
                       background_.data(), 0);
        row_ = background_;
        current_ = row;
    }

    /// Hands over every row not handed over yet.
    void finish() {
        if (current_ < height_)
            moveTo(height_);
    }

  private:
    RowSink& sink_;
    long long height_;
    long long current_ = 0;
    std::vector<std::uint8_t> background_;
    std::vector<std::uint8_t> row_;
};

/// Run-length decoding of RLE8 and RLE4 (bottom-up only). A run or delta that leaves the picture,
/// or data that ends before the end-of-bitmap code, makes the whole picture undecodable.
bool decodeRle(ByteView f, std::size_t p, const Header& h, int width, int height,
               const Palette& pal, RowSink& sink) {
    RleRows rows(sink, width, height, pal[0]);
    const bool four = h.compression == kRle4;
    long long x = 0, r = 0; // r: row counted from the bottom
    auto put = [&](std::uint8_t index) {
        std::memcpy(rows.pixel(x), pal[index].data(), 3);
        ++x;
    };
    while (true) {
        if (!has(f, p, 2))
            return r >= height && x == 0; // ended right after the last row: accept
        const std::uint8_t count = f[p], value = f[p + 1];
        p += 2;
        if (count > 0) {
            if (r >= height || x + count > width)
                return false;
            for (int i = 0; i < count; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F)
                         : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            rows.moveTo(++r);
            break;
        case 1: // end of bitmap
            rows.finish();
            return true;
        case 2: { // delta
            if (!has(f, p, 2))
                return false;
            x += f[p];
            const std::uint8_t up = f[p + 1];
            r += up;
            p += 2;
            if (x > width || r > height)
                return false;
            if (up != 0)
                rows.moveTo(r);
            break;
        }
        default: { // absolute run of `value` pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (r >= height || x + value > width || !has(f, p, bytes))
                return false;
            for (int i = 0; i < value; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? f[p + i / 2] >> 4
                                                                : f[p + i / 2] & 0x0F)
                         : f[p + i]);
            p += bytes + (bytes & 1);
        }
        }
    }
}

} // namespace

std::optional<DibLayout> decodeDib(ByteView f, std::size_t headerAt,
                                   std::optional<std::size_t> pixelOffset, bool icon, RowSink& sink,
                                   DibRowFinisher* finisher) {
    const auto h = readHeader(f, headerAt);
    if (!h || !validDepth(*h))
        return std::nullopt;
    const bool compressed = h->compression == kRle8 || h->compression == kRle4;
    const bool topDown = h->height < 0;
    if (icon && (topDown || compressed))
        return std::nullopt;
    if (topDown && compressed)
        return std::nullopt;
    const long long height = icon ? h->height / 2 : (topDown ? -h->height : h->height);
    if (!acceptableSize(h->width, height))
        return std::nullopt;
    const int w = static_cast<int>(h->width), ht = static_cast<int>(height);

    Palette pal{};
    std::size_t paletteEnd = h->masksEnd;
    if (h->bpp <= 8) {
        const std::uint32_t full = 1u << h->bpp;
        std::uint32_t n = h->colorsUsed == 0 ? full : std::min(h->colorsUsed, full);
        // A palette never runs into the pixels: some writers leave out unused entries.
        if (pixelOffset && *pixelOffset > h->masksEnd)
            n = static_cast<std::uint32_t>(
                std::min<std::size_t>(n, (*pixelOffset - h->masksEnd) / h->paletteEntry));
        if (!has(f, h->masksEnd, std::size_t{n} * h->paletteEntry))
            return std::nullopt;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t at = h->masksEnd + i * h->paletteEntry;
            pal[i] = {f[at], f[at + 1], f[at + 2]};
        }
        paletteEnd += std::size_t{n} * h->paletteEntry;
    }
    const std::size_t start = pixelOffset.value_or(paletteEnd);
    if (start < h->masksEnd || start > f.size())
        return std::nullopt;
    DibLayout layout{
        w, ht, h->bpp, start,
        static_cast<std::size_t>((static_cast<std::uint64_t>(w) * h->bpp + 31) / 32 * 4)};

    if (compressed) {
        if (!sink.begin(w, ht) || !decodeRle(f, start, *h, w, ht, pal, sink))
            return std::nullopt;
        return layout;
    }
    if (!has(f, start, layout.stride * static_cast<std::size_t>(ht)))
        return std::nullopt;
    if (finisher != nullptr && !finisher->prepare(f, layout))
        return std::nullopt;
    if (!sink.begin(w, ht))
        return std::nullopt;
    const std::uint8_t* first = f.data() + start;
    const auto stride = static_cast<std::ptrdiff_t>(layout.stride);
    if (h->bpp == 24 && finisher == nullptr) {
        // The rows are stored as the sink takes them: all of them go out in place.
        if (topDown)
            sink.rows(0, ht, first, stride);
        else
            sink.rows(0, ht, first + stride * (ht - 1), -stride);
        return layout;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int r = 0; r < ht; ++r) {
        convertRow(first + stride * r, row.data(), w, *h, pal);
        if (finisher != nullptr)
            finisher->finish(r, row.data());
        sink.rows(topDown ? r : ht - 1 - r, 1, row.data(), 0);
    }
    return layout;
}

} // namespace dtk::picture::detail
