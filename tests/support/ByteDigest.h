#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace dtk::testing {

// 64-bit FNV-1a folded over one or more byte strings: short enough to keep in a test as the
// record of a picture that an earlier version of the code produced.
class ByteDigest {
  public:
    void add(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t c : bytes) {
            h_ ^= c;
            h_ *= 0x100000001b3ull;
        }
    }
    void add(std::uint32_t v) {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 24)};
        add(b);
    }
    std::uint64_t value() const { return h_; }

    // The table line a test keeps for `name`: {"name", 0x0123456789abcdef},
    std::string tableLine(const std::string& name) const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%016" PRIx64, h_);
        return "{\"" + name + "\", " + buf + "},";
    }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

} // namespace dtk::testing
