/*
 * Checks format detection by signature, the BMP writer encodeBmp24 and convertToBmp24. The
 * writer's header fields, row padding and bottom-up row order are checked byte by byte, then
 * decoded back. convertToBmp24 must equal decodePicture followed by encodeBmp24 for every fixture,
 * and must return empty on undecodable input.
 */
#include "Fixtures.h"
#include "PictureAsserts.h"

namespace dtk::picture::test {
namespace {

// Little-endian 32-bit read. The top byte is widened first, so a top byte of 0x80 or more stays
// unsigned.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(DetectFormat, BySignatureOnly) {
    // Detection needs the full signature. 'BM' is enough for BMP, but FF D8 alone is not enough
    // for JPEG, and PNG needs all eight bytes. Only GIF87a and GIF89a count, icons need type 1 or
    // 2, and PCX needs 0x0A with version 5, encoding 1 and 8 bits.
    const std::vector<std::pair<Bytes, PictureFormat>> cases = {
        {{}, PictureFormat::Unknown},
        {{'B'}, PictureFormat::Unknown},
        {{'B', 'M'}, PictureFormat::Bmp},
        {{0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {{0xFF, 0xD8}, PictureFormat::Unknown},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, PictureFormat::Png},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, PictureFormat::Unknown},
        {{'G', 'I', 'F', '8', '7', 'a'}, PictureFormat::Gif},
        {{'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::Gif},
        {{'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::Unknown},
        {{0, 0, 1, 0}, PictureFormat::Ico},
        {{0, 0, 2, 0}, PictureFormat::Cur},
        {{0, 0, 3, 0}, PictureFormat::Unknown},
        {{0x0A, 5, 1, 8}, PictureFormat::Pcx},
        {{0x0A, 5, 0, 8}, PictureFormat::Unknown}, // uncompressed PCX is not what writers make
        {{0x0A, 1, 1, 8}, PictureFormat::Unknown},
        {{0x0A, 5, 1, 3}, PictureFormat::Unknown},
    };
    for (const auto& [bytes, format] : cases)
        EXPECT_EQ(detectFormat(bytes), format) << bytes.size();
}

TEST(EncodeBmp24, HeaderPaddingAndBottomUpRows) {
    for (int width : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(width);
        DecodedPicture p{width, 2, {}};
        // Byte values i + 1 are all non-zero, so no pixel byte can be mistaken for the zero
        // padding.
        for (int i = 0; i < width * 2 * 3; ++i)
            p.bgr.push_back(static_cast<std::uint8_t>(i + 1));
        const Bytes bmp = encodeBmp24(p);
        // Rows round up to a multiple of 4 bytes: width 1 gives 3 -> 4, width 5 gives 15 -> 16.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
        ASSERT_EQ(bmp.size(), 54 + stride * 2);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(le32(bmp, 2), bmp.size());
        EXPECT_EQ(le32(bmp, 10), 54u);
        EXPECT_EQ(le32(bmp, 14), 40u);
        EXPECT_EQ(le32(bmp, 18), static_cast<std::uint32_t>(width));
        EXPECT_EQ(le32(bmp, 22), 2u); // positive: bottom-up
        EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
        EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
        EXPECT_EQ(le32(bmp, 30), 0u);
        EXPECT_EQ(le32(bmp, 34), stride * 2);
        // The first row in the file is the picture's bottom row; padding bytes are zero.
        for (std::size_t i = 0; i < stride; ++i) {
            // With height 2, the bytes from width*3 on are the picture's bottom row, which the
            // file stores first.
            const std::size_t bottom =
                i < static_cast<std::size_t>(width) * 3 ? p.bgr[width * 3 + i] : 0;
            const std::size_t top = i < static_cast<std::size_t>(width) * 3 ? p.bgr[i] : 0;
            EXPECT_EQ(bmp[54 + i], bottom);
            EXPECT_EQ(bmp[54 + stride + i], top);
        }
        // And the round trip gives the same pixels.
        const auto back = decodePicture(bmp);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->bgr, p.bgr);
    }
}

TEST(EncodeBmp24, RefusesPicturesThatDoNotHoldTheirPixels) {
    EXPECT_TRUE(encodeBmp24({}).empty());
    // A 2x2 picture needs 12 bytes, so 11 is refused; a negative width is refused even with 12.
    EXPECT_TRUE(encodeBmp24({2, 2, Bytes(11)}).empty());
    EXPECT_TRUE(encodeBmp24({-1, 2, Bytes(12)}).empty());
}

// Direct decoding into the BMP layout must give exactly what decoding then encoding gives.
TEST(ConvertToBmp24, SameAsDecodeThenEncodeForEveryFormat) {
    for (const auto& f : allFormatFixtures()) {
        SCOPED_TRACE(f.name);
        const auto decoded = decodePicture(f.bytes);
        ASSERT_TRUE(decoded.has_value());
        const Bytes bmp = convertToBmp24(f.bytes);
        ASSERT_FALSE(bmp.empty());
        EXPECT_EQ(bmp, encodeBmp24(*decoded));
        // Every fixture is built 13 x 7, so the size also shows that each file was read whole.
        EXPECT_EQ(decoded->width, 13);
        EXPECT_EQ(decoded->height, 7);
    }
}

TEST(ConvertToBmp24, UndecodableGivesEmpty) {
    EXPECT_TRUE(convertToBmp24({}).empty());
    EXPECT_TRUE(convertToBmp24(Bytes{'h', 'e', 'l', 'l', 'o'}).empty());
    EXPECT_FALSE(decodePicture(Bytes{}).has_value());
}

} // namespace
} // namespace dtk::picture::test
