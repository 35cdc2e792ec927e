#pragma once

#include "shared/recognition/RecognitionEdition.h"

namespace dtk::recognition {

// The scanner edition: right frame line above 45 % dark; exam number by first filled digit.
class ScanRecognition final : public RecognitionEdition {
  public:
    int findRightEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight) const override;
    std::string readExamNumber(BoxReader& boxes, LayoutMode layout, int correction) const override;
};

} // namespace dtk::recognition
