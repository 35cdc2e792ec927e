#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/canvas/PaintSink.h"
#include "shared/recognition/LayoutMode.h"
#include "shared/recognition/SheetGeometry.h"

namespace dtk::recognition {

// Tests boxes of the grid by cell: binds the box test to one sheet so the readers only name
// a grid cell and the sampling offset inside it.
class BoxReader {
  public:
    BoxReader(const Bitmap& bitmap, const SheetGeometry& geometry, LayoutMode layout,
              int fillPrecision, PaintSink& sink, int& lastBoxDarkCount);

    // Box (column, row) tested at (trunc(originX + columnPitch * column + dx),
    // trunc(originY + rowPitch * row + dy)).
    bool filled(int column, int row, int dx, int dy);

    // The dark count that the last filled box left.
    int lastDarkCount() const { return lastBoxDarkCount_; }

  private:
    const Bitmap& bitmap_;
    SheetGeometry geometry_;
    LayoutMode layout_;
    int fillPrecision_;
    PaintSink& sink_;
    int& lastBoxDarkCount_;
};

} // namespace dtk::recognition
