// Any bytes through the picture decoder: it must refuse or decode, never crash, leak or hang,
// and the direct BMP conversion must agree with decode-then-encode.
#include "platform/picture/Picture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dtk::ByteView bytes(data, size);
    const dtk::Bytes bmp = dtk::picture::convertToBmp24(bytes);
    // Checking agreement triples the work; skip it for the huge pictures a small lying file can
    // legitimately describe (a run-length bitmap of 200 megapixels), which would time out.
    if (bmp.size() < (16u << 20)) {
        const auto decoded = dtk::picture::decodePicture(bytes);
        if (decoded.has_value() == bmp.empty())
            std::abort();
        if (decoded && dtk::picture::encodeBmp24(*decoded) != bmp)
            std::abort();
    }
    return 0;
}
