#include "platform/bitmap/Bmp24.h"

#include <cstdint>
#include <cstdlib>

namespace dtk::bmp {

Bytes newBmp24(int width, int height) {
    const std::size_t dataSize = stride24(width) * static_cast<std::size_t>(height);
    Bytes file(kHeaderSize24 + dataSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    writeU32(file, 2, static_cast<std::uint32_t>(file.size()));
    writeU32(file, 10, kHeaderSize24);
    writeU32(file, 14, 40);
    writeU32(file, 18, static_cast<std::uint32_t>(width));
    writeU32(file, 22, static_cast<std::uint32_t>(height));
    file[26] = 1;  // planes
    file[28] = 24; // bits per pixel
    writeU32(file, 34, static_cast<std::uint32_t>(dataSize));
    return file;
}

bool viewBmp24(ByteView b, Bmp24View& view) {
    if (b.size() < kHeaderSize24 || b[0] != 'B' || b[1] != 'M')
        return false;
    if (readU32(b, 14) < 40 || readU16(b, 28) != 24 || readU32(b, 30) != 0)
        return false;
    const std::int32_t width = readI32(b, 18);
    const std::int32_t height = readI32(b, 22);
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    view.width = width;
    view.height = std::abs(height);
    view.topDown = height < 0;
    view.dataOffset = readU32(b, 10);
    view.stride = stride24(width);
    const std::uint64_t end =
        static_cast<std::uint64_t>(view.dataOffset) +
        static_cast<std::uint64_t>(view.stride) * static_cast<std::uint64_t>(view.height);
    return end <= b.size();
}

} // namespace dtk::bmp
