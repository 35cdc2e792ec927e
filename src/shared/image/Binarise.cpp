#include "shared/image/Binarise.h"

#include "platform/bitmap/Bmp24.h"
#include "platform/picture/Picture.h"
#include "shared/image/BinariseRow.h"
#include "shared/image/BinarisingSink.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace dtk::image {

namespace {

std::int16_t bitCount(ByteView b) {
    return static_cast<std::int16_t>(bmp::readU16(b, 28));
}

bool isBinarised(ByteView b) {
    return bitCount(b) == 8 && b.size() >= kPaletteOffset + kBlackWhitePalette.size() &&
           std::equal(kBlackWhitePalette.begin(), kBlackWhitePalette.end(),
                      b.begin() + kPaletteOffset);
}

// A 24-bit header (bit count 24 at offset 28) whose width and height are not negative and
// whose pixel data, as the header places it, lies wholly inside the bytes. Such an input is
// read in place, exactly as its header says; nothing else is trusted.
bool inPlace24(ByteView b, std::int32_t& width, std::int32_t& height, std::size_t& offset) {
    if (bitCount(b) != 24)
        return false;
    width = bmp::readI32(b, 18);
    height = bmp::readI32(b, 22);
    offset = bmp::readU32(b, 10);
    if (width < 0 || height < 0)
        return false;
    const std::uint64_t end =
        static_cast<std::uint64_t>(offset) +
        static_cast<std::uint64_t>(bmp::stride24(width)) * static_cast<std::uint64_t>(height);
    return end <= b.size();
}

bool overlaps(ByteView image, const Bytes& out) {
    const std::less<const std::uint8_t*> before;
    return !image.empty() && !out.empty() && !before(image.data(), out.data()) &&
           before(image.data(), out.data() + out.size());
}

} // namespace

void binariseSheetImageInto(ByteView image, int threshold, Bytes& out) {
    if (overlaps(image, out)) {
        out = binariseSheetImage(image, threshold);
        return;
    }
    if (isBinarised(image)) {
        out.assign(image.begin(), image.end());
        return;
    }

    if (threshold > 255)
        threshold = 255;
    if (threshold < 0)
        threshold = 1;
    const int darkLimit = 3 * threshold;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t offset = 0;
    if (inPlace24(image, width, height, offset)) {
        // The rows lie bottom-up in the input as in the output. A header can claim a billion
        // empty rows; there is nothing to write for them.
        const std::size_t stride = startBinarisedImage(out, width, height);
        if (width == 0)
            return;
        const std::size_t srcStride = bmp::stride24(width);
        for (std::int32_t k = 0; k < height; ++k)
            binariseRow(image.data() + offset + srcStride * static_cast<std::size_t>(k),
                        out.data() + kBinarisedHeaderSize + stride * static_cast<std::size_t>(k),
                        static_cast<std::size_t>(width), darkLimit);
        return;
    }

    // Every other input is decoded, each band of rows binarised as the decoder hands it over.
    BinarisingSink sink(out, darkLimit);
    if (!picture::decodeRows(image, sink)) {
        // A picture that failed part-way may have sized the buffer for a huge declared size:
        // give that memory back rather than keep it for the next sheet.
        Bytes empty;
        startBinarisedImage(empty, 0, 0);
        out.swap(empty);
    }
}

Bytes binariseSheetImage(ByteView image, int threshold) {
    Bytes out;
    binariseSheetImageInto(image, threshold, out);
    return out;
}

} // namespace dtk::image
