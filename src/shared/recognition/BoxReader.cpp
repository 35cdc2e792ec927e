/*
 * Turns a grid cell plus an offset inside it into a canvas pixel, then runs isBoxFilled with the
 * bitmap, geometry, layout, precision, sink and dark-count reference bound at construction.
 */
#include "shared/recognition/BoxReader.h"

#include "platform/text/Text.h"
#include "shared/recognition/BoxTest.h"

namespace dtk::recognition {

BoxReader::BoxReader(const Bitmap& bitmap, const SheetGeometry& geometry, LayoutMode layout,
                     int fillPrecision, PaintSink& sink, int& lastBoxDarkCount)
    : bitmap_(bitmap), geometry_(geometry), layout_(layout), fillPrecision_(fillPrecision),
      sink_(sink), lastBoxDarkCount_(lastBoxDarkCount) {}

bool BoxReader::filled(int column, int row, int dx, int dy) {
    // Truncates toward zero: originX 10.0, columnPitch 12.5, column 3 and dx 5 give trunc(52.5) =
    // 52.
    const int x = text::truncateToInt(geometry_.originX + geometry_.columnPitch * column + dx);
    const int y = text::truncateToInt(geometry_.originY + geometry_.rowPitch * row + dy);
    return isBoxFilled(bitmap_, geometry_, layout_, fillPrecision_, x, y, sink_, lastBoxDarkCount_);
}

} // namespace dtk::recognition
