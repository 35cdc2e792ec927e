/*
 * Routes a byte buffer to the decoder its leading bytes pick, and offers three ways to take the
 * result. decodeRows streams rows into any RowSink, decodePicture gathers them into a top-down
 * DecodedPicture, and convertToBmp24 decodes straight into a BMP file image. encodeBmp24 feeds an
 * already decoded picture through the same BMP collector in one call, so both BMP paths share one
 * writer.
 */
#include "platform/picture/Picture.h"

#include "platform/picture/ByteReader.h"
#include "platform/picture/Decoders.h"
#include "platform/picture/RowCollectors.h"

#include <algorithm>

namespace dtk::picture {

namespace {

// False for a buffer shorter than the signature, so an empty buffer matches nothing.
bool startsWith(ByteView b, std::initializer_list<std::uint8_t> sig) {
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
}

} // namespace

// Signatures are tried in a fixed order and the first match wins; PCX comes last, being a loose
// header check rather than a magic string.
PictureFormat detectFormat(ByteView b) {
    if (startsWith(b, {'B', 'M'}))
        return PictureFormat::Bmp;
    if (startsWith(b, {0xFF, 0xD8, 0xFF}))
        return PictureFormat::Jpeg;
    if (startsWith(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return PictureFormat::Png;
    if (startsWith(b, {'G', 'I', 'F', '8', '7', 'a'}) ||
        startsWith(b, {'G', 'I', 'F', '8', '9', 'a'}))
        return PictureFormat::Gif;
    if (startsWith(b, {0, 0, 1, 0}))
        return PictureFormat::Ico;
    if (startsWith(b, {0, 0, 2, 0}))
        return PictureFormat::Cur;
    // PCX has no magic string: manufacturer 10, a known version, RLE encoding, a valid depth.
    if (b.size() >= 4 && b[0] == 0x0A && (b[1] == 0 || (b[1] >= 2 && b[1] <= 5)) && b[2] == 1 &&
        (b[3] == 1 || b[3] == 2 || b[3] == 4 || b[3] == 8))
        return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

bool decodeRows(ByteView bytes, RowSink& sink) {
    switch (detectFormat(bytes)) {
    case PictureFormat::Bmp:
        return detail::decodeBmp(bytes, sink);
    case PictureFormat::Jpeg:
        return detail::decodeJpeg(bytes, sink);
    case PictureFormat::Png:
        return detail::decodePng(bytes, sink);
    case PictureFormat::Gif:
        return detail::decodeGif(bytes, sink);
    case PictureFormat::Ico:
    case PictureFormat::Cur:
        return detail::decodeIcon(bytes, sink);
    case PictureFormat::Pcx:
        return detail::decodePcx(bytes, sink);
    case PictureFormat::Unknown:
        break;
    }
    return false;
}

std::optional<DecodedPicture> decodePicture(ByteView bytes) {
    detail::PictureCollector collector;
    // An empty pixel buffer also counts as failure, so a picture is returned only after begin()
    // accepted a size.
    if (!decodeRows(bytes, collector) || collector.picture.bgr.empty())
        return std::nullopt;
    return std::move(collector.picture);
}

Bytes encodeBmp24(const DecodedPicture& picture) {
    // Negative sizes are clamped to zero so the casts cannot wrap; the size check below refuses
    // them anyway.
    const auto w = static_cast<std::size_t>(std::max(picture.width, 0));
    const auto h = static_cast<std::size_t>(std::max(picture.height, 0));
    if (!detail::acceptableSize(picture.width, picture.height) || picture.bgr.size() < w * 3 * h)
        return {};
    detail::Bmp24Collector collector;
    if (!collector.begin(picture.width, picture.height))
        return {};
    // One call hands over every row, with stride 3 * width matching the unpadded DecodedPicture
    // layout.
    collector.rows(0, picture.height, picture.bgr.data(), static_cast<std::ptrdiff_t>(w) * 3);
    return std::move(collector.file);
}

Bytes convertToBmp24(ByteView bytes) {
    detail::Bmp24Collector collector;
    if (!decodeRows(bytes, collector))
        return {};
    return std::move(collector.file);
}

} // namespace dtk::picture
