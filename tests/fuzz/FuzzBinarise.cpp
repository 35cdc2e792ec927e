// Any bytes and threshold through binarisation: an input already in two-colour form comes back
// unchanged; anything else gives a well-formed 8-bit BMP whose size fields match its length.
// The sanitizers check that nothing is read outside the input.
#include "shared/image/Binarise.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
std::uint32_t le32(const dtk::Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the threshold, covering the clamped ranges on both sides.
    const int threshold = static_cast<std::int16_t>(data[0] | data[1] << 8) % 400;
    const dtk::ByteView image(data + 2, size - 2);
    const dtk::Bytes out = dtk::image::binariseSheetImage(image, threshold);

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
    return 0;
}
