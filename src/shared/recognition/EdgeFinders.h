#pragma once

#include "platform/bitmap/Bitmap.h"

namespace dtk::recognition {

// Frame-line finders. Each walks candidate positions p from the margin inward and returns the
// first p whose two pixel lines p + 1 and p + 2 have a dark share (pure black samples, or
// samples outside the picture) strictly above its threshold by more than 1e-7; 0 when none.
// The bands and sample runs are fixed in canvas pixels so that a printed frame line, once
// stretched onto the canvas, falls inside them; the smallest candidate is 5, so 0 is free
// to mean "not found".

// Candidates 5..154 (rows 6..156), samples x = 201..350 on both rows, more than 50 % dark (a
// one-row line gives exactly 50 % and is never taken).
int findTopEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight);

// Candidates 5..124 (columns 6..126), samples y = 251..350, more than 45 % dark.
int findLeftEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight);

// Candidates H-11 down to H-160 (H = canvas height), samples x = Wb-319..Wb-220 (Wb = the bitmap's
// width, -1 while empty), more than 45 % dark.
int findBottomEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight);

// Candidates W-13 down to W-162 (W = canvas width), samples y = H-251..H-350, more than
// thresholdPercent dark. The editions differ only in that threshold (see RecognitionEdition).
int findRightEdgeAbove(const Bitmap& bitmap, int canvasWidth, int canvasHeight,
                       int thresholdPercent);

} // namespace dtk::recognition
