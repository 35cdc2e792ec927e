#pragma once

#include "platform/bytes/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The byte layout of a 24-bit uncompressed BMP file image, shared by the decoders that produce
// one and the bitmap and canvas that read and write them.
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

// Writes the whole 54-byte header of a 24-bit bottom-up BMP into the start of `file`, which
// already has its final size (header and rows); the rows are left as they are.
inline void writeBmp24Header(Bytes& file, int width, int height) {
    std::memset(file.data(), 0, kHeaderSize24);
    file[0] = 'B';
    file[1] = 'M';
    writeU32(file, 2, static_cast<std::uint32_t>(file.size()));
    writeU32(file, 10, kHeaderSize24);
    writeU32(file, 14, 40);
    writeU32(file, 18, static_cast<std::uint32_t>(width));
    writeU32(file, 22, static_cast<std::uint32_t>(height));
    file[26] = 1;  // planes
    file[28] = 24; // bits per pixel
    writeU32(file, 34, static_cast<std::uint32_t>(file.size() - kHeaderSize24));
}

} // namespace dtk::bmp
