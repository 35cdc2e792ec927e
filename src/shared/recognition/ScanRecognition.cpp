/*
 * Scanner edition: the right frame band must be above 45 % dark, correction is ignored, and exam
 * digits are read first-filled in both layouts.
 */
#include "shared/recognition/ScanRecognition.h"

#include "shared/recognition/EdgeFinders.h"

namespace dtk::recognition {

int ScanRecognition::findRightEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight) const {
    return findRightEdgeAbove(bitmap, canvasWidth, canvasHeight, 45);
}

std::string ScanRecognition::readExamNumber(BoxReader& boxes, LayoutMode layout, int) const {
    return readExamNumberFirstFilled(boxes, layout);
}

} // namespace dtk::recognition
