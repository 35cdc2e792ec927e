/*
 * Little-endian integer readers over a ByteView that return 0 instead of reading past the end, so
 * a caller that must tell a real zero from a short buffer checks has() first.
 */
#pragma once

#include "platform/bytes/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace dtk::picture::detail {

/// Little-endian reads that never leave the buffer: callers check `has` first, or accept 0.
inline bool has(ByteView b, std::size_t at, std::size_t count) {
    // Checking at first keeps b.size() - at from wrapping, and comparing count to what remains
    // avoids overflow in at + count.
    return at <= b.size() && count <= b.size() - at;
}

inline std::uint16_t u16(ByteView b, std::size_t at) {
    if (!has(b, at, 2))
        return 0;
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t u32(ByteView b, std::size_t at) {
    if (!has(b, at, 4))
        return 0;
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline std::int32_t i32(ByteView b, std::size_t at) {
    // Reinterprets the bits, so bytes FF FF FF FF give -1.
    return static_cast<std::int32_t>(u32(b, at));
}

} // namespace dtk::picture::detail
