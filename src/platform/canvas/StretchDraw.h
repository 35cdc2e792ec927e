#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace dtk {

// Supplies source row y (0 = top) of a stretch: width bytes of grey, or 3 * width bytes of
// blue, green, red. The pointer must stay valid until the next call.
using SourceRow = std::function<const std::uint8_t*(int y)>;

// Area-averaging stretch of a source picture onto a destination of 0xFFRRGGBB pixels
// (rows top-down, dstWidth pixels each). Each destination pixel takes the average of the
// source pixels under it, weighted by their exact overlap (integer arithmetic on a common
// grid of srcWidth * dstWidth by srcHeight * dstHeight, so nothing is lost to rounding).
// Each channel is rounded to nearest, except that a channel whose weighted sum is not zero
// never rounds down to 0: a destination pixel is pure black only when every source pixel
// touching it is pure black, which is what frame finding and the box test count on.
void stretchGrey(int srcWidth, int srcHeight, const SourceRow& row, int dstWidth, int dstHeight,
                 std::uint32_t* dst);
// Rows of palette indices at a fixed distance in memory: row y (0 = top) starts at
// top + y * step; step is negative for a bottom-up file.
struct IndexRows {
    const std::uint8_t* top;
    std::ptrdiff_t step;
    const std::uint8_t* row(int y) const { return top + step * y; }
};

// Rows of palette indices of a two-colour sheet: index 1 is white, every other index black.
void stretchTwoLevel(int srcWidth, int srcHeight, IndexRows rows, int dstWidth, int dstHeight,
                     std::uint32_t* dst);
void stretchBgr(int srcWidth, int srcHeight, const SourceRow& row, int dstWidth, int dstHeight,
                std::uint32_t* dst);

} // namespace dtk
