#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/Picture.h"
#include "platform/picture/RowSink.h"

namespace dtk::picture::detail {

/// True when width x height is a picture we are willing to decode.
inline bool acceptableSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

// One decoder per format. Each checks everything it can before any pixel memory is needed,
// calls sink.begin() once and then hands over every pixel exactly once; false means
// undecodable (whatever reached the sink is then to be dropped).
bool decodeBmp(ByteView file, RowSink& sink);
bool decodeIcon(ByteView file, RowSink& sink);
bool decodePcx(ByteView file, RowSink& sink);
bool decodeJpeg(ByteView file, RowSink& sink);
bool decodePng(ByteView file, RowSink& sink);
bool decodeGif(ByteView file, RowSink& sink);

} // namespace dtk::picture::detail
