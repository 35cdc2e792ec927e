/*
 * Converts the raw frames of one scanned page into an in-memory BMP file. addFrame checks each
 * frame's layout against its own line width and against the frames already held, then copies only
 * whole lines. The first rejected frame sets failed_, and from then on every later addFrame and
 * finish refuses. finish chooses one of four row writers from the first frame: line art, grey,
 * interleaved colour, or three colour planes. It sizes the page to the shortest frame, writes both
 * headers and any palette, then fills the rows bottom-up; being const, it can be called again.
 */
#include "platform/scanner/BmpPageBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dtk::scanner {

namespace {

using Format = FrameParameters::Format;

// Sizes of the file header and the info header; with the palette they give the pixel offset: 62
// for line art (2 entries), 1078 for grey (256), 54 for colour.
constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;

int channelsOf(Format format) {
    return format == Format::Rgb ? 3 : 1;
}

bool isPlane(Format format) {
    return format == Format::Red || format == Format::Green || format == Format::Blue;
}

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
}

// One sample as 8 bits: 16-bit samples keep their high byte, a 1-bit colour sample is off or
// full (in colour frames a set bit means full intensity; only grey line art is inverted).
std::uint8_t sample8(const std::uint8_t* row, int depth, int index) {
    // Bits are taken most significant first: index 10 reads bit 5 of byte 1.
    switch (depth) {
    case 1:
        return ((row[index / 8] >> (7 - index % 8)) & 1) != 0 ? 0xFF : 0x00;
    case 16: {
        std::uint16_t v = 0;
        std::memcpy(&v, row + 2 * static_cast<std::size_t>(index), sizeof v);
        return static_cast<std::uint8_t>(v >> 8);
    }
    default:
        return row[index];
    }
}

} // namespace

BmpPageBuilder::BmpPageBuilder(int dotsPerInch) : dotsPerInch_(dotsPerInch) {}

bool BmpPageBuilder::addFrame(const FrameParameters& parameters, ByteView data) {
    const auto fail = [this] {
        failed_ = true;
        return false;
    };
    if (failed_) {
        return false;
    }
    const int depth = parameters.depth;
    if ((depth != 1 && depth != 8 && depth != 16) || parameters.pixelsPerLine <= 0 ||
        parameters.bytesPerLine <= 0) {
        return fail();
    }
    // Computed in 64 bits so the product cannot overflow int, then rounded up to bytes: 100 RGB
    // pixels at 16 bits need 4800 bits, so bytesPerLine must be at least 600.
    const std::int64_t neededBits = std::int64_t{parameters.pixelsPerLine} *
                                    channelsOf(parameters.format) * std::int64_t{depth};
    if ((neededBits + 7) / 8 > parameters.bytesPerLine) {
        return fail();
    }
    // A single-colour plane may only join other planes of a different colour and the same width;
    // any other mix, and any frame after a non-plane frame, rejects the page.
    if (isPlane(parameters.format)) {
        for (const Frame& f : frames_) {
            if (!isPlane(f.parameters.format) || f.parameters.format == parameters.format ||
                f.parameters.pixelsPerLine != parameters.pixelsPerLine) {
                return fail();
            }
        }
    } else if (!frames_.empty()) {
        return fail();
    }

    const std::size_t bpl = static_cast<std::size_t>(parameters.bytesPerLine);
    // Whole lines only: 1000 bytes at 300 per line give 3 lines and the last 100 bytes are
    // dropped; a known line count caps the result further.
    std::size_t lines = data.size() / bpl;
    if (parameters.lines >= 0) {
        lines = std::min(lines, static_cast<std::size_t>(parameters.lines));
    }
    if (lines > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return fail();
    }
    Frame frame;
    frame.parameters = parameters;
    frame.lines = static_cast<int>(lines);
    frame.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(lines * bpl));
    frames_.push_back(std::move(frame));
    return true;
}

