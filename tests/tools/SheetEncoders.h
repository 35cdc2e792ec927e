#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/picture/Picture.h"

#include <string>

namespace dtk::testing {

// The picture file kinds the generator writes.
enum class SheetFormat {
    Bmp24,        // bottom-up, as scanners deliver
    Bmp24TopDown, // negative height
    Bmp8Grey,     // 8-bit with a 256-level grey palette
    Png,
    Jpeg,
    Gif,
};

// Encodes a picture; grey formats (8-bit BMP, GIF) take the green channel.
Bytes encodeSheet(const picture::DecodedPicture& picture, SheetFormat format);

// "bmp", "bmp-topdown", "bmp8", "png", "jpeg", "gif"; false for an unknown name.
bool parseSheetFormat(const std::string& name, SheetFormat& format);
std::string sheetFormatName(SheetFormat format);
std::string sheetFormatExtension(SheetFormat format);

} // namespace dtk::testing
