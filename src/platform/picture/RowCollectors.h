#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/Picture.h"
#include "platform/picture/RowSink.h"

#include <cstddef>
#include <cstdint>

namespace dtk::picture::detail {

/// A sink that copies every pixel it gets into one whole picture in memory. Rows are addressed
/// top-down whatever their order in memory: a bottom-up BMP simply has a negative step.
class CollectingSink : public RowSink {
  public:
    void rows(int y, int count, const std::uint8_t* first, std::ptrdiff_t stride) override;
    void pixels(int y, const std::uint8_t* row, int firstX, int stepX) override;

  protected:
    /// Where row 0 starts and how far apart rows lie; set by begin() once memory is reserved.
    void place(int width, std::uint8_t* top, std::ptrdiff_t step);

  private:
    std::size_t rowBytes_ = 0;
    std::uint8_t* top_ = nullptr;
    std::ptrdiff_t step_ = 0;
};

/// Collects the picture in the top-down, unpadded layout of DecodedPicture.
class PictureCollector final : public CollectingSink {
  public:
    bool begin(int width, int height) override;
    DecodedPicture picture;
};

/// Collects the picture inside a 24-bit uncompressed bottom-up BMP file image.
class Bmp24Collector final : public CollectingSink {
  public:
    bool begin(int width, int height) override;
    Bytes file;
};

} // namespace dtk::picture::detail
