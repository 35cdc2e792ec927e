/*
 * Converts BMP file images to and from the Bitmap's top-down COLORREF pixel array. Loading tries
 * the in-place 24-bit view first and falls back to the general decoder only for other BMP
 * variants. Saving writes a fresh 24-bit bottom-up file.
 */
#include "platform/bitmap/Bitmap.h"

#include "platform/bitmap/Bmp24.h"
#include "platform/picture/Picture.h"

namespace dtk {

bool Bitmap::load(ByteView bmp) {
    bmp::Bmp24View view;
    if (bmp::viewBmp24(bmp, view)) {
        // The usual case, a canvas snapshot: read the rows in place. The allocation is kept
        // (sheets of one canvas size are loaded again and again) and every pixel overwritten.
        width_ = view.width;
        height_ = view.height;
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            // Bottom-up files store the top row last: with height 3, y 0 reads file row 2.
            const int fileRow = view.topDown ? y : height_ - 1 - y;
            const std::uint8_t* src =
                bmp.data() + view.dataOffset + view.stride * static_cast<std::size_t>(fileRow);
            std::uint32_t* dst = pixels_.data() + static_cast<std::size_t>(y) * width_;
            bmp::colorrefsFromBgr(src, dst, static_cast<std::size_t>(width_));
        }
        return true;
    }
    // The bitmap is emptied first, so every false return below leaves it empty.
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    // Only BMP data reaches the general decoder; other formats give false.
    if (picture::detectFormat(bmp) != picture::PictureFormat::Bmp)
        return false;
    auto decoded = picture::decodePicture(bmp);
    if (!decoded)
        return false;
    width_ = decoded->width;
    height_ = decoded->height;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.resize(count);
    bmp::colorrefsFromBgr(decoded->bgr.data(), pixels_.data(), count);
    return true;
}

Bytes Bitmap::save() const {
    if (isEmpty())
        return {};
    Bytes file = bmp::newBmp24(width_, height_);
    const std::size_t stride = bmp::stride24(width_);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* dst =
            file.data() + bmp::kHeaderSize24 + stride * static_cast<std::size_t>(height_ - 1 - y);
        const std::uint32_t* src = pixels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < width_; ++x, dst += 3) {
            // COLORREF keeps blue in bits 16–23, and BMP wants blue first.
            dst[0] = static_cast<std::uint8_t>(src[x] >> 16);
            dst[1] = static_cast<std::uint8_t>(src[x] >> 8);
            dst[2] = static_cast<std::uint8_t>(src[x]);
        }
    }
    return file;
}

void Bitmap::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    // Unlike load, which keeps the allocation, clear releases the memory.
    pixels_.shrink_to_fit();
}

} // namespace dtk
