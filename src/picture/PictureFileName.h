#pragma once

#include <string_view>

namespace dtk::picture {

// Whether a dropped file's name ends like a picture: ignoring ASCII case, "bmp", "jpg" or
// "png" begins at one of its last four bytes ("x.bmpz" and "abmp" pass), "jpeg" is its last
// four bytes, or "gif" begins at one of its last five. No dot is required; a name of two
// bytes or fewer never passes. UTF-8 continuation bytes are never ASCII, so a byte search
// cannot match inside a multi-byte character.
bool isPictureFileName(std::string_view name);

} // namespace dtk::picture
