/*
 * Judges by its tail bytes alone whether a file name is taken as a picture, lowercasing ASCII only
 * and searching for each extension from a fixed distance before the end.
 */
#include "picture/PictureFileName.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace dtk::picture {

namespace {

// findText, ASCII case ignored, forward from the 1-based `start` (below 1 searches from the
// first byte).
bool foundFrom(const std::string& lowerName, std::string_view sought, long start) {
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    return lowerName.find(sought, from) != std::string::npos;
}

} // namespace

bool isPictureFileName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    const long length = static_cast<long>(lower.size());
    // For "a.png", which has length 5, the search starts at 1-based position 2 (0-based 1) and
    // finds "png" at index 2.
    return foundFrom(lower, "bmp", length - 3) || foundFrom(lower, "jpg", length - 3) ||
           foundFrom(lower, "jpeg", length - 3) || foundFrom(lower, "gif", length - 4) ||
           foundFrom(lower, "png", length - 3);
}

} // namespace dtk::picture
