#pragma once

#include "platform/bytes/Bytes.h"

#include <cstdint>
#include <vector>

namespace dtk {

// The bitmap object behind the sheet bitmap: a 24-bit picture answering pixel queries.
// Pixels are kept top-down as COLORREF values (0x00BBGGRR) so that a query is one load.
class Bitmap {
  public:
    // Replaces the content with the picture of a BMP file image. Bytes that are no decodable
    // BMP leave the bitmap empty and give false.
    bool load(ByteView bmp);

    // The picture as a 24-bit uncompressed bottom-up BMP file image; empty while empty.
    Bytes save() const;

    // COLORREF 0x00BBGGRR of (x, y), y counted from the top; 0 outside the picture and while
    // the bitmap is empty (callers count such samples as dark).
    std::uint32_t pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 0;
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    int width() const { return isEmpty() ? -1 : width_; }
    int height() const { return isEmpty() ? -1 : height_; }
    bool isEmpty() const { return pixels_.empty(); }
    void clear();

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace dtk
