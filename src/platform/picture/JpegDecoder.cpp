#include "platform/picture/Decoders.h"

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

// A picture stored in several scans (progressive, or one component at a time) is decoded
// through a buffer of all its coefficients, 128 bytes for every 8 x 8 block of every component:
// 2 to 6 bytes a pixel. Every block costs each of its scans at least one bit, so a file shorter
// than one bit per block cannot hold such a picture: it is refused before that buffer is made,
// and a file of a few hundred bytes cannot make us reserve it for a huge declared size.
bool couldHoldItsScans(const jpeg_decompress_struct& c, std::size_t fileSize) {
    if (!c.progressive_mode && c.comps_in_scan >= c.num_components)
        return true; // one scan, decoded as it is read: no whole-picture buffer
    std::uint64_t blocks = 0;
    for (int i = 0; i < c.num_components; ++i)
        blocks += static_cast<std::uint64_t>(c.comp_info[i].width_in_blocks) *
                  c.comp_info[i].height_in_blocks;
    return static_cast<std::uint64_t>(fileSize) * 8 >= blocks;
}

// Rows asked of libjpeg at once: it gives up to one row group (at most 4 rows) a call.
constexpr int kBandRows = 4;

} // namespace

/// JPEG through libjpeg-turbo, decoding a few rows at a time into a band that the sink takes
/// from, as blue, green, red. Library errors come back through longjmp, so a damaged file is
/// refused instead of aborting. No C++ object with a destructor lives in this frame between
/// setjmp and a possible longjmp; the band lives in libjpeg's own memory pool.
bool decodeJpeg(ByteView file, RowSink& sink) {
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
    if (!acceptableSize(cinfo.image_width, cinfo.image_height) ||
        !couldHoldItsScans(cinfo, file.size())) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    const auto width = cinfo.output_width, height = cinfo.output_height;
    if (!sink.begin(static_cast<int>(width), static_cast<int>(height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * (cmyk ? 4 : 3);
    auto* band = static_cast<JSAMPLE*>((*cinfo.mem->alloc_large)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, stride * kBandRows));
    auto* bgr = cmyk ? static_cast<std::uint8_t*>((*cinfo.mem->alloc_large)(
                           reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, width * 3))
                     : nullptr;
    JSAMPROW rows[kBandRows];
    for (int i = 0; i < kBandRows; ++i)
        rows[i] = band + stride * static_cast<std::size_t>(i);
    while (cinfo.output_scanline < height) {
        const auto y = static_cast<int>(cinfo.output_scanline);
        const auto got = static_cast<int>(jpeg_read_scanlines(&cinfo, rows, kBandRows));
        if (!cmyk) {
            sink.rows(y, got, band, static_cast<std::ptrdiff_t>(stride));
            continue;
        }
        for (int i = 0; i < got; ++i) {
            cmykToBgr(rows[i], bgr, width, cinfo.saw_Adobe_marker);
            sink.rows(y + i, 1, bgr, 0);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace dtk::picture::detail
