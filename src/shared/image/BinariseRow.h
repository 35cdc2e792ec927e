#pragma once

#include <cstddef>
#include <cstdint>

namespace dtk::image {

// One row of blue, green, red triples into one byte a pixel: 0 (dark) where
// blue + green + red < darkLimit, else 1 (light). Uses SSSE3 where the processor has it; reads
// nothing past the row's last pixel.
void binariseRow(const std::uint8_t* bgr, std::uint8_t* out, std::size_t width, int darkLimit);

} // namespace dtk::image
