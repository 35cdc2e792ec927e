/*
 * Writes a decoded BGR picture out as a file in one of six formats, so tests can feed the reader
 * real picture files. BMP is built byte by byte, with either row order and an optional grey
 * palette. PNG, JPEG and GIF go through libpng, libjpeg and giflib, each writing to memory. The
 * grey formats keep only the green channel. One table ties each format to its name and file
 * extension, and the name and extension lookups walk that table.
 */
#include "SheetEncoders.h"

#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace dtk::testing {

namespace {

// Stores v little-endian, the byte order of every BMP header field.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes bmpFile(const picture::DecodedPicture& p, int bits, bool topDown) {
    const std::size_t rowBytes = static_cast<std::size_t>(p.width) * (bits / 8);
    // BMP rows are padded to a multiple of 4 bytes: a 24-bit row of 5 pixels is 15 bytes and is
    // stored as 16.
    const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
    // 256 palette entries of 4 bytes each (blue, green, red, reserved), only in the 8-bit form.
    const std::size_t palette = bits == 8 ? 1024 : 0;
    // The 14-byte file header and the 40-byte info header come before the palette and the pixels.
    const std::size_t offset = 54 + palette;
    Bytes b(offset + stride * p.height, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(p.width));
    // A negative height marks top-down rows; the cast to uint32 keeps its two's-complement bits.
    put32(b, 22, static_cast<std::uint32_t>(topDown ? -p.height : p.height));
    // One colour plane; the compression field at byte 30 stays 0, meaning no compression.
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    put32(b, 34, static_cast<std::uint32_t>(stride * p.height));
    // Palette entry i is grey level i, so an 8-bit pixel value is its own grey.
    for (std::size_t i = 0; i < palette / 4; ++i)
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<std::uint8_t>(i);
    for (int y = 0; y < p.height; ++y) {
        // A bottom-up file stores the picture's last row first.
        const int fileRow = topDown ? y : p.height - 1 - y;
        std::uint8_t* dst = b.data() + offset + stride * fileRow;
        const std::uint8_t* src = p.bgr.data() + static_cast<std::size_t>(y) * p.width * 3;
        if (bits == 24)
            std::memcpy(dst, src, rowBytes);
        else
            for (int x = 0; x < p.width; ++x)
                dst[x] = src[3 * x + 1];
    }
    return b;
}

Bytes png(const picture::DecodedPicture& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // A first call with a null buffer only reports the size needed; the second call writes into a
    // buffer of that size. A row stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, p.bgr.data(), 0, nullptr))
        return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.bgr.data(), 0, nullptr))
        return {};
    // The second call sets size to the bytes actually written, which may be fewer than the
    // reserved space.
    out.resize(size);
    return out;
}

Bytes jpeg(const picture::DecodedPicture& p) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer itself; it is copied into Bytes and then released
    // with free().
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(p.width);
    cinfo.image_height = static_cast<JDIMENSION>(p.height);
    cinfo.input_components = 3;
    // JCS_EXT_BGR lets the encoder read the BGR rows as they are, with no conversion first.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The const_cast is needed only because the libjpeg API takes non-const rows; the rows are
        // read, not written.
        JSAMPROW row = const_cast<JSAMPROW>(
            p.bgr.data() + static_cast<std::size_t>(cinfo.next_scanline) * p.width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// giflib's output callback: it appends each chunk to the Bytes passed as UserData and reports the
// whole chunk as written.
int gifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

Bytes gif(const picture::DecodedPicture& p) {
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, gifWrite, &error);
    if (file == nullptr)
        return {};
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i].Red = colours[i].Green = colours[i].Blue = static_cast<GifByteType>(i);
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // An 8-bit colour resolution, background index 0 and the grey map as the global map; the image
    // covers the whole screen, is not interlaced and has no local map.
    bool ok = EGifPutScreenDesc(file, p.width, p.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(file, 0, 0, p.width, p.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(p.width));
    for (int y = 0; ok && y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            line[x] = p.bgr[(static_cast<std::size_t>(y) * p.width + x) * 3 + 1];
        ok = EGifPutLine(file, line.data(), p.width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The file is closed even after a failed step; in that case the function returns empty bytes.
    EGifCloseFile(file, &error);
    return ok ? out : Bytes{};
}

} // namespace

Bytes encodeSheet(const picture::DecodedPicture& p, SheetFormat format) {
    switch (format) {
    case SheetFormat::Bmp24:
        return bmpFile(p, 24, false);
    case SheetFormat::Bmp24TopDown:
        return bmpFile(p, 24, true);
    case SheetFormat::Bmp8Grey:
        return bmpFile(p, 8, false);
    case SheetFormat::Png:
        return png(p);
    case SheetFormat::Jpeg:
        return jpeg(p);
    case SheetFormat::Gif:
        return gif(p);
    }
    // Reached only for a value outside the enum.
    return {};
}

namespace {
struct Named {
    SheetFormat format;
    const char* name;
    const char* extension;
};
// bmp, bmp-topdown and bmp8 share the bmp extension, so an extension alone does not tell the
// format.
constexpr Named kFormats[] = {
    {SheetFormat::Bmp24, "bmp", "bmp"},     {SheetFormat::Bmp24TopDown, "bmp-topdown", "bmp"},
    {SheetFormat::Bmp8Grey, "bmp8", "bmp"}, {SheetFormat::Png, "png", "png"},
    {SheetFormat::Jpeg, "jpeg", "jpg"},     {SheetFormat::Gif, "gif", "gif"},
};
} // namespace

// format is left unchanged when the name is not in the table.
bool parseSheetFormat(const std::string& name, SheetFormat& format) {
    for (const Named& n : kFormats)
        if (name == n.name) {
            format = n.format;
            return true;
        }
    return false;
}

std::string sheetFormatName(SheetFormat format) {
    for (const Named& n : kFormats)
        if (n.format == format)
            return n.name;
    return {};
}

std::string sheetFormatExtension(SheetFormat format) {
    for (const Named& n : kFormats)
        if (n.format == format)
            return n.extension;
    return {};
}

} // namespace dtk::testing
