#include "shared/image/Binarise.h"

#include "platform/bitmap/Bmp24.h"
#include "platform/picture/Picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dtk::image {

namespace {

constexpr std::array<std::uint8_t, 8> kBlackWhitePalette{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
constexpr std::size_t kPaletteOffset = 54;

std::int16_t bitCount(ByteView b) {
    return static_cast<std::int16_t>(bmp::readU16(b, 28));
}

bool isBinarised(ByteView b) {
    return bitCount(b) == 8 && b.size() >= kPaletteOffset + kBlackWhitePalette.size() &&
           std::equal(kBlackWhitePalette.begin(), kBlackWhitePalette.end(),
                      b.begin() + kPaletteOffset);
}

// The output image: header, the two-colour palette and zeroed rows, all at the final size.
struct Output {
    Bytes bytes;
    std::size_t stride = 0;
};

Output newOutput(std::int32_t width, std::int32_t height) {
    Output out;
    out.stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    const std::size_t dataSize = out.stride * static_cast<std::size_t>(height);
    out.bytes.assign(static_cast<std::size_t>(kBinarisedHeaderSize) + dataSize, 0);
    Bytes& b = out.bytes;
    b[0] = 'B';
    b[1] = 'M';
    bmp::writeU32(b, 2, static_cast<std::uint32_t>(b.size()));
    bmp::writeU32(b, 10, kBinarisedHeaderSize);
    bmp::writeU32(b, 14, 40);
    bmp::writeU32(b, 18, static_cast<std::uint32_t>(width));
    bmp::writeU32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1; // planes
    b[28] = 8; // bits per pixel
    bmp::writeU32(b, 34, static_cast<std::uint32_t>(dataSize));
    std::memcpy(b.data() + kPaletteOffset, kBlackWhitePalette.data(), kBlackWhitePalette.size());
    return out;
}

// One row of blue, green, red triples into 0 (dark) / 1 (light) bytes.
void binariseRow(const std::uint8_t* src, std::uint8_t* dst, std::size_t width, int darkLimit) {
    for (std::size_t x = 0; x < width; ++x, src += 3)
        dst[x] = (src[0] + src[1] + src[2] < darkLimit) ? 0 : 1;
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

} // namespace

Bytes binariseSheetImage(ByteView image, int threshold) {
    if (isBinarised(image))
        return Bytes(image.begin(), image.end());

    if (threshold > 255)
        threshold = 255;
    if (threshold < 0)
        threshold = 1;
    const int darkLimit = 3 * threshold;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t offset = 0;
    if (inPlace24(image, width, height, offset)) {
        Output out = newOutput(width, height);
        const std::size_t srcStride = bmp::stride24(width);
        for (std::int32_t k = 0; k < height; ++k)
            binariseRow(image.data() + offset + srcStride * static_cast<std::size_t>(k),
                        out.bytes.data() + kBinarisedHeaderSize +
                            out.stride * static_cast<std::size_t>(k),
                        static_cast<std::size_t>(width), darkLimit);
        return std::move(out.bytes);
    }

    // Every other input is decoded; the decoded rows are top-down, the output bottom-up.
    const auto decoded = picture::decodePicture(image);
    if (!decoded)
        return newOutput(0, 0).bytes;
    Output out = newOutput(decoded->width, decoded->height);
    const std::size_t srcStride = static_cast<std::size_t>(decoded->width) * 3;
    for (int y = 0; y < decoded->height; ++y)
        binariseRow(decoded->bgr.data() + srcStride * static_cast<std::size_t>(y),
                    out.bytes.data() + kBinarisedHeaderSize +
                        out.stride * static_cast<std::size_t>(decoded->height - 1 - y),
                    static_cast<std::size_t>(decoded->width), darkLimit);
    return std::move(out.bytes);
}

} // namespace dtk::image
