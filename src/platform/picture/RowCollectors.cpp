/*
 * Implements the collecting sinks. begin() checks the size, reserves zero-filled memory and calls
 * place(); after that, rows() and pixels() copy into that memory through the top-row pointer and
 * signed step.
 */
#include "platform/picture/RowCollectors.h"

#include "platform/bmpformat/Bmp24Format.h"
#include "platform/picture/Decoders.h"

#include <cstring>

namespace dtk::picture::detail {

void CollectingSink::place(int width, std::uint8_t* top, std::ptrdiff_t step) {
    rowBytes_ = static_cast<std::size_t>(width) * 3;
    top_ = top;
    step_ = step;
}

// A stride of 0 copies the same source row into each of the count rows.
void CollectingSink::rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) {
    for (int i = 0; i < count; ++i)
        std::memcpy(top_ + step_ * (y + i), first + stride * i, rowBytes_);
}

void CollectingSink::pixels(int y, const std::uint8_t* row, int firstX, int stepX) {
    std::uint8_t* out = top_ + step_ * y;
    // Source and destination share byte offsets because row spans the full width; every stepX-th
    // pixel from firstX is copied, so firstX 1 with stepX 4 takes pixels 1, 5 and 9.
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
    const std::size_t stride = bmp::stride24(w);
    file.assign(bmp::kHeaderSize24 + stride * static_cast<std::size_t>(h), 0);
    bmp::writeBmp24Header(file, w, h);
    // Bottom-up: the top row is the last one in the file.
    place(w, file.data() + bmp::kHeaderSize24 + stride * static_cast<std::size_t>(h - 1),
          -static_cast<std::ptrdiff_t>(stride));
    return true;
}

} // namespace dtk::picture::detail
