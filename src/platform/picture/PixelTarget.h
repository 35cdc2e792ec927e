#pragma once

#include "platform/bytes/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace dtk::picture::detail {

/// Rows of BGR pixels addressed top-down (row 0 is the top), whatever order they have in memory:
/// a bottom-up BMP simply has a negative step.
struct RowSpan {
    std::uint8_t* top = nullptr;
    std::ptrdiff_t step = 0;
    std::uint8_t* row(int y) const { return top + step * y; }
};

/// True when width x height is a picture we are willing to hold in memory.
bool acceptableSize(long long width, long long height);

/// Where a decoder puts its pixels. A decoder checks everything it can from the header first,
/// then calls allocate() once; the fresh pixels are all black (zero) until written.
class PixelTarget {
  public:
    virtual ~PixelTarget() = default;
    /// Reserves width x height pixels; false (nothing reserved) when the size is refused.
    virtual bool allocate(int width, int height) = 0;
    RowSpan rows;
};

/// Collects pixels in the top-down, unpadded layout of DecodedPicture.
class PlainTarget final : public PixelTarget {
  public:
    bool allocate(int width, int height) override;
    int width = 0;
    int height = 0;
    Bytes bgr;
};

/// Collects pixels directly inside a 24-bit bottom-up BMP file image.
class BmpFileTarget final : public PixelTarget {
  public:
    bool allocate(int width, int height) override;
    Bytes file;
};

/// Bytes of one padded 24-bit BMP row.
std::size_t bmpStride(int width);

/// Writes the 54-byte header of a 24-bit bottom-up BMP into the start of `file`, which already
/// has its final size.
void writeBmp24Header(Bytes& file, int width, int height);

} // namespace dtk::picture::detail
