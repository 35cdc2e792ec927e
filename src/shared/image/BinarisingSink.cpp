/*
 * Builds the two-colour sheet image. startBinarisedImage sizes the buffer and writes header,
 * palette and row padding. BinarisingSink, fed by a row decoder, gets begin first and then rows or
 * pixels, binarising each source row into its stored place in the output buffer. begin sets
 * width_, height_ and stride_, which outputRow relies on, so it must come first.
 */
#include "shared/image/BinarisingSink.h"

#include "platform/bitmap/Bmp24.h"
#include "shared/image/Binarise.h"
#include "shared/image/BinariseRow.h"

#include <cstring>

namespace dtk::image {

namespace {

void sizeOnce(Bytes& out, std::size_t size) {
    // Growing a vector copies what it held; nothing of it is kept, so let it go first.
    if (out.capacity() < size)
        out.clear();
    out.resize(size);
}

} // namespace

std::size_t startBinarisedImage(Bytes& out, std::int32_t width, std::int32_t height) {
    const std::size_t w = static_cast<std::size_t>(width);
    // Rows are padded to a multiple of four bytes: width 5 gives stride 8, width 8 stays 8.
    const std::size_t stride = (w + 3) & ~std::size_t{3};
    const std::size_t dataSize = stride * static_cast<std::size_t>(height);
    const std::size_t header = kBinarisedHeaderSize;
    sizeOnce(out, header + dataSize);
    std::memset(out.data(), 0, header);
    out[0] = 'B';
    out[1] = 'M';
    bmp::writeU32(out, 2, static_cast<std::uint32_t>(header + dataSize));
    bmp::writeU32(out, 10, kBinarisedHeaderSize);
    bmp::writeU32(out, 14, 40);
    bmp::writeU32(out, 18, static_cast<std::uint32_t>(width));
    bmp::writeU32(out, 22, static_cast<std::uint32_t>(height));
    out[26] = 1; // planes
    out[28] = 8; // bits per pixel
    bmp::writeU32(out, 34, static_cast<std::uint32_t>(dataSize));
    std::memcpy(out.data() + kPaletteOffset, kBlackWhitePalette.data(), kBlackWhitePalette.size());
    // Only the padding bytes are zeroed, since the pixel bytes are written later; width 5 with
    // stride 8 ends each row in three zero bytes.
    if (stride > w)
        for (std::size_t at = header + w; at < out.size(); at += stride)
            std::memset(out.data() + at, 0, stride - w);
    return stride;
}

bool BinarisingSink::begin(int width, int height) {
    width_ = static_cast<std::size_t>(width);
    height_ = height;
    stride_ = startBinarisedImage(out_, width, height);
    return true;
}

std::uint8_t* BinarisingSink::outputRow(int y) const {
    // The decoder's row y counts from the top while the image stores rows bottom-up: with height
    // 10, row 0 goes to stored row 9.
    return out_.data() + kBinarisedHeaderSize + stride_ * static_cast<std::size_t>(height_ - 1 - y);
}

void BinarisingSink::rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) {
    if (count <= 0)
        return;
    binariseRow(first, outputRow(y), width_, darkLimit_);
    for (int i = 1; i < count; ++i) {
        if (stride == 0) // one row repeated: binarised once
            std::memcpy(outputRow(y + i), outputRow(y), width_);
        else
            binariseRow(first + stride * i, outputRow(y + i), width_, darkLimit_);
    }
}

void BinarisingSink::pixels(int y, const std::uint8_t* row, int firstX, int stepX) {
    std::uint8_t* out = outputRow(y);
    // Each pixel from firstX in steps of stepX is binarised on its own, as a one-pixel row.
    for (std::size_t x = static_cast<std::size_t>(firstX); x < width_;
         x += static_cast<std::size_t>(stepX))
        binariseRow(row + 3 * x, out + x, 1, darkLimit_);
}

} // namespace dtk::image
