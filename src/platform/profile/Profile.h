#pragma once

#include <string>
#include <string_view>

namespace dtk::profile {

// Private-profile (ini) files as the Windows profile functions read and write them. The file
// is GBK on disk (or UTF-8 when it starts with a UTF-8 byte-order mark); section, key and
// value are UTF-8 in the program.
//
// Reading rules: section and key names match without regard to ASCII case; spaces and tabs
// around names and values are ignored, and one pair of quotes around a value is removed;
// lines before the first section belong to no section; the first section of a name is the
// one searched, and in it the first line with the key wins; a line without "=" is no key.
// CRLF and LF endings, a UTF-8 byte-order mark, very long lines and invalid GBK bytes (read
// as U+FFFD) are all accepted.

// iniRead: the value of `key` in `section`, or `defaultValue` when the file, the section or
// the key is missing (or the file cannot be read).
std::string iniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view defaultValue);

// iniWrite: sets `key` in `section` to `value`. The first line holding the key is replaced;
// a missing key is added after the last entry of the section, a missing section is appended
// at the end, a missing file is created. Every other line keeps its bytes. The new file
// replaces the old one in one rename, so a crash leaves either the old or the new file.
// False when the file cannot be written, or when a name or value cannot be stored (a line
// break in any of them, "=" or "]" in the key, a character GBK cannot express).
bool iniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value);

} // namespace dtk::profile
