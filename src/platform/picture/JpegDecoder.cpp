#include "platform/picture/Decoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace dtk::picture::detail {

namespace {

// A progressive file needs a handful of scans; thousands of tiny scans are only a way to make
// decoding crawl, so they are refused.
constexpr int kMaxScans = 500;

struct Session {
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
};

[[noreturn]] void failHard(j_common_ptr cinfo) {
    auto* s = reinterpret_cast<Session*>(cinfo->err); // err is the first member
    std::longjmp(s->jump, 1);
}

// Warnings are silent, except those saying the compressed data ended before the picture did
// (a truncated file, or a frame larger than its scans): refused.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0 &&
        (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        failHard(cinfo);
}

void silent(j_common_ptr) {}

void onProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans)
        failHard(cinfo);
}

/// CMYK to BGR. Adobe writers store the inks inverted (255 = no ink), which is what nearly every
/// CMYK JPEG in the wild is; without the Adobe marker the values are plain ink amounts.
void cmykToBgr(const JSAMPLE* src, std::uint8_t* dst, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x) {
        unsigned c = src[4 * x], m = src[4 * x + 1], y = src[4 * x + 2], k = src[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[3 * x] = static_cast<std::uint8_t>((y * k + 127) / 255);
        dst[3 * x + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        dst[3 * x + 2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

} // namespace

/// JPEG through libjpeg-turbo, decoding straight into the target rows as blue, green, red.
/// Library errors come back through longjmp, so a damaged file is refused instead of aborting.
/// No C++ object with a destructor lives in this frame between setjmp and a possible longjmp.
bool decodeJpeg(ByteView file, PixelTarget& target) {
    jpeg_decompress_struct cinfo{};
    Session s{};
    cinfo.err = jpeg_std_error(&s.err);
    s.err.error_exit = failHard;
    s.err.emit_message = onMessage;
    s.err.output_message = silent;
    s.progress.progress_monitor = onProgress;

    if (setjmp(s.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &s.progress;
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!acceptableSize(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    const auto width = cinfo.output_width, height = cinfo.output_height;
    if (!target.allocate(static_cast<int>(width), static_cast<int>(height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < height) {
        const auto y = static_cast<int>(cinfo.output_scanline);
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            cmykToBgr(cmykRow[0], target.rows.row(y), width, cinfo.saw_Adobe_marker);
            continue;
        }
        // Hand libjpeg several rows at once where it can produce them (upsampled chroma).
        JSAMPROW rows[4];
        const unsigned count = std::min<unsigned>(4, height - cinfo.output_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = target.rows.row(y + static_cast<int>(i));
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace dtk::picture::detail
