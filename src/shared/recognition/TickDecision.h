#pragma once

#include "shared/recognition/LayoutMode.h"
#include "shared/recognition/SheetGeometry.h"

namespace dtk::recognition {

struct EdgeValues {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

enum class TickOutcome {
    NoTopLine,   // the sheet is not straight: ask the user to put it right
    MissingLine, // left, bottom or right frame line missing: grading failed
    Ok,          // geometry set, recognition may run
};

struct TickDecision {
    TickOutcome outcome;
    SheetGeometry geometry; // the previous geometry unless the outcome is Ok
};

// The grading tick's decision on the four edge values (0 = not found). A missing top line
// decides over any other. On success the pitches follow the layout (24 x 17 or 32 x 22 boxes
// between the lines); with no layout selected they keep the previous sheet's values while
// the origin is still set.
TickDecision decideSheetGeometry(const EdgeValues& edges, LayoutMode layout,
                                 const SheetGeometry& previous);

} // namespace dtk::recognition
