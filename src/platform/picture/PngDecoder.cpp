#include "platform/picture/Decoders.h"

#include <cstring>
#include <png.h>

namespace dtk::picture::detail {

namespace {

struct MemoryInput {
    ByteView data;
    std::size_t pos = 0;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t count) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > in->data.size() - in->pos)
        png_error(png, "read beyond end of data");
    std::memcpy(out, in->data.data() + in->pos, count);
    in->pos += count;
}

[[noreturn]] void failHard(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void silent(png_structp, png_const_charp) {}

/// Sets up the transformations libpng's simplified reader makes for 8-bit blue, green, red
/// composited over white (with 16-bit samples taken as sRGB), in its order, so that the rows
/// come out exactly as that reader would put them into a whole picture: palettes and low
/// depths expanded, grey made colour, 16 bits scaled to 8, transparency composited over white
/// with gamma handled as the file says.
void readLikeTheSimplifiedReader(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const bool alpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (alpha) {
        png_color_16 white{};
        white.red = white.green = white.blue = white.gray = 255;
        png_set_background_fixed(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 0);
    }
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_bgr(png);
}

} // namespace

/// PNG through libpng's row reader: every colour type, 16-bit, interlaced and palette files come
/// out as 8-bit blue, green, red, alpha composited over white. The header is read and the size
/// checked before any pixel memory is reserved; one row is held. Each pass of an interlaced file
/// hands over only its own pixels. No C++ object with a destructor lives in this frame between
/// setjmp and a possible longjmp; the row lives in libpng's memory.
bool decodePng(ByteView file, RowSink& sink) {
    if (file.empty())
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failHard, silent);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryInput input{file};
    png_bytep volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, readFromMemory);
    png_set_benign_errors(png, 1);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info),
                      height = png_get_image_height(png, info);
    if (!acceptableSize(width, height))
        png_longjmp(png, 1);
    readLikeTheSimplifiedReader(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 3 ||
        !sink.begin(static_cast<int>(width), static_cast<int>(height)))
        png_longjmp(png, 1);
    row = static_cast<png_bytep>(png_malloc(png, static_cast<std::size_t>(width) * 3));
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            if (passes == 1)
                sink.rows(static_cast<int>(y), 1, row, 0);
            else if (PNG_ROW_IN_INTERLACE_PASS(y, pass) && PNG_PASS_START_COL(pass) < width)
                sink.pixels(static_cast<int>(y), row, PNG_PASS_START_COL(pass),
                            PNG_PASS_COL_OFFSET(pass));
        }
    }
    png_free(png, row);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace dtk::picture::detail
