#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/bytes/Bytes.h"
#include "platform/canvas/Canvas.h"

namespace dtk::image {

// The display steps every routine uses to show a sheet: the picture is stretched over the
// whole canvas (undecodable bytes leave the canvas as it was, marks included) and the sheet
// bitmap is reloaded from a snapshot of the canvas, so recognition reads what is shown.
void showSheetOnCanvas(Canvas& canvas, Bitmap& bitmap, ByteView image);

} // namespace dtk::image
