#include "shared/recognition/PictureRecognition.h"

#include "shared/recognition/EdgeFinders.h"
#include "shared/recognition/MarkCollector.h"
#include "shared/recognition/SheetLayout.h"

namespace dtk::recognition {

int PictureRecognition::findRightEdge(const Bitmap& bitmap, int canvasWidth,
                                      int canvasHeight) const {
    return findRightEdgeAbove(bitmap, canvasWidth, canvasHeight, 40);
}

std::string PictureRecognition::readExamNumber(BoxReader& boxes, LayoutMode layoutMode,
                                               int correction) const {
    if (layoutMode != LayoutMode::SeventyFive)
        return readExamNumberFirstFilled(boxes, layoutMode);

    // Each column is read like the options of one question: every digit box is tested, and
    // the correction rule picks the darkest (or, off, keeps all filled digits in order).
    const SheetLayout& layout = *sheetLayout(layoutMode);
    const bool correctionOn = correction == 1;
    constexpr int kDigitDy = 3; // the digit boxes sit one pixel higher than the other boxes
    std::string exam;
    for (int c = 0; c < kExamColumns; ++c) {
        MarkCollector digits(correctionOn);
        for (int d = 0; d <= 9; ++d) {
            if (boxes.filled(layout.firstExamColumn + c, layout.firstDigitRow + d, layout.sampleDx,
                             kDigitDy)) {
                const char digit = static_cast<char>('0' + d);
                digits.addFilled(std::string_view(&digit, 1), boxes.lastDarkCount());
            }
        }
        if (!digits.empty())
            exam += digits.text();
        else if (correctionOn)
            exam += '?';
    }
    return exam;
}

} // namespace dtk::recognition
