#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/RowSink.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace dtk::picture::detail {

/// Where and how the pixels of a device-independent bitmap lie in its bytes.
struct DibLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::size_t pixelOffset = 0; // first byte of the pixel rows
    std::size_t stride = 0;      // bytes of one uncompressed row (a multiple of 4)
};

/// What an icon adds to its bitmap: a look at the layout before any pixel goes out, and each
/// decoded row before the sink gets it (the icon's transparency).
class DibRowFinisher {
  public:
    virtual ~DibRowFinisher() = default;
    /// False refuses the bitmap, before the sink has seen anything.
    virtual bool prepare(ByteView dib, const DibLayout& layout) = 0;
    /// `fileRow` counts the rows as the bitmap stores them, from the bottom.
    virtual void finish(int fileRow, std::uint8_t* bgr) = 0;
};

/// Decodes the bitmap whose info header starts at `headerAt` (BMP info or OS/2 core header)
/// into `sink`. `pixelOffset`: where the rows start (a BMP file's header says so); without it
/// they follow the header, masks and palette, as inside an icon. `icon`: the header's height
/// counts the AND mask too, so the picture is half as high, and compressed or top-down rows are
/// refused. Uncompressed data must all be there before the sink is begun.
std::optional<DibLayout> decodeDib(ByteView file, std::size_t headerAt,
                                   std::optional<std::size_t> pixelOffset, bool icon, RowSink& sink,
                                   DibRowFinisher* finisher = nullptr);

} // namespace dtk::picture::detail
