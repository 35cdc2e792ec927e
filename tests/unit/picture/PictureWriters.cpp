/*
 * Builds test picture files in memory. BMP, icon and PCX files are assembled byte by byte with
 * put16, put32 and putBgrx. JPEG, PNG and GIF go through libjpeg, libpng and giflib, each writing
 * into a Bytes buffer. The generators distinctPicture and blockPicture supply pixel content.
 * makeIconDib stacks two packBmpRows results, the colour rows and then a one-bit AND mask.
 * makeIcon then places such DIBs, or any other bytes, behind an icon directory.
 */
#include "PictureWriters.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>

namespace dtk::picture::test {

// Red comes from x, green from y and blue from the row-major index, all masked to 24 bits; pixel
// (0,0) gives 0x0B0701.
Rgb distinctPicture(int width, int height) {
    Rgb p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.px.push_back(static_cast<std::uint32_t>((x * 37 + 11) << 16 | (y * 53 + 7) << 8 |
                                                      ((x + y * width) * 13 + 1)) &
                           0xFFFFFF);
    return p;
}

// Blocks are 16 pixels square, and block (bx, by) takes colour (bx + 5 * by) % 9; block (1, 2)
// gives (1 + 10) % 9 = 2, which is pure red.
Rgb blockPicture(int blocksWide, int blocksHigh) {
    static const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                                            0x808080, 0xFFFF00, 0x00FFFF, 0x400080};
    Rgb p{blocksWide * 16, blocksHigh * 16, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.px.push_back(colours[(x / 16 + (y / 16) * 5) % 9]);
    return p;
}

// Little-endian; only the low 16 bits of v are written.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Palette entries are stored blue, green, red, with a fourth zero byte unless withReserved is
// false (12-byte core headers use three-byte entries).
static void putBgrx(Bytes& b, std::uint32_t rgb, bool withReserved = true) {
    b.push_back(static_cast<std::uint8_t>(rgb));
    b.push_back(static_cast<std::uint8_t>(rgb >> 8));
    b.push_back(static_cast<std::uint8_t>(rgb >> 16));
    if (withReserved)
        b.push_back(0);
}

Bytes makeBmp(const BmpSpec& s) {
    Bytes info;
    // A 12-byte header is the core form, with 16-bit width and height and no compression, size or
    // palette-count fields.
    const bool core = s.headerSize == 12;
    put32(info, s.headerSize);
    if (core) {
        put16(info, static_cast<std::uint32_t>(s.width));
        put16(info, static_cast<std::uint32_t>(s.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(s.bpp));
    } else {
        put32(info, static_cast<std::uint32_t>(s.width));
        put32(info, static_cast<std::uint32_t>(s.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(s.bpp));
        put32(info, s.compression);
        put32(info, static_cast<std::uint32_t>(s.pixels.size()));
        // 2835 pixels per metre in both directions.
        put32(info, 2835);
        put32(info, 2835);
        put32(info, static_cast<std::uint32_t>(s.palette.size()));
        put32(info, 0);
        // Headers larger than 40 bytes carry four mask words at offset 40, with missing ones
        // written as 0, and resize then pads the rest of the header with zeros.
        if (s.headerSize > 40) {
            for (std::size_t i = 0; i < 4; ++i)
                put32(info, i < s.masks.size() ? s.masks[i] : 0);
        }
        info.resize(s.headerSize, 0);
        // With a plain 40-byte header, the masks follow the header as separate words, ahead of the
        // palette.
        if (s.headerSize == 40)
            for (auto m : s.masks)
                put32(info, m);
    }
    for (auto c : s.palette)
        putBgrx(info, c, !core);
    Bytes file{'B', 'M'};
    put32(file, static_cast<std::uint32_t>(14 + info.size() + s.pixels.size()));
    put32(file, 0);
    // The pixel offset counts the 14-byte file header plus info, which by now also holds masks and
    // palette.
    put32(file, static_cast<std::uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

Bytes packBmpRows(const std::vector<std::uint32_t>& values, int width, int height, int bpp,
                  bool topDown) {
    // Each row is rounded up to whole 32-bit words: width 5 at 4 bpp is 20 bits, giving 4 bytes;
    // width 3 at 24 bpp is 72 bits, giving 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    Bytes out(stride * static_cast<std::size_t>(height), 0);
    for (int r = 0; r < height; ++r) {
        // Bottom-up: file row r holds picture row height - 1 - r.
        const int y = topDown ? r : height - 1 - r;
        std::uint8_t* row = out.data() + stride * static_cast<std::size_t>(r);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = values[static_cast<std::size_t>(y * width + x)];
            if (bpp < 8) {
                const int perByte = 8 / bpp;
                // Sub-byte pixels fill each byte from its most significant bits; at 1 bpp, x = 2
                // shifts by 8 - 3 = 5.
                row[x / perByte] |= static_cast<std::uint8_t>(v << (8 - bpp * (x % perByte + 1)));
            } else {
                // Wider values go low byte first, so 0xRRGGBB at 24 bpp lands as blue, green, red.
                for (int i = 0; i < bpp / 8; ++i)
                    row[x * (bpp / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
    }
    return out;
}

Bytes makeIcon(int type, const std::vector<IconImage>& images) {
    Bytes f;
    put16(f, 0);
    put16(f, static_cast<std::uint32_t>(type));
    put16(f, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, in entry order;
    // each entry's offset advances by the previous image's size.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& im : images) {
        // The directory sizes are truncated to one byte each and need not match the data.
        f.push_back(static_cast<std::uint8_t>(im.dirWidth));
        f.push_back(static_cast<std::uint8_t>(im.dirHeight));
        // Colour count and reserved byte are zero; the next two words are written as 1 and 32 for
        // every entry.
        f.push_back(0);
        f.push_back(0);
        put16(f, 1);
        put16(f, 32);
        put32(f, static_cast<std::uint32_t>(im.data.size()));
        put32(f, offset);
        offset += static_cast<std::uint32_t>(im.data.size());
    }
    for (const auto& im : images)
        f.insert(f.end(), im.data.begin(), im.data.end());
    return f;
}

Bytes makeIconDib(const Rgb& p, int bpp, const std::vector<bool>& transparent,
                  const std::vector<std::uint8_t>& alpha) {
    Bytes d;
    put32(d, 40);
    put32(d, static_cast<std::uint32_t>(p.width));
    // The height is doubled because the DIB holds the colour rows followed by the AND mask.
    put32(d, static_cast<std::uint32_t>(p.height * 2));
    put16(d, 1);
    put16(d, static_cast<std::uint32_t>(bpp));
    // The remaining header fields are zero, including compression and colours used; no palette is
    // written.
    for (int i = 0; i < 6; ++i)
        put32(d, 0);
    std::vector<std::uint32_t> values = p.px;
    // At 32 bpp, alpha goes in the top byte, which packBmpRows stores as the fourth byte; an empty
    // alpha gives 0 everywhere, otherwise it needs one entry per pixel.
    if (bpp == 32)
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] |= static_cast<std::uint32_t>(alpha.empty() ? 0 : alpha[i]) << 24;
    const Bytes rows = packBmpRows(values, p.width, p.height, bpp);
    d.insert(d.end(), rows.begin(), rows.end());
    std::vector<std::uint32_t> mask;
    for (bool t : transparent)
        mask.push_back(t ? 1 : 0);
    // The mask is indexed per pixel like the colours, so transparent needs width * height entries;
    // it is packed at 1 bpp, bottom-up and word-padded.
    const Bytes maskRows = packBmpRows(mask, p.width, p.height, 1);
    d.insert(d.end(), maskRows.begin(), maskRows.end());
    return d;
}

// Runs of up to 63 equal bytes become 0xC0 | n and then the byte. A lone byte of 0xC0 or more also
// needs a count of one, or it would be read as a count. For example, {0xC5, 0xC5, 7, 7, 7, 0}
// encodes as C2 C5 C3 07 00.
Bytes pcxRle(const Bytes& raw) {
    Bytes out;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t n = 1;
        while (i + n < raw.size() && raw[i + n] == raw[i] && n < 63)
            ++n;
        if (n > 1 || raw[i] >= 0xC0)
            out.push_back(static_cast<std::uint8_t>(0xC0 | n));
        out.push_back(raw[i]);
        i += n;
    }
    return out;
}

Bytes makePcx(int width, int height, int bpp, int planes, int bytesPerLine,
              const std::vector<Bytes>& lines, const std::vector<std::uint32_t>& palette16,
              const std::vector<std::uint32_t>& palette256) {
    // The 128-byte header is zeroed: manufacturer 0x0A, version 5 and encoding 1. With the minimum
    // corner left at 0, the maximum corner is width - 1, height - 1, written little-endian.
    Bytes f(128, 0);
    f[0] = 0x0A;
    f[1] = 5;
    f[2] = 1;
    f[3] = static_cast<std::uint8_t>(bpp);
    f[8] = static_cast<std::uint8_t>(width - 1);
    f[9] = static_cast<std::uint8_t>((width - 1) >> 8);
    f[10] = static_cast<std::uint8_t>(height - 1);
    f[11] = static_cast<std::uint8_t>((height - 1) >> 8);
    // Up to 16 header palette entries, three bytes each in red, green, blue order, from offset 16.
    for (std::size_t i = 0; i < palette16.size() && i < 16; ++i) {
        f[16 + 3 * i] = static_cast<std::uint8_t>(palette16[i] >> 16);
        f[17 + 3 * i] = static_cast<std::uint8_t>(palette16[i] >> 8);
        f[18 + 3 * i] = static_cast<std::uint8_t>(palette16[i]);
    }
    f[65] = static_cast<std::uint8_t>(planes);
    f[66] = static_cast<std::uint8_t>(bytesPerLine);
    f[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    // Encoded as one stream so that runs cross scan lines, which readers must accept.
    Bytes raw;
    for (const auto& l : lines)
        raw.insert(raw.end(), l.begin(), l.end());
    const Bytes rle = pcxRle(raw);
    f.insert(f.end(), rle.begin(), rle.end());
    // The trailing palette is the marker byte 12 followed by 256 RGB triples, with entries beyond
    // palette256 written as black.
    if (!palette256.empty()) {
        f.push_back(12);
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t c = i < palette256.size() ? palette256[i] : 0;
            f.push_back(static_cast<std::uint8_t>(c >> 16));
            f.push_back(static_cast<std::uint8_t>(c >> 8));
            f.push_back(static_cast<std::uint8_t>(c));
        }
    }
    return f;
}

Bytes makeJpeg(const Rgb& p, JpegKind kind, int quality) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The library's standard error manager is used, with no recovery point set here.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(p.width);
    c.image_height = static_cast<JDIMENSION>(p.height);
    const int comps = kind == JpegKind::Gray ? 1 : kind == JpegKind::AdobeCmyk ? 4 : 3;
    c.input_components = comps;
    c.in_color_space = kind == JpegKind::Gray        ? JCS_GRAYSCALE
                       : kind == JpegKind::AdobeCmyk ? JCS_CMYK
                                                     : JCS_RGB;
    // jpeg_set_defaults reads in_color_space and input_components, so both are set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(p.width * comps));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = p.at(x, y);
            const int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            JSAMPLE* s = row.data() + x * comps;
            if (kind == JpegKind::Gray) {
                // Gray files take only the red channel of each colour.
                s[0] = static_cast<JSAMPLE>(r);
            } else if (kind == JpegKind::AdobeCmyk) {
                // Adobe stores inverted inks: 255 - ink, so here simply the RGB values and K 255.
                s[0] = static_cast<JSAMPLE>(r);
                s[1] = static_cast<JSAMPLE>(g);
                s[2] = static_cast<JSAMPLE>(b);
                s[3] = 255;
            } else {
                s[0] = static_cast<JSAMPLE>(r);
                s[1] = static_cast<JSAMPLE>(g);
                s[2] = static_cast<JSAMPLE>(b);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    // The compressed bytes are copied out before the compressor is destroyed; the buffer that
    // jpeg_mem_dest allocated is then released with std::free.
    Bytes result(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return result;
}

static void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the Bytes that makePng passed to png_set_write_fn; each chunk is appended
    // to it.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes makePng(const PngSpec& s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any write error; the structs are destroyed and the error becomes
    // an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png writer failed");
    }
    png_set_write_fn(png, &out, pngWrite, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height),
                 s.bitDepth, s.colorType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    for (auto c : s.palette)
        pal.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                       static_cast<png_byte>(c)});
    if (!pal.empty())
        png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
    // Zero-initialised, so the key fields that are not set stay 0.
    png_color_16 key{};
    if (!s.trns.empty())
        png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
    if (s.trnsGray >= 0) {
        key.gray = static_cast<png_uint_16>(s.trnsGray);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // 0xFFFFFFFF means no RGB colour key.
    if (s.trnsRgb != 0xFFFFFFFF) {
        key.red = (s.trnsRgb >> 16) & 255;
        key.green = (s.trnsRgb >> 8) & 255;
        key.blue = s.trnsRgb & 255;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (s.gamma != 0)
        png_set_gAMA_fixed(png, info, s.gamma);
    if (s.srgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : s.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

static int gifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    // Returning length reports the whole chunk as written.
    return length;
}

static ColorMapObject* colourMap(const std::vector<std::uint32_t>& colours) {
    if (colours.empty())
        return nullptr;
    // The map size is the next power of two, at least 2: three colours give 4, one colour gives 2,
    // and the padding entries are black.
    int size = 2;
    while (size < static_cast<int>(colours.size()))
        size *= 2;
    std::vector<GifColorType> c(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < colours.size(); ++i)
        c[i] = {static_cast<GifByteType>(colours[i] >> 16),
                static_cast<GifByteType>(colours[i] >> 8), static_cast<GifByteType>(colours[i])};
    return GifMakeMapObject(size, c.data());
}

Bytes makeGif(int screenWidth, int screenHeight, const std::vector<std::uint32_t>& globalMap,
              const std::vector<GifFrame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    // Requests the GIF89 version, which the graphic control extension belongs to.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = colourMap(globalMap);
    // Colour resolution 8 and background index 0.
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, global);
    for (const auto& f : frames) {
        if (f.transparent >= 0) {
            // Graphic control block: flag 1 marks a transparent index, the delay is 0 and the last
            // byte is that index.
            GifByteType gce[4] = {1, 0, 0, static_cast<GifByteType>(f.transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        }
        ColorMapObject* local = colourMap(f.localMap);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local);
        GifFreeMapObject(local);
        auto line = [&](int y) {
            // Each line is copied from indices, which must hold width * height entries, top row
            // first.
            std::vector<GifPixelType> l(f.indices.begin() + y * f.width,
                                        f.indices.begin() + (y + 1) * f.width);
            EGifPutLine(gif, l.data(), f.width);
        };
        if (f.interlaced) {
            // The four interlace passes send rows in the order 0, 4, 2, 6, 1, 3, 5 for a height of
            // 7.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < f.height; y += step[p])
                    line(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                line(y);
        }
    }
    GifFreeMapObject(global);
    // Closing writes the trailer and frees the handle; the bytes are already in out.
    EGifCloseFile(gif, &error);
    return out;
}

} // namespace dtk::picture::test
