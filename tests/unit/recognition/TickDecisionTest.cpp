/*
 * Checks decideSheetGeometry against a table of cases. A zero top edge gives NoTopLine, and any
 * other zero edge gives MissingLine; both keep the previous geometry. Found edges set the pitches
 * by layout and the origin from the left and top edges.
 */
#include "shared/recognition/TickDecision.h"

#include <gtest/gtest.h>

namespace dtk::recognition {
namespace {

TEST(TickDecision, MissingLinesAndGeometryPerLayout) {
    const SheetGeometry previous{7, 8, 9, 10};
    struct Case {
        EdgeValues edges;
        LayoutMode layout;
        TickOutcome outcome;
        SheetGeometry geometry;
    };
    // Edges are listed as top, left, bottom, right, and geometry as rowPitch, columnPitch,
    // originX, originY. The expected Forty values match (606−30)/24 = 24 and (530−20)/17 = 30. The
    // SeventyFive values match (606−30)/32 = 18 and (526−20)/22 = 23.
    const Case cases[] = {
        {{0, 0, 0, 0}, LayoutMode::Forty, TickOutcome::NoTopLine, previous},
        {{0, 20, 600, 500}, LayoutMode::Forty, TickOutcome::NoTopLine, previous},
        {{30, 20, 600, 0}, LayoutMode::Forty, TickOutcome::MissingLine, previous},
        {{30, 0, 600, 500}, LayoutMode::SeventyFive, TickOutcome::MissingLine, previous},
        {{30, 20, 0, 500}, LayoutMode::Forty, TickOutcome::MissingLine, previous},
        {{30, 20, 606, 530}, LayoutMode::Forty, TickOutcome::Ok, {24, 30, 20, 30}},
        {{30, 20, 606, 526}, LayoutMode::SeventyFive, TickOutcome::Ok, {18, 23, 20, 30}},
        {{29, 23, 591, 516}, LayoutMode::Forty, TickOutcome::Ok, {562.0 / 24, 29, 23, 29}},
        // No layout: the pitches stay as the last sheet left them, the origin is set.
        {{30, 20, 606, 530}, LayoutMode::None, TickOutcome::Ok, {7, 8, 20, 30}},
    };
    for (const Case& c : cases) {
        const TickDecision d = decideSheetGeometry(c.edges, c.layout, previous);
        EXPECT_EQ(d.outcome, c.outcome);
        // The comparison allows for fractional pitches, such as 562/24.
        EXPECT_DOUBLE_EQ(d.geometry.rowPitch, c.geometry.rowPitch);
        EXPECT_DOUBLE_EQ(d.geometry.columnPitch, c.geometry.columnPitch);
        EXPECT_DOUBLE_EQ(d.geometry.originX, c.geometry.originX);
        EXPECT_DOUBLE_EQ(d.geometry.originY, c.geometry.originY);
    }
}

} // namespace
} // namespace dtk::recognition
