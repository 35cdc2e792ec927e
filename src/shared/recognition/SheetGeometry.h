#pragma once

namespace dtk::recognition {

// The box grid of the sheet being graded, in canvas pixels.
struct SheetGeometry {
    double rowPitch = 0;
    double columnPitch = 0;
    double originX = 0;
    double originY = 0;
};

} // namespace dtk::recognition
