// Binarisation takes a decoded picture a band of rows at a time, as the decoder hands the rows
// over. Earlier the picture was decoded whole and then binarised. These tests hold the banded
// road to the bytes of the whole-picture road on every format and size of the test sheets:
// against that road run here, and against digests of what the program gave when it still took
// the whole-picture road (binarised image and canvas both).
#include "ByteDigest.h"
#include "SheetEncoders.h"
#include "SheetGenerator.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Bmp24.h"
#include "platform/canvas/Canvas.h"
#include "platform/picture/Picture.h"
#include "shared/image/Binarise.h"
#include "shared/image/ShowSheet.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace dtk::image {
namespace {

using recognition::LayoutMode;
using testing::SheetFormat;

// The whole-picture road: decode the whole picture, then put every pixel through the sum rule
// into a two-colour BMP laid out as the binarisation lays it out.
Bytes wholePictureRoad(ByteView file, int threshold) {
    const int limit = 3 * (threshold > 255 ? 255 : (threshold < 0 ? 1 : threshold));
    const auto p = picture::decodePicture(file);
    const int w = p ? p->width : 0, h = p ? p->height : 0;
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t{3};
    Bytes out(kBinarisedHeaderSize + stride * static_cast<std::size_t>(h), 0);
    out[0] = 'B';
    out[1] = 'M';
    bmp::writeU32(out, 2, static_cast<std::uint32_t>(out.size()));
    bmp::writeU32(out, 10, kBinarisedHeaderSize);
    bmp::writeU32(out, 14, 40);
    bmp::writeU32(out, 18, static_cast<std::uint32_t>(w));
    bmp::writeU32(out, 22, static_cast<std::uint32_t>(h));
    out[26] = 1;
    out[28] = 8;
    bmp::writeU32(out, 34, static_cast<std::uint32_t>(out.size() - kBinarisedHeaderSize));
    out[58] = out[59] = out[60] = 0xFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* px = p->bgr.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            out[kBinarisedHeaderSize + stride * static_cast<std::size_t>(h - 1 - y) +
                static_cast<std::size_t>(x)] = px[0] + px[1] + px[2] < limit ? 0 : 1;
        }
    return out;
}

struct TestSheet {
    std::string name;
    picture::DecodedPicture picture;
};

// The sizes the tests draw sheets at, tiny odd widths (every row padding, pictures narrower
// than one wide step of the row loop) and a sheet with scanner grain, whose JPEG is full of
// colours near the threshold.
std::vector<TestSheet> testSheets() {
    struct Size {
        int w, h;
        LayoutMode layout;
        bool grain;
    };
    const Size sizes[] = {
        {542, 625, LayoutMode::Forty, false},   {812, 1000, LayoutMode::SeventyFive, false},
        {1654, 2339, LayoutMode::Forty, false}, {480, 560, LayoutMode::SeventyFive, false},
        {1654, 2339, LayoutMode::Forty, true},  {1, 1, LayoutMode::Forty, false},
        {3, 2, LayoutMode::Forty, false},       {5, 9, LayoutMode::SeventyFive, false},
        {17, 4, LayoutMode::Forty, false},      {70, 3, LayoutMode::SeventyFive, false},
    };
    const std::string cycle[] = {"A", "BD", "", "C", "D", "B"};
    std::vector<std::string> answers;
    for (int q = 0; q < 75; ++q)
        answers.push_back(cycle[q % 6]);
    std::vector<TestSheet> sheets;
    for (const Size& s : sizes) {
        testing::SheetSpec spec;
        spec.layout = s.layout;
        spec.width = s.w;
        spec.height = s.h;
        spec.exam = testing::marksFromExam("4072");
        spec.answers = testing::marksFromAnswers(answers);
        picture::DecodedPicture p = testing::drawSheet(spec);
        if (s.grain)
            testing::addScannerGrain(p);
        sheets.push_back(
            {std::to_string(s.w) + "x" + std::to_string(s.h) + (s.grain ? "-grain" : ""),
             std::move(p)});
    }
    return sheets;
}

