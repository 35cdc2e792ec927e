#include "platform/picture/Decoders.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace dtk::picture::detail {

namespace {

struct MemoryInput {
    ByteView data;
    std::size_t pos = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(wanted, 0)),
                                                in->data.size() - in->pos);
    if (n > 0)
        std::memcpy(out, in->data.data() + in->pos, n);
    in->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

/// Reads one extension with all its sub-blocks; a graphic control extension sets `transparent`
/// to its transparent colour index, or -1 when it has none. False on damaged data.
bool skipExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent = (block[1] & 1) ? block[4] : -1;
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

/// GIF through giflib, reading from memory: the first frame, placed on the logical screen
/// (white where the frame does not cover it or is transparent), interlaced rows put in order.
bool decodeGif(ByteView file, RowSink& sink) {
    MemoryInput input{file};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readFromMemory, &error));
    if (!gif)
        return false;
    int transparent = -1;
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return false;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!skipExtension(gif.get(), transparent))
                return false;
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
        return false; // the file ends without any image
    }
    if (DGifGetImageDesc(gif.get()) != GIF_OK)
        return false;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || !acceptableSize(frame.Width, frame.Height))
        return false;
    // A screen of size zero is taken as the frame's own size.
    const bool useScreen = gif->SWidth > 0 && gif->SHeight > 0;
    const int width = useScreen ? gif->SWidth : frame.Width;
    const int height = useScreen ? gif->SHeight : frame.Height;
    const int left = useScreen ? frame.Left : 0, top = useScreen ? frame.Top : 0;
    if (!acceptableSize(width, height) || !sink.begin(width, height))
        return false;

    // Rows the frame does not reach are white; they go out first.
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(width) * 3, 0xFF);
    const int frameTop = std::clamp(top, 0, height),
              frameBottom = std::clamp(top + frame.Height, 0, height);
    if (frameTop > 0)
        sink.rows(0, frameTop, white.data(), 0);
    if (frameBottom < height)
        sink.rows(frameBottom, height - frameBottom, white.data(), 0);

    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    std::vector<std::uint8_t> out(white.size());
    const int visibleFrom = std::clamp(left, 0, width),
              visibleTo = std::clamp(left + frame.Width, 0, width);
    auto putRow = [&](int frameRow) {
        const int y = top + frameRow;
        if (y < 0 || y >= height)
            return;
        out = white;
        for (int x = visibleFrom; x < visibleTo; ++x) {
            const int index = line[static_cast<std::size_t>(x - left)];
            if (index == transparent)
                continue;
            std::uint8_t* px = out.data() + 3 * x;
            if (index >= map->ColorCount) {
                px[0] = px[1] = px[2] = 0;
                continue;
            }
            const GifColorType& c = map->Colors[index];
            px[0] = c.Blue;
            px[1] = c.Green;
            px[2] = c.Red;
        }
        sink.rows(y, 1, out.data(), 0);
    };
    // Interlaced frames come in four passes: every 8th row from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0,
                  step = frame.Interlace ? kStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK)
                return false;
            putRow(row);
        }
    }
    return true;
}

} // namespace dtk::picture::detail
