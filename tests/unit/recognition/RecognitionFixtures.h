/*
 * Test fixtures for the recognition tests. RecordingSink keeps every painted point. bitmapWith
 * turns drawing calls into a bitmap. ShownSheet draws a sheet spec, encodes, binarises and shows
 * it, and locates its geometry once; it can then be graded many times with different settings.
 */
#pragma once

#include "SheetEncoders.h"
#include "SheetGenerator.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "shared/image/Binarise.h"
#include "shared/image/ShowSheet.h"
#include "shared/recognition/EdgeFinders.h"
#include "shared/recognition/Grading.h"
#include "shared/recognition/TickDecision.h"

#include <set>
#include <utility>

namespace dtk::recognition {

// Records every painted pixel.
class RecordingSink : public PaintSink {
  public:
    // Repeated points collapse in the set, and each call overwrites lastColour, so tests can check
    // which pixels were painted but not in what order.
    void setPixel(int x, int y, std::uint32_t colorref) override {
        painted.insert({x, y});
        lastColour = colorref;
    }
    std::set<std::pair<int, int>> painted;
    std::uint32_t lastColour = 0xFFFFFFFF;
};

// A bitmap of canvas size that is white but for the black pixels painted by draw(canvas).
template <typename Draw> Bitmap bitmapWith(Draw draw) {
    Canvas canvas;
    draw(canvas);
    Bitmap bitmap;
    // The snapshot is taken after draw returns, so the bitmap holds everything drawn.
    bitmap.load(canvas.snapshot());
    return bitmap;
}

// A generated sheet, put through the display steps and located as the grading tick does.
struct ShownSheet {
    Canvas canvas;
    Bitmap bitmap;
    SheetGeometry geometry;

    // The right edge comes from the edition and the other three from the shared finders, so the
    // geometry can differ between editions. With an empty previous geometry, LayoutMode::None
    // leaves the pitches at their defaults.
    ShownSheet(const testing::SheetSpec& spec, const RecognitionEdition& edition) {
        const Bytes file =
            testing::encodeSheet(testing::drawSheet(spec), testing::SheetFormat::Bmp24);
        image::showSheetOnCanvas(canvas, bitmap, image::binariseSheetImage(file, 200));
        const EdgeValues edges{findTopEdge(bitmap, 542, 625), findLeftEdge(bitmap, 542, 625),
                               findBottomEdge(bitmap, 542, 625),
                               edition.findRightEdge(bitmap, 542, 625)};
        geometry = decideSheetGeometry(edges, spec.layout, {}).geometry;
    }

    GradedSheet grade(const RecognitionEdition& edition, LayoutMode layout, int correction,
                      int questions, std::vector<KeyCell> key, PaintSink* sink = nullptr) {
        SheetInput in;
        in.bitmap = &bitmap;
        in.geometry = geometry;
        in.layout = layout;
        in.fillPrecision = 3;
        in.correction = correction;
        in.questionCount = questions;
        in.key = std::move(key);
        int last = 0;
        // A fresh last on each call means no state carries between grades. Without a sink,
        // recognition paints onto this sheet's own canvas.
        return recogniseAndGradeSheet(edition, in, sink ? *sink : canvas, last);
    }
};

// One KeyCell is built from each pair, in the given order.
inline std::vector<KeyCell>
keyOf(std::initializer_list<std::pair<const char*, const char*>> cells) {
    std::vector<KeyCell> key;
    for (auto [a, s] : cells)
        key.push_back({a, s});
    return key;
}

} // namespace dtk::recognition
