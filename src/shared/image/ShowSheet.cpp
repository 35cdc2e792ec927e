/*
 * Paints the sheet, then reloads the bitmap from the canvas snapshot.
 */
#include "shared/image/ShowSheet.h"

namespace dtk::image {

void showSheetOnCanvas(Canvas& canvas, Bitmap& bitmap, ByteView image) {
    canvas.drawPicture(image);
    bitmap.load(canvas.snapshot());
}

} // namespace dtk::image
