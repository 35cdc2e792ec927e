#pragma once

#include <cstdint>

namespace dtk {

// Something pixels can be painted on (the drawing panel's backing image, or a test recorder).
class PaintSink {
  public:
    virtual ~PaintSink() = default;
    // colorref is 0x00BBGGRR; positions outside the surface are ignored.
    virtual void setPixel(int x, int y, std::uint32_t colorref) = 0;
};

} // namespace dtk
