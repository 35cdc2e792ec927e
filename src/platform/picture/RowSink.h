#pragma once

#include <cstddef>
#include <cstdint>

namespace dtk::picture {

/// Where a decoder hands over a picture a band of rows at a time, so that a caller that needs
/// each pixel only once never has to hold the whole picture. Pixels are 3 bytes, blue, green,
/// red; rows are counted from the top and may come in any order (bottom-up bitmaps, interlaced
/// files), but every pixel comes exactly once. When decoding fails part-way, what the sink got
/// is to be dropped.
class RowSink {
  public:
    virtual ~RowSink() = default;

    /// The picture's size, once, after the file passed every check that needs no pixel memory
    /// and before any pixel. False refuses the picture: the decoder stops and fails.
    virtual bool begin(int width, int height) = 0;

    /// `count` whole rows from row y downwards: row y + i starts at first + i * stride. A stride
    /// of 0 repeats one row (a run of rows of one colour).
    virtual void rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) = 0;

    /// Only pixels firstX, firstX + stepX, ... of row y (one pass of an interlaced picture);
    /// `row` spans the whole width, the pixels in between are not this call's.
    virtual void pixels(int y, const std::uint8_t* row, int firstX, int stepX) = 0;
};

} // namespace dtk::picture
