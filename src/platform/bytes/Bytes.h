#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dtk {

// A whole file or image held in memory (picture files, BMP file images, database pictures).
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

} // namespace dtk