std::optional<BmpPage> BmpPageBuilder::finish() const {
    if (failed_ || frames_.empty()) {
        return std::nullopt;
    }
    const bool planar = isPlane(frames_.front().parameters.format);
    // addFrame already forbids repeated colours, so three planes are exactly red, green and blue.
    if (planar && frames_.size() != 3) {
        return std::nullopt;
    }
    const int width = frames_.front().parameters.pixelsPerLine;
    // The page is as tall as its shortest frame, so no plane is read past its own data.
    int height = frames_.front().lines;
    for (const Frame& f : frames_) {
        height = std::min(height, f.lines);
    }
    if (height <= 0) {
        return std::nullopt;
    }

    const FrameParameters& first = frames_.front().parameters;
    const bool lineArt = first.format == Format::Gray && first.depth == 1;
    const bool grey = first.format == Format::Gray;
    const std::uint16_t bitsPerPixel = lineArt ? 1 : grey ? 8 : 24;
    const std::uint32_t colours = lineArt ? 2 : grey ? 256 : 0;
    // Rows are padded to a multiple of 4 bytes: 10 pixels at 1 bit give 4 bytes, and at 24 bits
    // give 32 bytes.
    const std::uint64_t rowBytes =
        ((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(height);
    const std::uint64_t offset = fileHeaderSize + infoHeaderSize + 4ULL * colours;
    // The header stores the file size in 32 bits; anything past the signed maximum gives no page.
    if (offset + pixelBytes >
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }

    BmpPage page;
    page.width = width;
    page.height = height;
    Bytes& out = page.file;
    out.reserve(static_cast<std::size_t>(offset + pixelBytes));

    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(offset + pixelBytes));
    put16(out, 0);
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));

    // Rounded to nearest: 300 dpi gives (3,000,000 + 127) / 254 = 11811 pixels per metre; no dpi
    // writes zero.
    const auto pelsPerMetre = static_cast<std::uint32_t>(
        dotsPerInch_ > 0 ? (static_cast<std::int64_t>(dotsPerInch_) * 10000 + 127) / 254 : 0);
    put32(out, infoHeaderSize);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height)); // positive: rows run bottom-up
    put16(out, 1);
    put16(out, bitsPerPixel);
    put32(out, 0); // no compression
    put32(out, static_cast<std::uint32_t>(pixelBytes));
    put32(out, pelsPerMetre);
    put32(out, pelsPerMetre);
    put32(out, colours);
    put32(out, 0);

    if (lineArt) {
        put32(out, 0x00FFFFFF); // index 0: white
        put32(out, 0x00000000); // index 1: black, as the device's set bits mean
    } else if (grey) {
        // Palette entries are blue, green, red, reserved, so entry i is the grey i, i, i.
        for (std::uint32_t i = 0; i < 256; ++i) {
            put32(out, i << 16 | i << 8 | i);
        }
    }

    const std::size_t pixelStart = out.size();
    out.resize(pixelStart + static_cast<std::size_t>(pixelBytes), 0);
    for (int y = 0; y < height; ++y) {
        // Source line y goes to BMP row height-1-y, because a positive height makes the first
        // stored row the bottom one.
        std::uint8_t* dst =
            out.data() + pixelStart + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        const auto rowOf = [y](const Frame& f) {
            return f.data.data() + static_cast<std::size_t>(y) * f.parameters.bytesPerLine;
        };
        if (lineArt) {
            const std::uint8_t* src = rowOf(frames_.front());
            const int fullBytes = width / 8;
            std::memcpy(dst, src, static_cast<std::size_t>(fullBytes));
            if (width % 8 != 0) {
                // Bits past the last pixel are the device's line padding: keep them white.
                const auto mask = static_cast<std::uint8_t>(0xFF << (8 - width % 8));
                dst[fullBytes] = src[fullBytes] & mask;
            }
        } else if (grey) {
            const Frame& f = frames_.front();
            const std::uint8_t* src = rowOf(f);
            for (int x = 0; x < width; ++x) {
                dst[x] = sample8(src, f.parameters.depth, x);
            }
        } else if (!planar) {
            const Frame& f = frames_.front();
            const std::uint8_t* src = rowOf(f);
            // BMP pixels are stored blue, green, red, so the interleaved samples are written in
            // reverse order.
            for (int x = 0; x < width; ++x) {
                dst[3 * x + 0] = sample8(src, f.parameters.depth, 3 * x + 2);
                dst[3 * x + 1] = sample8(src, f.parameters.depth, 3 * x + 1);
                dst[3 * x + 2] = sample8(src, f.parameters.depth, 3 * x + 0);
            }
        } else {
            for (const Frame& f : frames_) {
                // Each plane fills one byte of every 3-byte pixel; a plane that is neither blue
                // nor green is red.
                const int channel = f.parameters.format == Format::Blue    ? 0
                                    : f.parameters.format == Format::Green ? 1
                                                                           : 2;
                const std::uint8_t* src = rowOf(f);
                for (int x = 0; x < width; ++x) {
                    dst[3 * x + channel] = sample8(src, f.parameters.depth, x);
                }
            }
        }
    }
    return page;
}

} // namespace dtk::scanner
