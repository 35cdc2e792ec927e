#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/PixelTarget.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace dtk::picture::detail {

/// Where and how the pixels of a decoded device-independent bitmap lie in its bytes.
struct DibLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::size_t pixelOffset = 0; // first byte of the pixel rows
    std::size_t stride = 0;      // bytes of one uncompressed row (a multiple of 4)
};

/// Decodes the bitmap whose info header starts at `headerAt` (BMP info or OS/2 core header).
/// `pixelOffset`: where the rows start (a BMP file's header says so); without it they follow
/// the header, masks and palette, as inside an icon. `icon`: the header's height counts the
/// AND mask too, so the picture is half as high, and compressed or top-down rows are refused.
std::optional<DibLayout> decodeDib(ByteView file, std::size_t headerAt,
                                   std::optional<std::size_t> pixelOffset, bool icon,
                                   PixelTarget& target);

} // namespace dtk::picture::detail