// Per sheet and format: the binarised image at thresholds 200 and 236 (236 sits just above
// the printed grey of 235), then the canvas each one draws, as the whole-picture road made them.
const std::map<std::string, std::uint64_t> kWholePictureRoad = {
    {"542x625-bmp", 0x9cd397014c1cc439},
    {"542x625-bmp-topdown", 0x9cd397014c1cc439},
    {"542x625-bmp8", 0x9cd397014c1cc439},
    {"542x625-png", 0x9cd397014c1cc439},
    {"542x625-jpeg", 0xcb34df66dda81d91},
    {"542x625-gif", 0x9cd397014c1cc439},
    {"812x1000-bmp", 0x8a352513ef83b3b2},
    {"812x1000-bmp-topdown", 0x8a352513ef83b3b2},
    {"812x1000-bmp8", 0x8a352513ef83b3b2},
    {"812x1000-png", 0x8a352513ef83b3b2},
    {"812x1000-jpeg", 0x04be7183a0974692},
    {"812x1000-gif", 0x8a352513ef83b3b2},
    {"1654x2339-bmp", 0x58985e74d7e3a932},
    {"1654x2339-bmp-topdown", 0x58985e74d7e3a932},
    {"1654x2339-bmp8", 0x58985e74d7e3a932},
    {"1654x2339-png", 0x58985e74d7e3a932},
    {"1654x2339-jpeg", 0x5042c3520ffd75b8},
    {"1654x2339-gif", 0x58985e74d7e3a932},
    {"480x560-bmp", 0x5122153abea0a7d6},
    {"480x560-bmp-topdown", 0x5122153abea0a7d6},
    {"480x560-bmp8", 0x5122153abea0a7d6},
    {"480x560-png", 0x5122153abea0a7d6},
    {"480x560-jpeg", 0x0dbb389a57c2430d},
    {"480x560-gif", 0x5122153abea0a7d6},
    {"1654x2339-grain-bmp", 0x185f1f2687274f01},
    {"1654x2339-grain-bmp-topdown", 0x185f1f2687274f01},
    {"1654x2339-grain-bmp8", 0xae1fdaf702ce5719},
    {"1654x2339-grain-png", 0x185f1f2687274f01},
    {"1654x2339-grain-jpeg", 0x1e109240e5fe9680},
    {"1654x2339-grain-gif", 0xae1fdaf702ce5719},
    {"1x1-bmp", 0x3d1cb86584990c51},
    {"1x1-bmp-topdown", 0x3d1cb86584990c51},
    {"1x1-bmp8", 0x3d1cb86584990c51},
    {"1x1-png", 0x3d1cb86584990c51},
    {"1x1-jpeg", 0x3d1cb86584990c51},
    {"1x1-gif", 0x3d1cb86584990c51},
    {"3x2-bmp", 0x2421e2d9c318105d},
    {"3x2-bmp-topdown", 0x2421e2d9c318105d},
    {"3x2-bmp8", 0x2421e2d9c318105d},
    {"3x2-png", 0x2421e2d9c318105d},
    {"3x2-jpeg", 0x2421e2d9c318105d},
    {"3x2-gif", 0x2421e2d9c318105d},
    {"5x9-bmp", 0xfbf18138273c88c3},
    {"5x9-bmp-topdown", 0xfbf18138273c88c3},
    {"5x9-bmp8", 0xfbf18138273c88c3},
    {"5x9-png", 0xfbf18138273c88c3},
    {"5x9-jpeg", 0x0a379b315c769e47},
    {"5x9-gif", 0xfbf18138273c88c3},
    {"17x4-bmp", 0x16bfce7eed303ab2},
    {"17x4-bmp-topdown", 0x16bfce7eed303ab2},
    {"17x4-bmp8", 0x16bfce7eed303ab2},
    {"17x4-png", 0x16bfce7eed303ab2},
    {"17x4-jpeg", 0x8aa13ffd941b47ab},
    {"17x4-gif", 0x16bfce7eed303ab2},
    {"70x3-bmp", 0x967a7aec118e2048},
    {"70x3-bmp-topdown", 0x967a7aec118e2048},
    {"70x3-bmp8", 0x967a7aec118e2048},
    {"70x3-png", 0x967a7aec118e2048},
    {"70x3-jpeg", 0x5c9f666d55326a07},
    {"70x3-gif", 0x967a7aec118e2048},
};

TEST(BinariseRoads, EveryFormatAndSizeGivesTheBytesOfTheWholePictureRoad) {
    const SheetFormat formats[] = {SheetFormat::Bmp24,    SheetFormat::Bmp24TopDown,
                                   SheetFormat::Bmp8Grey, SheetFormat::Png,
                                   SheetFormat::Jpeg,     SheetFormat::Gif};
    Bytes reused; // one buffer through every case: bigger and smaller sheets leave their bytes
    for (const TestSheet& sheet : testSheets()) {
        for (SheetFormat format : formats) {
            const std::string name = sheet.name + "-" + testing::sheetFormatName(format);
            SCOPED_TRACE(name);
            const Bytes file = testing::encodeSheet(sheet.picture, format);
            ASSERT_FALSE(file.empty());
            testing::ByteDigest d;
            std::vector<Bytes> canvases;
            for (int threshold : {200, 236}) {
                const Bytes banded = binariseSheetImage(file, threshold);
                ASSERT_EQ(banded, wholePictureRoad(file, threshold)) << "threshold " << threshold;
                binariseSheetImageInto(file, threshold, reused);
                ASSERT_EQ(reused, banded) << "into a reused buffer, threshold " << threshold;
                d.add(banded);
                Canvas canvas;
                Bitmap bitmap;
                showSheetOnCanvas(canvas, bitmap, banded);
                canvases.push_back(canvas.snapshot());
            }
            for (const Bytes& c : canvases)
                d.add(c);
            const auto expected = kWholePictureRoad.find(name);
            if (expected == kWholePictureRoad.end() || expected->second != d.value())
                ADD_FAILURE() << "not the whole-picture road's bytes; this road gives "
                              << d.tableLine(name);
        }
    }
}

} // namespace
} // namespace dtk::image
