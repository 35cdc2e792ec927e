/*
 * Keeps a white buffer of 0xFFRRGGBB pixels. drawPicture stretches a whole picture over that
 * buffer, and snapshot turns it back into a 24-bit BMP. drawPicture first tries to read the bytes
 * as an uncompressed 8-bit BMP with an all-grey palette. A two-level palette is stretched straight
 * from the file's index rows, and any other grey palette is mapped row by row through a scratch
 * line. Bytes that are not such a BMP go through the picture decoder and the BGR stretch. setPixel
 * and pixelRgb convert between COLORREF and the stored form, and both ignore positions outside the
 * canvas.
 */
#include "platform/canvas/Canvas.h"

#include "platform/bitmap/Bmp24.h"
#include "platform/canvas/StretchDraw.h"
#include "platform/picture/Picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace dtk {

namespace {

// Opaque white in the stored 0xFFRRGGBB form, used for construction and clear().
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// An uncompressed 8-bit BMP whose 256 palette entries are all grey (blue = green = red), the
// form of every binarised sheet. Such a picture is stretched straight from its bytes with one
// channel; anything else goes through the picture decoder.
struct GreyBmp8 {
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::size_t dataOffset = 0;
    std::size_t stride = 0;
    std::array<std::uint8_t, 256> grey{};
};

// Fills v only when the bytes are such a BMP. On false, v may be partly written and must not be
// used.
bool viewGreyBmp8(ByteView b, GreyBmp8& v) {
    constexpr std::size_t kPalette = 54;
    if (b.size() < kPalette + 1024 || b[0] != 'B' || b[1] != 'M')
        return false;
    // The info header must be 40 bytes, with 8 bits per pixel and no compression. A colours-used
    // field of 0 means the palette holds all 256 entries at offset 54.
    if (bmp::readU32(b, 14) != 40 || bmp::readU16(b, 28) != 8 || bmp::readU32(b, 30) != 0 ||
        bmp::readU32(b, 46) != 0)
        return false;
    const std::int32_t width = bmp::readI32(b, 18);
    const std::int32_t height = bmp::readI32(b, 22);
    // INT32_MIN is refused because std::abs of it would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint8_t* e = b.data() + kPalette + 4 * i;
        if (e[0] != e[1] || e[1] != e[2])
            return false;
        v.grey[i] = e[0];
    }
    v.width = width;
    v.height = std::abs(height);
    v.topDown = height < 0;
    v.dataOffset = bmp::readU32(b, 10);
    // Rows are padded to a multiple of 4 bytes, so a width of 5 gives a stride of 8.
    v.stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    // The sum is done in 64 bits so that a huge stride times height cannot wrap before it is
    // compared with the file size.
    const std::uint64_t end =
        static_cast<std::uint64_t>(v.dataOffset) +
        static_cast<std::uint64_t>(v.stride) * static_cast<std::uint64_t>(v.height);
    return v.dataOffset >= kPalette + 1024 && end <= b.size();
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kWhite) {}

bool Canvas::drawPicture(ByteView image) {
    GreyBmp8 grey;
    if (viewGreyBmp8(image, grey)) {
        const auto fileRow = [&](int y) {
            // A bottom-up file stores the top row last, so y = 0 maps to file row height - 1.
            const int r = grey.topDown ? y : grey.height - 1 - y;
            return image.data() + grey.dataOffset + grey.stride * static_cast<std::size_t>(r);
        };
        // The binarised sheet's palette (1 white, all else black) is stretched straight from
        // its index bytes; other grey palettes are looked up row by row.
        const bool twoLevel =
            grey.grey[1] == 0xFF && std::count(grey.grey.begin(), grey.grey.end(), 0) == 255;
        if (twoLevel) {
            const auto stride = static_cast<std::ptrdiff_t>(grey.stride);
            // The step is negative for a bottom-up file, so rows.row(y) still counts from the top.
            const IndexRows rows{fileRow(0), grey.topDown ? stride : -stride};
            stretchTwoLevel(grey.width, grey.height, rows, width_, height_, pixels_.data());
            return true;
        }
        // This one scratch line is reused for every row; the SourceRow contract only needs the
        // pointer to last until the next call.
        std::vector<std::uint8_t> line(static_cast<std::size_t>(grey.width));
        const SourceRow row = [&](int y) {
            const std::uint8_t* src = fileRow(y);
            std::uint8_t* out = line.data();
            const std::uint8_t* lut = grey.grey.data();
            const int n = grey.width;
            for (int x = 0; x < n; ++x)
                out[x] = lut[src[x]];
            return static_cast<const std::uint8_t*>(out);
        };
        stretchGrey(grey.width, grey.height, row, width_, height_, pixels_.data());
        return true;
    }
    // A decoded picture is read as top-down rows of width * 3 bytes with no padding.
    const auto decoded = picture::decodePicture(image);
    if (!decoded || decoded->width <= 0 || decoded->height <= 0)
        return false;
    const std::size_t stride = static_cast<std::size_t>(decoded->width) * 3;
    const SourceRow row = [&](int y) {
        return decoded->bgr.data() + stride * static_cast<std::size_t>(y);
    };
    stretchBgr(decoded->width, decoded->height, row, width_, height_, pixels_.data());
    return true;
}

Bytes Canvas::snapshot() const {
    Bytes file = bmp::newBmp24(width_, height_);
    const std::size_t stride = bmp::stride24(width_);
    for (int y = 0; y < height_; ++y) {
        // BMP rows are bottom-up, so canvas row y goes to file row height - 1 - y.
        std::uint8_t* dst =
            file.data() + bmp::kHeaderSize24 + stride * static_cast<std::size_t>(height_ - 1 - y);
        const std::uint32_t* src = pixels_.data() + static_cast<std::size_t>(y) * width_;
        bmp::bgrFromRgb32(src, dst, static_cast<std::size_t>(width_));
    }
    return file;
}

void Canvas::setPixel(int x, int y, std::uint32_t colorref) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // COLORREF keeps red in the low byte: 0x000000FF becomes 0xFFFF0000.
    const std::uint32_t r = colorref & 0xFF;
    const std::uint32_t g = (colorref >> 8) & 0xFF;
    const std::uint32_t b = (colorref >> 16) & 0xFF;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
}

std::uint32_t Canvas::pixelRgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::clear() {
    std::fill(pixels_.begin(), pixels_.end(), kWhite);
}

} // namespace dtk
