/*
 * Assertion helpers for the picture tests, all reading a decoded picture's packed
 * three-byte-per-pixel BGR buffer as 0xRRGGBB colours. expectDecodesTo runs decodePicture on a
 * file, checks its width, height and buffer length, and then compares each pixel with an expected
 * Rgb, using channelDistance against a per-channel tolerance. solid makes a one-colour Rgb to
 * compare against.
 */
#pragma once

#include "PictureWriters.h"
#include "platform/picture/Picture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace dtk::picture::test {

inline std::uint32_t pixel(const DecodedPicture& p, int x, int y) {
    // Pixels are stored blue, green, red, so byte 2 becomes the top (red) byte of the result.
    const std::uint8_t* px = p.bgr.data() + 3 * (static_cast<std::size_t>(y) * p.width + x);
    return static_cast<std::uint32_t>(px[2]) << 16 | static_cast<std::uint32_t>(px[1]) << 8 | px[0];
}

/// Largest difference of one channel between two 0xRRGGBB colours.
inline int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 24; s += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
    return worst;
}

/// Decodes and compares with the expected colours, each channel within `tolerance`.
inline void expectDecodesTo(const Bytes& file, const Rgb& expected, int tolerance = 0) {
    const auto p = decodePicture(file);
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(p->width, expected.width);
    ASSERT_EQ(p->height, expected.height);
    // The size checks stop the test before the pixel loop could read past the end of bgr.
    ASSERT_EQ(p->bgr.size(), static_cast<std::size_t>(expected.width) * expected.height * 3);
    int mismatches = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (channelDistance(pixel(*p, x, y), expected.at(x, y)) > tolerance &&
                ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << std::hex
                              << pixel(*p, x, y) << " want " << expected.at(x, y);
    EXPECT_EQ(mismatches, 0);
}

inline Rgb solid(int width, int height, std::uint32_t colour) {
    return Rgb{width, height,
               std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour)};
}

} // namespace dtk::picture::test
