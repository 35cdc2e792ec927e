// Any bytes and threshold through binarisation: an input already in two-colour form comes back
// unchanged; anything else gives a well-formed 8-bit BMP whose size fields match its length and
// whose pixels are those of the whole-picture road (the picture decoded whole, then every pixel
// put through the sum rule); binarising into a buffer kept from earlier inputs gives the same
// bytes. The sanitizers check that nothing is read outside the input.
#include "platform/picture/Picture.h"
#include "shared/image/Binarise.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
std::uint32_t le32(dtk::ByteView b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// What the binarisation reads in place instead of decoding: a 24-bit header whose rows lie
// wholly inside the input.
bool readInPlace(dtk::ByteView b) {
    if (b.size() < 30 || b[28] != 24 || b[29] != 0)
        return false;
    const auto width = static_cast<std::int32_t>(b.size() >= 22 ? le32(b, 18) : 0);
    const auto height = static_cast<std::int32_t>(b.size() >= 26 ? le32(b, 22) : 0);
    if (width < 0 || height < 0)
        return false;
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) & ~3ull;
    return le32(b, 10) + stride * static_cast<std::uint64_t>(height) <= b.size();
}

// The whole-picture road's pixels must be the output's, row for row (bottom-up).
void expectWholePictureRoad(dtk::ByteView image, int threshold, const dtk::Bytes& out) {
    const auto p = dtk::picture::decodePicture(image);
    if (!p) {
        if (out.size() != 1078)
            std::abort();
        return;
    }
    const int limit = 3 * (threshold > 255 ? 255 : (threshold < 0 ? 1 : threshold));
    const std::size_t stride = (static_cast<std::size_t>(p->width) + 3) & ~std::size_t{3};
    if (le32(out, 18) != static_cast<std::uint32_t>(p->width) ||
        le32(out, 22) != static_cast<std::uint32_t>(p->height) ||
        out.size() != 1078 + stride * static_cast<std::size_t>(p->height))
        std::abort();
    for (int y = 0; y < p->height; ++y) {
        const std::uint8_t* row =
            out.data() + 1078 + stride * static_cast<std::size_t>(p->height - 1 - y);
        for (int x = 0; x < p->width; ++x) {
            const std::uint8_t* px =
                p->bgr.data() + (static_cast<std::size_t>(y) * p->width + x) * 3;
            if (row[x] != (px[0] + px[1] + px[2] < limit ? 0 : 1))
                std::abort();
        }
        for (std::size_t pad = static_cast<std::size_t>(p->width); pad < stride; ++pad)
            if (row[pad] != 0)
                std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the threshold, covering the clamped ranges on both sides.
    const int threshold = static_cast<std::int16_t>(data[0] | data[1] << 8) % 400;
    const dtk::ByteView image(data + 2, size - 2);
    const dtk::Bytes out = dtk::image::binariseSheetImage(image, threshold);

    static dtk::Bytes kept; // bigger and smaller earlier outputs leave their bytes in it
    dtk::image::binariseSheetImageInto(image, threshold, kept);
    if (kept != out)
        std::abort();

    static constexpr std::uint8_t kBlackWhite[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    const bool alreadyBinarised = image.size() >= 62 && image[28] == 8 && image[29] == 0 &&
                                  std::equal(kBlackWhite, kBlackWhite + 8, image.begin() + 54);
    if (alreadyBinarised) {
        if (!std::equal(out.begin(), out.end(), image.begin(), image.end()))
            std::abort();
        return 0;
    }
    if (out.size() < 1078 || out[0] != 'B' || out[1] != 'M' || le32(out, 2) != out.size() ||
        le32(out, 34) != out.size() - 1078)
        std::abort();
    // Decoding the whole picture again is for pictures of a sensible size only.
    if (!readInPlace(image) && out.size() < (4u << 20))
        expectWholePictureRoad(image, threshold, out);
    return 0;
}
