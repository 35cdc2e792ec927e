/*
 * Decides whether one answer box is filled. It counts pure-black pixels in a rectangle just inside
 * the box, paints each one onto the sink, and compares their share of the nominal area with
 * fillPrecision plus 15 percent.
 */
#include "shared/recognition/BoxTest.h"

#include "platform/text/Text.h"

namespace dtk::recognition {

bool isBoxFilled(const Bitmap& bitmap, const SheetGeometry& geometry, LayoutMode layout,
                 int fillPrecision, int x, int y, PaintSink& sink, int& lastBoxDarkCount) {
    double rowSpan = 0;
    if (layout == LayoutMode::Forty)
        rowSpan = geometry.rowPitch - 3;
    else if (layout == LayoutMode::SeventyFive)
        rowSpan = geometry.rowPitch - 2;
    else
        return false;
    const double columnSpan = geometry.columnPitch - 3;
    const int rows = text::truncateToInt(rowSpan);
    const int columns = text::truncateToInt(columnSpan);

    int count = 0;
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            if (bitmap.pixel(x + j, y + i) == 0) {
                sink.setPixel(x + j, y + i, kMarkColour);
                ++count;
            }
        }
    }
    // Example in the 40-question layout: rowPitch 20 and columnPitch 15 give a 17 x 12 area of
    // 204. 80 dark samples make about 39.2 %, which counts as filled when fillPrecision is 24 or
    // less.
    const double share = count / (rowSpan * columnSpan) * 100.0;
    if (share - (fillPrecision + 15.0) > 1e-7) {
        lastBoxDarkCount = count;
        return true;
    }
    return false;
}

} // namespace dtk::recognition
