#pragma once

#include "platform/bytes/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace dtk::bmp {

// Little-endian header reads that answer 0 beyond the end of the bytes.
inline std::uint16_t readU16(ByteView b, std::size_t at) {
    if (at > b.size() || b.size() - at < 2)
        return 0;
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t readU32(ByteView b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4)
        return 0;
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline std::int32_t readI32(ByteView b, std::size_t at) {
    return static_cast<std::int32_t>(readU32(b, at));
}

inline void writeU32(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    b[at + 2] = static_cast<std::uint8_t>(v >> 16);
    b[at + 3] = static_cast<std::uint8_t>(v >> 24);
}

// Bytes of one 24-bit row brought up to a multiple of 4.
inline std::size_t stride24(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
}

inline constexpr std::size_t kHeaderSize24 = 54;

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
