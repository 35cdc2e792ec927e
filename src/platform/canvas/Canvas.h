#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/canvas/PaintSink.h"

#include <cstdint>
#include <vector>

namespace dtk {

// The backing image of the drawing panel: what the panel shows and what a snapshot reads.
// Pixels are 0xFFRRGGBB, rows top-down without padding, the memory layout of
// QImage::Format_RGB32, so a widget can wrap data() without copying.
class Canvas : public PaintSink {
  public:
    static constexpr int kDefaultWidth = 542;
    static constexpr int kDefaultHeight = 625;

    // A white canvas; sizes below 1 become 1.
    explicit Canvas(int width = kDefaultWidth, int height = kDefaultHeight);

    // Draws the whole picture stretched over the whole canvas by area averaging (see
    // StretchDraw.h). Undecodable bytes or a picture without pixels leave the canvas unchanged;
    // returns whether anything was drawn.
    bool drawPicture(ByteView image);

    // The canvas as a 24-bit uncompressed bottom-up BMP file image.
    Bytes snapshot() const;

    // Paints one pixel with a COLORREF (0x00BBGGRR); positions outside are ignored.
    void setPixel(int x, int y, std::uint32_t colorref) override;

    // The pixel at (x, y) as 0xFFRRGGBB; 0 outside.
    std::uint32_t pixelRgb(int x, int y) const;

    // Fills the canvas with white.
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* data() const { return pixels_.data(); }
    int bytesPerLine() const { return width_ * 4; }

  private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace dtk
