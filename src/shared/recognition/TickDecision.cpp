/*
 * Turns the four detected frame-line positions into the grid geometry used for grading, or reports
 * which check failed while keeping the previous geometry.
 */
#include "shared/recognition/TickDecision.h"

#include "shared/recognition/SheetLayout.h"

namespace dtk::recognition {

TickDecision decideSheetGeometry(const EdgeValues& edges, LayoutMode layoutMode,
                                 const SheetGeometry& previous) {
    if (edges.top == 0)
        return {TickOutcome::NoTopLine, previous};
    if (edges.left == 0 || edges.bottom == 0 || edges.right == 0)
        return {TickOutcome::MissingLine, previous};
    SheetGeometry g = previous;
    if (const SheetLayout* layout = sheetLayout(layoutMode)) {
        // Top 40 and bottom 1000 over 24 rows give rowPitch 40.0; left 30 and right 710 over 17
        // columns give columnPitch 40.0.
        g.rowPitch = static_cast<double>(edges.bottom - edges.top) / layout->gridRows;
        g.columnPitch = static_cast<double>(edges.right - edges.left) / layout->gridColumns;
    }
    g.originX = edges.left;
    g.originY = edges.top;
    return {TickOutcome::Ok, g};
}

} // namespace dtk::recognition
