#pragma once

#include "platform/bitmap/Bitmap.h"
#include "shared/recognition/BoxReader.h"
#include "shared/recognition/LayoutMode.h"

#include <string>

namespace dtk::recognition {

// What the scanner and picture editions do differently in finding and reading a sheet.
// Each program picks one implementation where it is assembled.
class RecognitionEdition {
  public:
    virtual ~RecognitionEdition() = default;

    virtual int findRightEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight) const = 0;

    // The exam number of a sheet in a selected layout (never LayoutMode::None); correction is
    // on only when it equals 1.
    virtual std::string readExamNumber(BoxReader& boxes, LayoutMode layout,
                                       int correction) const = 0;
};

// The exam number as both editions read the 40-question layout (and the scanner edition the
// 75-question one): per column the first filled digit from the top, "?" when none; boxes
// below a filled one are not tested.
std::string readExamNumberFirstFilled(BoxReader& boxes, LayoutMode layout);

} // namespace dtk::recognition
