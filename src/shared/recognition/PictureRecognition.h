#pragma once

#include "shared/recognition/RecognitionEdition.h"

namespace dtk::recognition {

// The picture edition: a right frame line above 40 % dark is enough (photographed and
// re-saved sheets lose line density), and in the 75-question layout every digit box is read
// with the correction rule, one pixel higher than the other boxes of that layout.
class PictureRecognition final : public RecognitionEdition {
  public:
    int findRightEdge(const Bitmap& bitmap, int canvasWidth, int canvasHeight) const override;
    std::string readExamNumber(BoxReader& boxes, LayoutMode layout, int correction) const override;
};

} // namespace dtk::recognition
