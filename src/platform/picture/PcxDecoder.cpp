#include "platform/picture/ByteReader.h"
#include "platform/picture/Decoders.h"

#include <array>
#include <cstring>
#include <vector>

namespace dtk::picture::detail {

namespace {

constexpr std::size_t kHeader = 128;
constexpr std::size_t kTailPalette = 769; // marker byte 12, then 256 RGB entries

using Palette = std::array<std::array<std::uint8_t, 3>, 256>; // blue, green, red

/// PCX run-length stream: a byte of 0xC0 or more is a run of (byte & 0x3F) copies of the next
/// byte, anything else is a literal. Runs may carry over from one scan line into the next.
class RleReader {
  public:
    RleReader(ByteView data) : data_(data) {}
    bool fill(std::uint8_t* out, std::size_t count) {
        for (std::size_t i = 0; i < count;) {
            if (run_ == 0) {
                if (pos_ >= data_.size())
                    return false;
                const std::uint8_t b = data_[pos_++];
                if (b >= 0xC0) {
                    if (pos_ >= data_.size())
                        return false;
                    run_ = b & 0x3F;
                    value_ = data_[pos_++];
                } else {
                    run_ = 1;
                    value_ = b;
                }
                continue;
            }
            const std::size_t n = std::min(run_, count - i);
            std::memset(out + i, value_, n);
            i += n;
            run_ -= n;
        }
        return true;
    }

  private:
    ByteView data_;
    std::size_t pos_ = 0;
    std::size_t run_ = 0;
    std::uint8_t value_ = 0;
};

bool supported(int bpp, int planes) {
    return (bpp == 1 && planes >= 1 && planes <= 4) || (bpp == 2 && planes == 1) ||
           (bpp == 4 && planes == 1) || (bpp == 8 && (planes == 1 || planes == 3 || planes == 4));
}

} // namespace

/// PCX with RLE encoding: 1-bit (monochrome or up to 4 planes), 2- and 4-bit packed with the
/// 16-colour header palette, 8-bit with the 256-colour palette at the end of the file, and
/// 24-bit as three 8-bit planes (a fourth, alpha, plane is ignored).
bool decodePcx(ByteView f, RowSink& sink) {
    if (!has(f, 0, kHeader))
        return false;
    const int bpp = f[3], planes = f[65];
    const long long xmin = u16(f, 4), ymin = u16(f, 6), xmax = u16(f, 8), ymax = u16(f, 10);
    const std::size_t lineBytes = u16(f, 66);
    if (!supported(bpp, planes) || xmax < xmin || ymax < ymin)
        return false;
    const long long width = xmax - xmin + 1, height = ymax - ymin + 1;
    if (!acceptableSize(width, height) || lineBytes * 8 < static_cast<std::size_t>(width) * bpp)
        return false;

    Palette pal{};
    ByteView stream = f.subspan(kHeader);
    if (bpp == 8 && planes == 1) {
        if (f.size() < kHeader + kTailPalette || f[f.size() - kTailPalette] != 12)
            return false;
        const std::size_t at = f.size() - kTailPalette + 1;
        for (std::size_t i = 0; i < 256; ++i)
            pal[i] = {f[at + 3 * i + 2], f[at + 3 * i + 1], f[at + 3 * i]};
        stream = f.subspan(kHeader, f.size() - kHeader - kTailPalette);
    } else if (bpp == 1 && planes == 1) {
        pal[1] = {255, 255, 255};
    } else {
        for (std::size_t i = 0; i < 16; ++i)
            pal[i] = {f[16 + 3 * i + 2], f[16 + 3 * i + 1], f[16 + 3 * i]};
    }

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (!sink.begin(w, h))
        return false;
    std::vector<std::uint8_t> line(lineBytes * static_cast<std::size_t>(planes));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    RleReader rle(stream);
    for (int y = 0; y < h; ++y) {
        if (!rle.fill(line.data(), line.size()))
            return false;
        std::uint8_t* out = row.data();
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = out + 3 * x;
            if (bpp == 8 && planes >= 3) {
                px[2] = line[static_cast<std::size_t>(x)];
                px[1] = line[lineBytes + static_cast<std::size_t>(x)];
                px[0] = line[2 * lineBytes + static_cast<std::size_t>(x)];
                continue;
            }
            unsigned index = 0;
            if (bpp == 1) {
                for (int p = 0; p < planes; ++p)
                    index |=
                        ((line[p * lineBytes + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) &
                         1u)
                        << p;
            } else {
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (x % perByte + 1);
                index = (line[static_cast<std::size_t>(x / perByte)] >> shift) & ((1u << bpp) - 1);
            }
            std::memcpy(px, pal[index].data(), 3);
        }
        sink.rows(y, 1, row.data(), 0);
    }
    return true;
}

} // namespace dtk::picture::detail
