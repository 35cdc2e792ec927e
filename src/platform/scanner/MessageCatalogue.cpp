#include "platform/scanner/MessageCatalogue.h"

#include "platform/files/Files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <libintl.h>
#include <optional>
#include <string_view>

namespace dtk::scanner {

namespace {

constexpr std::uint32_t magic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;
// Magic, revision, entry count, the two tables' offsets, the hash table's size and offset.
constexpr std::size_t headerSize = 28;

std::uint32_t swapped(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

class Reader {
  public:
    Reader(ByteView bytes, bool swap) : bytes_(bytes), swap_(swap) {}

    std::optional<std::uint32_t> word(std::uint64_t at) const {
        if (at > bytes_.size() || bytes_.size() - at < 4) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        std::memcpy(&v, bytes_.data() + at, 4);
        return swap_ ? swapped(v) : v;
    }

    // The string described by entry `index` of the table at `table` (length, offset), up to
    // its first NUL: a plural entry keeps its singular form, as gettext looks it up. Every
    // string ends in a NUL inside the file, as msgfmt writes it.
    std::optional<std::string_view> string(std::uint32_t table, std::uint32_t index) const {
        const std::uint64_t at = std::uint64_t{table} + std::uint64_t{index} * 8;
        const auto length = word(at);
        const auto offset = word(at + 4);
        if (!length || !offset || *offset >= bytes_.size() || bytes_.size() - *offset <= *length ||
            bytes_[*offset + *length] != 0) {
            return std::nullopt;
        }
        std::string_view s(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
        return s.substr(0, s.find('\0'));
    }

  private:
    ByteView bytes_;
    bool swap_;
};

// Whether the catalogue header's "Content-Type: ...; charset=X" names UTF-8 (or no charset,
// which gettext reads as the same).
bool isUtf8Header(std::string_view header) {
    constexpr std::string_view key = "charset=";
    const std::size_t at = header.find(key);
    if (at == std::string_view::npos) {
        return true;
    }
    std::string_view name = header.substr(at + key.size());
    name = name.substr(0, name.find_first_of(" \t\r\n;"));
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "utf-8" || lower == "utf8";
}

} // namespace

MessageCatalogue MessageCatalogue::fromBytes(ByteView mo) {
    MessageCatalogue catalogue;
    if (mo.size() < headerSize) {
        return catalogue;
    }
    std::uint32_t first = 0;
    std::memcpy(&first, mo.data(), 4);
    if (first != magic && first != swappedMagic) {
        return catalogue;
    }
    const Reader reader(mo, first == swappedMagic);
    const auto revision = reader.word(4);
    const auto count = reader.word(8);
    const auto originals = reader.word(12);
    const auto translations = reader.word(16);
    if (!revision || !count || !originals || !translations || (*revision >> 16) > 1) {
        return catalogue;
    }
    std::unordered_map<std::string, std::string> entries;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = reader.string(*originals, i);
        const auto translation = reader.string(*translations, i);
        if (!original || !translation) {
            return catalogue; // a damaged catalogue is not trusted at all
        }
        if (original->empty()) {
            if (!isUtf8Header(*translation)) {
                return catalogue;
            }
            continue; // the header is no translation of the empty text
        }
        if (!translation->empty()) {
            entries.emplace(*original, *translation);
        }
    }
    catalogue.translations_ = std::move(entries);
    return catalogue;
}

MessageCatalogue MessageCatalogue::installed(const char* domain, const char* language) {
    // With no folder given, bindtextdomain only tells where gettext would look.
    const char* folder = bindtextdomain(domain, nullptr);
    if (!folder) {
        return {};
    }
    const std::string path =
        files::joinPath(files::joinPath(files::joinPath(folder, language), "LC_MESSAGES"),
                        domain + std::string(".mo"));
    const std::optional<Bytes> bytes = files::tryReadFile(path);
    return bytes ? fromBytes(*bytes) : MessageCatalogue{};
}

QString MessageCatalogue::translate(const QString& text) const {
    if (text.isEmpty() || translations_.empty()) {
        return text;
    }
    const auto it = translations_.find(text.toStdString());
    return it == translations_.end() ? text : QString::fromStdString(it->second);
}

} // namespace dtk::scanner
