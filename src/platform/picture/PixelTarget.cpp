/*
 * Provides the size limit check and two pixel targets. PlainTarget holds a zero-filled top-down
 * buffer, and BmpFileTarget a zero-filled BMP file image whose header is written at allocation.
 * Each exposes a RowSpan that addresses rows from the top.
 */
#include "platform/picture/PixelTarget.h"

#include "platform/picture/Picture.h"

#include <cstring>

namespace dtk::picture::detail {

namespace {
constexpr std::size_t kBmpHeaderSize = 54;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
} // namespace

bool acceptableSize(long long width, long long height) {
    // Each side is bounded before the product is taken, so with both at most 200,000,000 the
    // product stays below about 4e16 and cannot overflow long long.
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

bool PlainTarget::allocate(int w, int h) {
    if (!acceptableSize(w, h))
        return false;
    width = w;
    height = h;
    bgr.assign(static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h), 0);
    rows = {bgr.data(), static_cast<std::ptrdiff_t>(w) * 3};
    return true;
}

std::size_t bmpStride(int width) {
    // Rounds 3 * width up to a multiple of 4: width 5 gives 15 + 3 = 18, masked down to 16.
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

void writeBmp24Header(Bytes& file, int width, int height) {
    // The file must already have its final size, because the image and file sizes are derived from
    // it; every field not set below stays zero.
    const auto imageSize = static_cast<std::uint32_t>(file.size() - kBmpHeaderSize);
    std::memset(file.data(), 0, kBmpHeaderSize);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 10, kBmpHeaderSize);
    put32(file, 14, 40);
    put32(file, 18, static_cast<std::uint32_t>(width));
    put32(file, 22, static_cast<std::uint32_t>(height));
    put16(file, 26, 1);
    put16(file, 28, 24);
    put32(file, 34, imageSize);
}

bool BmpFileTarget::allocate(int w, int h) {
    if (!acceptableSize(w, h))
        return false;
    const std::size_t stride = bmpStride(w);
    file.assign(kBmpHeaderSize + stride * static_cast<std::size_t>(h), 0);
    writeBmp24Header(file, w, h);
    // Bottom-up: the top row is the last one in the file.
    rows = {file.data() + kBmpHeaderSize + stride * static_cast<std::size_t>(h - 1),
            -static_cast<std::ptrdiff_t>(stride)};
    return true;
}

} // namespace dtk::picture::detail
