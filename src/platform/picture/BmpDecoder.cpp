#include "platform/picture/ByteReader.h"
#include "platform/picture/Decoders.h"
#include "platform/picture/Dib.h"

namespace dtk::picture::detail {

/// A BMP file is a 14-byte file header ("BM", size, reserved, pixel offset) and a DIB.
bool decodeBmp(ByteView file, RowSink& sink) {
    constexpr std::size_t kFileHeader = 14;
    if (!has(file, 0, kFileHeader + 4))
        return false;
    return decodeDib(file, kFileHeader, std::size_t{u32(file, 10)}, false, sink).has_value();
}

} // namespace dtk::picture::detail
