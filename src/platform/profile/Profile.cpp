/*
 * Reads and edits ini files while keeping every untouched byte. splitLines indexes the raw bytes
 * into lines, and parseLine decodes one line from UTF-8 or GBK and classifies it as a section
 * header, an entry or other. locate scans those lines for the first matching section and its first
 * matching key. iniRead returns that entry's value with quotes stripped; iniWrite validates and
 * encodes the new line, splices it into the byte string where locate points, and replaces the file
 * in one step.
 */
#include "platform/profile/Profile.h"

#include "platform/files/Files.h"
#include "platform/text/Text.h"

#include <optional>
#include <vector>

namespace dtk::profile {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One line of the file as byte offsets: [begin, contentEnd) is the text without its line
// ending, [contentEnd, end) the "\r\n" or "\n" (empty for a last line without one).
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

enum class Kind { Other, Section, Entry };

struct ParsedLine {
    Kind kind = Kind::Other;
    std::string name;  // section name or key, trimmed
    std::string value; // entry value, trimmed
};

struct ProfileFile {
    std::string bytes;
    bool utf8 = false; // a UTF-8 byte-order mark: the file is UTF-8, not GBK
    std::vector<Line> lines;
};

// Only spaces and tabs are stripped; other whitespace stays part of the text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Only A to Z are folded, so bytes of 0x80 and up, such as UTF-8 letters, must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

ProfileFile splitLines(std::string bytes) {
    ProfileFile file;
    file.bytes = std::move(bytes);
    std::size_t pos = 0;
    // The mark is skipped, so line offsets start after it and it is never part of any line's text.
    if (std::string_view(file.bytes).substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        file.utf8 = true;
        pos = kUtf8Bom.size();
    }
    // "\n" never occurs inside a GBK character (trail bytes are 0x40 and up), so splitting
    // the raw bytes is safe.
    while (pos < file.bytes.size()) {
        Line line;
        line.begin = pos;
        const auto nl = file.bytes.find('\n', pos);
        if (nl == std::string::npos) {
            line.contentEnd = line.end = file.bytes.size();
        } else {
            line.end = nl + 1;
            // Only a '\r' directly before the '\n' belongs to the line ending; for "a\r\nb" the
            // lines are {0, 1, 3} and {3, 4, 4}.
            line.contentEnd = (nl > pos && file.bytes[nl - 1] == '\r') ? nl - 1 : nl;
        }
        // An empty file, or one holding only the mark, yields no lines.
        file.lines.push_back(line);
        pos = line.end;
    }
    return file;
}

ParsedLine parseLine(const ProfileFile& file, const Line& line) {
    const std::string_view raw(file.bytes.data() + line.begin, line.contentEnd - line.begin);
    const std::string decoded = file.utf8 ? text::sanitiseUtf8(raw) : text::gbkToUtf8Lossy(raw);
    const std::string_view s = trim(decoded);
    ParsedLine parsed;
    if (!s.empty() && s.front() == '[') {
        // The last ']' closes the name, so "[a]b]" is section "a]b"; a '[' line with no ']' is
        // then checked for '=' like any other line.
        const auto close = s.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            parsed.kind = Kind::Section;
            parsed.name = std::string(trim(s.substr(1, close - 1)));
            return parsed;
        }
    }
    // Split at the first '=', so the value may itself contain '='.
    const auto eq = s.find('=');
    if (eq == std::string_view::npos) {
        return parsed;
    }
    parsed.kind = Kind::Entry;
    parsed.name = std::string(trim(s.substr(0, eq)));
    parsed.value = std::string(trim(s.substr(eq + 1)));
    return parsed;
}

// Where a key sits: the index of the section header and of the entry line, if any, and the
// last non-blank line of the section (where a new key goes).
struct Location {
    std::optional<std::size_t> section;
    std::optional<std::size_t> entry;
    std::size_t lastLineOfSection = 0;
    std::string value;
};

