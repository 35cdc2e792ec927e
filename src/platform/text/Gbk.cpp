#include "platform/text/Text.h"

#include <cerrno>
#include <iconv.h>

namespace dtk::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// One iconv descriptor per call keeps this free of shared state; the cost is small next to
// the file I/O around every use.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns the errno that stopped it (0 when all was done)
    // and leaves `in` at the first unconverted byte.
    int run(std::string_view& in, std::string& out) {
        char buffer[4096];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int err = r == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            if (err != 0 && err != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return err;
            }
        }
        return 0;
    }

  private:
    iconv_t cd_;
};

std::optional<std::string> convertStrict(const char* to, const char* from, std::string_view in) {
    Converter c(to, from);
    if (!c.ok()) {
        return std::nullopt;
    }
    std::string out;
    if (c.run(in, out) != 0) {
        return std::nullopt;
    }
    return out;
}

std::string convertLossy(const char* from, std::string_view in) {
    Converter c("UTF-8", from);
    std::string out;
    if (!c.ok()) {
        return out;
    }
    while (!in.empty()) {
        if (c.run(in, out) == 0) {
            break;
        }
        out.append(kReplacement);
        in.remove_prefix(1);
    }
    return out;
}

} // namespace

std::optional<std::string> gbkToUtf8(std::string_view gbk) {
    return convertStrict("UTF-8", "GBK", gbk);
}

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    return convertStrict("GBK", "UTF-8", utf8);
}

std::string gbkToUtf8Lossy(std::string_view gbk) {
    return convertLossy("GBK", gbk);
}

std::string sanitiseUtf8(std::string_view bytes) {
    return convertLossy("UTF-8", bytes);
}

} // namespace dtk::text
