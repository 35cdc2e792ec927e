#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/PixelTarget.h"

namespace dtk::picture::detail {

// One decoder per format. Each checks its header, calls target.allocate() once and fills every
// row; false means undecodable (whatever was written to the target is then to be dropped).
bool decodeBmp(ByteView file, PixelTarget& target);
bool decodeIcon(ByteView file, PixelTarget& target);
bool decodePcx(ByteView file, PixelTarget& target);
bool decodeJpeg(ByteView file, PixelTarget& target);
bool decodePng(ByteView file, PixelTarget& target);
bool decodeGif(ByteView file, PixelTarget& target);

} // namespace dtk::picture::detail
