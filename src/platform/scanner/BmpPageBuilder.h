#pragma once

#include "platform/bytes/Bytes.h"

#include <optional>
#include <vector>

namespace dtk::scanner {

// The layout of one frame of raw scanner data, as the device reports it.
struct FrameParameters {
    enum class Format { Gray, Rgb, Red, Green, Blue };
    Format format = Format::Gray;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1; // -1: unknown in advance (hand scanners); taken from the data
    int depth = 8;  // bits per sample: 1, 8 or 16
};

// A finished page: a whole BMP file image and its size in pixels.
struct BmpPage {
    Bytes file;
    int width = 0;
    int height = 0;
};

// Turns the raw frames of one scanned page into a BMP file image:
// 14-byte file header, 40-byte info header, colour table, bottom-up rows padded to 4 bytes.
// 1-bit grey (a set bit is black) becomes a 1-bit BMP with the palette white, black;
// 8- and 16-bit grey an 8-bit BMP with a grey ramp; colour, interleaved or as three
// single-colour frames, a 24-bit BMP. 16-bit samples (host byte order) keep their high byte.
// Only whole lines are used, so a short transfer gives a shorter page, never a read overrun.
class BmpPageBuilder {
  public:
    explicit BmpPageBuilder(int dotsPerInch = 0);

    // Adds one frame; false when its parameters cannot be turned into a page
    // (unknown depth, a line too short for its pixels, a colour repeated, sizes that disagree).
    bool addFrame(const FrameParameters& parameters, ByteView data);

    // The page from the frames added so far; nothing when they do not make a whole page.
    std::optional<BmpPage> finish() const;

  private:
    struct Frame {
        FrameParameters parameters;
        Bytes data;
        int lines = 0;
    };
    int dotsPerInch_;
    std::vector<Frame> frames_;
    bool failed_ = false;
};

} // namespace dtk::scanner
