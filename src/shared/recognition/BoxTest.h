#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/canvas/PaintSink.h"
#include "shared/recognition/LayoutMode.h"
#include "shared/recognition/SheetGeometry.h"

#include <cstdint>

namespace dtk::recognition {

// Dark green, painted at every dark sample of a tested box.
inline constexpr std::uint32_t kMarkColour = 0x008000;

// Whether the box sampled from (x + 1, y + 1) onward is filled. The sample area is
// trunc(rowPitch - 3) rows (rowPitch - 2 in the 75-question layout) by trunc(columnPitch - 3)
// columns, leaving the printed box outline out; the share is taken against the untruncated
// area, and the box is filled when the share exceeds fillPrecision + 15 percent by more than
// 1e-7. Every dark sample is painted in kMarkColour on the sink; lastBoxDarkCount is set to
// the dark count only when the box is filled. With LayoutMode::None nothing is sampled.
bool isBoxFilled(const Bitmap& bitmap, const SheetGeometry& geometry, LayoutMode layout,
                 int fillPrecision, int x, int y, PaintSink& sink, int& lastBoxDarkCount);

} // namespace dtk::recognition
