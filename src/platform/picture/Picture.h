#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/RowSink.h"

#include <optional>

namespace dtk::picture {

/// The picture kinds a sheet image may arrive in, told apart by their leading bytes.
enum class PictureFormat { Unknown, Bmp, Jpeg, Png, Gif, Ico, Cur, Pcx };

/// Largest picture accepted (width x height). Anything bigger is refused before any pixel
/// memory is reserved, so a small lying file cannot make us allocate gigabytes.
constexpr long long kMaxPicturePixels = 200'000'000;

/// Recognises a picture by its signature only; the rest of the file is not looked at.
PictureFormat detectFormat(ByteView bytes);

/// A decoded picture: rows top-down, 3 bytes per pixel in the order blue, green, red,
/// stride 3 * width with no padding.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    Bytes bgr;
};

/// Decodes any supported picture into `sink` a band of rows at a time; the decoders keep no
/// more than a few rows of their own (a JPEG stored in several scans needs its coefficients:
/// such a file is refused when it is too short to hold them, before they are reserved).
/// Transparent parts come out over white; an animated GIF gives its first frame; an icon gives
/// its largest image. False for empty, unknown, truncated, inconsistent, zero-sized or
/// over-large (> kMaxPicturePixels) input.
bool decodeRows(ByteView bytes, RowSink& sink);

/// decodeRows into one whole picture; nullopt where decodeRows fails.
std::optional<DecodedPicture> decodePicture(ByteView bytes);

/// A 24-bit uncompressed bottom-up BMP file image (14-byte file header, 40-byte info header,
/// rows padded to a multiple of 4 bytes).
Bytes encodeBmp24(const DecodedPicture& picture);

/// decodePicture followed by encodeBmp24, decoding straight into the BMP layout so that no
/// second copy of the pixels is made. Empty when the input cannot be decoded.
Bytes convertToBmp24(ByteView bytes);

} // namespace dtk::picture
