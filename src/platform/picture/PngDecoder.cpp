#include "platform/picture/Decoders.h"

#include <png.h>

namespace dtk::picture::detail {

/// PNG through libpng's simplified reader: every colour type, 16-bit, interlaced and palette
/// files come out as 8-bit blue, green, red; alpha is composited over white. The header is read
/// and the size checked before any pixel memory is reserved.
bool decodePng(ByteView file, PixelTarget& target) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    if (!acceptableSize(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGR;
    // 16-bit samples without gamma information are taken as sRGB, like 8-bit ones, so that
    // they reduce to their high byte rather than being treated as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    if (!target.allocate(width, height)) {
        png_image_free(&image);
        return false;
    }
    // The simplified reader wants the lowest address and a signed stride: negative for our
    // bottom-up BMP rows.
    const RowSpan& rows = target.rows;
    void* lowest = rows.step > 0 ? rows.row(0) : rows.row(height - 1);
    const png_color white{255, 255, 255};
    const int ok =
        png_image_finish_read(&image, &white, lowest, static_cast<png_int_32>(rows.step), nullptr);
    png_image_free(&image);
    return ok != 0;
}

} // namespace dtk::picture::detail
