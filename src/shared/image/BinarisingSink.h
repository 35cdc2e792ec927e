#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/RowSink.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace dtk::image {

// Palette entries 0 (black) and 1 (white) of a two-colour sheet image, at their offset.
inline constexpr std::array<std::uint8_t, 8> kBlackWhitePalette{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
inline constexpr std::size_t kPaletteOffset = 54;

// Sizes `out` once as the two-colour sheet image of width x height and writes everything but
// the pixels: header, palette and the zero bytes that end each row. A buffer kept from an
// earlier sheet is reused as it is, without clearing, since every byte is then written. Returns
// the bytes of one row.
std::size_t startBinarisedImage(Bytes& out, std::int32_t width, std::int32_t height);

// Binarises each band of rows as the decoder hands it over, straight into the rows of the
// two-colour image in `out` (bottom-up, as the image stores them), so that the colour picture
// is never held whole.
class BinarisingSink final : public picture::RowSink {
  public:
    BinarisingSink(Bytes& out, int darkLimit) : out_(out), darkLimit_(darkLimit) {}

    bool begin(int width, int height) override;
    void rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) override;
    void pixels(int y, const std::uint8_t* row, int firstX, int stepX) override;

  private:
    std::uint8_t* outputRow(int y) const;

    Bytes& out_;
    int darkLimit_;
    std::size_t width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
};

} // namespace dtk::image