Location locate(const ProfileFile& file, std::string_view section, std::string_view key) {
    Location where;
    bool inside = false;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const ParsedLine parsed = parseLine(file, file.lines[i]);
        if (parsed.kind == Kind::Section) {
            if (inside) {
                break; // only the first section of the name is searched
            }
            if (equalsIgnoringAsciiCase(parsed.name, section)) {
                inside = true;
                where.section = i;
                where.lastLineOfSection = i;
            }
            continue;
        }
        if (!inside) {
            continue;
        }
        const Line& line = file.lines[i];
        // Blankness is judged on the raw bytes; comments and other non-blank lines also move the
        // insertion point, while trailing blank lines do not.
        if (!trim(std::string_view(file.bytes).substr(line.begin, line.contentEnd - line.begin))
                 .empty()) {
            where.lastLineOfSection = i;
        }
        // Only the first matching entry is recorded; later duplicates are ignored.
        if (parsed.kind == Kind::Entry && !where.entry &&
            equalsIgnoringAsciiCase(parsed.name, key)) {
            where.entry = i;
            where.value = parsed.value;
        }
    }
    return where;
}

std::string stripQuotes(std::string value) {
    // Strips only a matching pair, so a lone quote or 'x" is returned as is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view lineEndingOf(const ProfileFile& file) {
    for (const Line& line : file.lines) {
        if (line.end > line.contentEnd) {
            // The first line that has an ending decides; a two-byte ending is "\r\n".
            return line.end - line.contentEnd == 2 ? "\r\n" : "\n";
        }
    }
    return "\r\n"; // what the Windows profile functions write
}

} // namespace

std::string iniRead(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view defaultValue) {
    const auto bytes = files::tryReadFile(path);
    // A missing or unreadable file gives the default.
    if (!bytes) {
        return std::string(defaultValue);
    }
    const ProfileFile file = splitLines(std::string(bytes->begin(), bytes->end()));
    const Location where = locate(file, section, key);
    if (!where.entry) {
        return std::string(defaultValue);
    }
    return stripQuotes(where.value);
}

bool iniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value) {
    // Names that would not read back the same are refused: a key with '=' would split there, and
    // names with surrounding spaces or tabs would be trimmed.
    if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || trim(key) != key || trim(section) != section) {
        return false;
    }
    std::string original;
    if (const auto bytes = files::tryReadFile(path)) {
        original.assign(bytes->begin(), bytes->end());
    } else if (files::fileExists(path)) {
        return false; // there but unreadable: never replace what could not be read
    }
    // With no file, the empty string yields no lines and no mark, so the new file is GBK with
    // "\r\n" endings.
    ProfileFile file = splitLines(std::move(original));

    auto encode = [&](std::string_view utf8) -> std::optional<std::string> {
        if (file.utf8) {
            return std::string(utf8);
        }
        // A failed GBK conversion makes the whole write fail below.
        return text::utf8ToGbk(utf8);
    };
    const auto entry = encode(std::string(key) + "=" + std::string(value));
    const auto header = encode("[" + std::string(section) + "]");
    if (!entry || !header) {
        return false;
    }
    const std::string eol(lineEndingOf(file));
    const Location where = locate(file, section, key);
    std::string& bytes = file.bytes;

    if (where.entry) {
        const Line& line = file.lines[*where.entry];
        // Only the line's text is replaced, so its original line ending stays.
        bytes.replace(line.begin, line.contentEnd - line.begin, *entry);
    } else if (where.section) {
        const Line& last = file.lines[where.lastLineOfSection];
        std::string insert;
        if (last.end == last.contentEnd) {
            insert += eol; // the section's last line ends the file without a line break
        }
        insert += *entry + eol;
        // Inserting after the last non-blank line leaves any blank lines that ended the section
        // after the new entry.
        bytes.insert(last.end, insert);
    } else {
        const std::size_t contentStart = file.utf8 ? kUtf8Bom.size() : 0;
        // A file holding only the mark gets no leading line break; any other file not ending in
        // '\n' gets one before the new section.
        if (bytes.size() > contentStart && bytes.back() != '\n') {
            bytes += eol;
        }
        bytes += *header + eol + *entry + eol;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return files::replaceFileAtomically(path, ByteView(data, bytes.size()));
}

} // namespace dtk::profile
