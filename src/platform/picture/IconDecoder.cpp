#include "platform/picture/ByteReader.h"
#include "platform/picture/Decoders.h"
#include "platform/picture/Dib.h"
#include "platform/picture/Picture.h"

namespace dtk::picture::detail {

namespace {

struct Entry {
    long long area = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

/// The directory entry with the most pixels (a byte of 0 means 256); on a tie the one with
/// the most data, which is the one with the most colours.
std::optional<Entry> largestEntry(ByteView f) {
    const std::size_t count = u16(f, 4);
    if (count == 0 || !has(f, 6, count * 16))
        return std::nullopt;
    Entry best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        const long long w = f[at] ? f[at] : 256, h = f[at + 1] ? f[at + 1] : 256;
        const Entry e{w * h, u32(f, at + 8), u32(f, at + 12)};
        if (i == 0 || e.area > best.area || (e.area == best.area && e.size > best.size))
            best = e;
    }
    return best;
}

std::uint8_t overWhite(std::uint8_t c, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
}

/// An icon's transparency, applied to each decoded row over white: the alpha channel of a 32-bit
/// image when it has one, otherwise the 1-bit AND mask that follows the colour rows (a set bit
/// is a transparent pixel).
class IconTransparency final : public DibRowFinisher {
  public:
    bool prepare(ByteView dib, const DibLayout& l) override {
        dib_ = dib;
        layout_ = l;
        const std::size_t colourEnd = l.pixelOffset + l.stride * static_cast<std::size_t>(l.height);
        alpha_ = false;
        if (l.bitsPerPixel == 32)
            for (std::size_t i = l.pixelOffset + 3; i < colourEnd && !alpha_; i += 4)
                alpha_ = dib[i] != 0;
        if (alpha_)
            return true;
        maskAt_ = colourEnd;
        maskStride_ = (static_cast<std::size_t>(l.width) + 31) / 32 * 4;
        return has(dib, colourEnd, maskStride_ * static_cast<std::size_t>(l.height));
    }

    void finish(int fileRow, std::uint8_t* out) override {
        const auto r = static_cast<std::size_t>(fileRow);
        if (alpha_) {
            const std::uint8_t* src = dib_.data() + layout_.pixelOffset + layout_.stride * r;
            for (int x = 0; x < layout_.width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = overWhite(out[3 * x + c], src[4 * x + 3]);
            return;
        }
        const std::uint8_t* mask = dib_.data() + maskAt_ + maskStride_ * r;
        for (int x = 0; x < layout_.width; ++x)
            if (mask[x / 8] & (0x80 >> (x % 8)))
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = 255;
    }

  private:
    ByteView dib_;
    DibLayout layout_;
    bool alpha_ = false;
    std::size_t maskAt_ = 0;
    std::size_t maskStride_ = 0;
};

} // namespace

/// ICO and CUR share one layout: a directory of images, each a PNG file or a DIB whose height
/// counts the colour rows and the AND mask together. The largest image is the picture.
bool decodeIcon(ByteView f, RowSink& sink) {
    const auto entry = largestEntry(f);
    if (!entry || !has(f, entry->offset, entry->size))
        return false;
    const ByteView data = f.subspan(entry->offset, entry->size);
    if (detectFormat(data) == PictureFormat::Png)
        return decodePng(data, sink);
    IconTransparency transparency;
    return decodeDib(data, 0, std::nullopt, true, sink, &transparency).has_value();
}

} // namespace dtk::picture::detail
