#pragma once

#include "platform/bmpformat/Bmp24Format.h"
#include "platform/bytes/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace dtk::bmp {

// A zero-filled 24-bit uncompressed bottom-up BMP file image of the given size with its
// 54-byte header written; the caller fills the rows (row k from the bottom starts at
// kHeaderSize24 + k * stride24(width)).
Bytes newBmp24(int width, int height);

// Where the pixel rows of an uncompressed 24-bit BMP lie, when they lie wholly inside it.
struct Bmp24View {
    int width = 0;
    int height = 0;       // always positive here
    bool topDown = false; // negative height in the header
    std::size_t dataOffset = 0;
    std::size_t stride = 0;
};

// Recognises a plain 24-bit BMP ("BM", info header of 40 bytes or more, no compression,
// positive width, non-zero height) whose pixel data the bytes hold in full; false otherwise,
// so callers fall back to the general decoder.
bool viewBmp24(ByteView b, Bmp24View& view);

// The pixel rows of 24-bit files to and from 32-bit pixels, with SIMD where the processor has
// it (these run on every canvas snapshot and bitmap load).
// count blue, green, red triples as COLORREF values 0x00BBGGRR.
void colorrefsFromBgr(const std::uint8_t* bgr, std::uint32_t* out, std::size_t count);
// count pixels 0x??RRGGBB as blue, green, red triples; the top byte is dropped.
void bgrFromRgb32(const std::uint32_t* rgb, std::uint8_t* out, std::size_t count);

} // namespace dtk::bmp
