#include "platform/picture/RowCollectors.h"

#include "platform/picture/Decoders.h"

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

/// Bytes of one padded 24-bit BMP row.
std::size_t bmpStride(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

/// The 54-byte header of a 24-bit bottom-up BMP at the start of `file`, already at its size.
void writeBmp24Header(Bytes& file, int width, int height) {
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
} // namespace

void CollectingSink::place(int width, std::uint8_t* top, std::ptrdiff_t step) {
    rowBytes_ = static_cast<std::size_t>(width) * 3;
    top_ = top;
    step_ = step;
}

void CollectingSink::rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) {
    for (int i = 0; i < count; ++i)
        std::memcpy(top_ + step_ * (y + i), first + stride * i, rowBytes_);
}

void CollectingSink::pixels(int y, const std::uint8_t* row, int firstX, int stepX) {
    std::uint8_t* out = top_ + step_ * y;
    for (std::size_t at = static_cast<std::size_t>(firstX) * 3; at < rowBytes_;
         at += static_cast<std::size_t>(stepX) * 3)
        std::memcpy(out + at, row + at, 3);
}

bool PictureCollector::begin(int w, int h) {
    if (!acceptableSize(w, h))
        return false;
    picture.width = w;
    picture.height = h;
    picture.bgr.assign(static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h), 0);
    place(w, picture.bgr.data(), static_cast<std::ptrdiff_t>(w) * 3);
    return true;
}

bool Bmp24Collector::begin(int w, int h) {
    if (!acceptableSize(w, h))
        return false;
    const std::size_t stride = bmpStride(w);
    file.assign(kBmpHeaderSize + stride * static_cast<std::size_t>(h), 0);
    writeBmp24Header(file, w, h);
    // Bottom-up: the top row is the last one in the file.
    place(w, file.data() + kBmpHeaderSize + stride * static_cast<std::size_t>(h - 1),
          -static_cast<std::ptrdiff_t>(stride));
    return true;
}

} // namespace dtk::picture::detail
