// Any bytes through the picture decoder: it must refuse or decode, never crash, leak or hang.
// A decoded picture reaches a row sink pixel by pixel exactly once, the collected picture and
// the direct BMP conversion agree, and a PNG comes out as libpng's simplified reader reads it
// (save 16-bit interlaced files, which that reader merges wrongly).
#include "platform/picture/Picture.h"

#include <cstdlib>
#include <png.h>
#include <vector>

namespace {

// Counts every pixel it is handed; any pixel not handed over exactly once is a fault.
class CountingSink final : public dtk::picture::RowSink {
  public:
    bool begin(int width, int height) override {
        if (begun_++ != 0)
            std::abort();
        width_ = width;
        counts_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        return true;
    }
    void rows(int y, int count, const std::uint8_t*, std::ptrdiff_t) override {
        for (int i = 0; i < count; ++i)
            for (int x = 0; x < width_; ++x)
                take(y + i, x);
    }
    void pixels(int y, const std::uint8_t*, int firstX, int stepX) override {
        if (stepX < 1)
            std::abort();
        for (int x = firstX; x < width_; x += stepX)
            take(y, x);
    }
    bool everyPixelOnce() const {
        for (std::uint8_t c : counts_)
            if (c != 1)
                return false;
        return begun_ == 1;
    }

  private:
    void take(int y, int x) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x);
        if (y < 0 || x < 0 || at >= counts_.size() || ++counts_[at] > 1)
            std::abort();
    }
    int begun_ = 0;
    int width_ = 0;
    std::vector<std::uint8_t> counts_;
};

enum class Simplified { NotTried, Refused, Read };

// The simplified reader's picture, tried when the header declares at most four megapixels.
Simplified simplifiedRead(dtk::ByteView bytes, bool& sixteenBitInterlaced, dtk::Bytes& bgr) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Simplified::Refused;
    sixteenBitInterlaced =
        (image.format & PNG_FORMAT_FLAG_LINEAR) != 0 && bytes.size() > 28 && bytes[28] != 0;
    if (static_cast<std::uint64_t>(image.width) * image.height > (4u << 20)) {
        png_image_free(&image);
        return Simplified::NotTried;
    }
    image.format = PNG_FORMAT_BGR;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    bgr.assign(static_cast<std::size_t>(image.width) * 3 * image.height, 0);
    const png_color white{255, 255, 255};
    const int ok = png_image_finish_read(&image, &white, bgr.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0 ? Simplified::Read : Simplified::Refused;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dtk::ByteView bytes(data, size);
    const dtk::Bytes bmp = dtk::picture::convertToBmp24(bytes);
    // Checking agreement triples the work; skip it for the huge pictures a small lying file can
    // legitimately describe (a run-length bitmap of 200 megapixels), which would time out.
    if (bmp.size() >= (16u << 20))
        return 0;
    const auto decoded = dtk::picture::decodePicture(bytes);
    if (decoded.has_value() == bmp.empty())
        std::abort();
    if (decoded && dtk::picture::encodeBmp24(*decoded) != bmp)
        std::abort();
    if (decoded) {
        CountingSink sink;
        if (!dtk::picture::decodeRows(bytes, sink) || !sink.everyPixelOnce())
            std::abort();
    }
    if (dtk::picture::detectFormat(bytes) == dtk::picture::PictureFormat::Png) {
        bool sixteenBitInterlaced = false;
        dtk::Bytes reference;
        const Simplified s = simplifiedRead(bytes, sixteenBitInterlaced, reference);
        if (s != Simplified::NotTried && decoded.has_value() != (s == Simplified::Read))
            std::abort();
        if (s == Simplified::Read && !sixteenBitInterlaced && decoded->bgr != reference)
            std::abort();
    }
    return 0;
}
