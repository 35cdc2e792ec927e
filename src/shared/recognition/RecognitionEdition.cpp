/*
 * Reads the four exam-number digits by scanning each column from digit 0 downward and stopping at
 * the first filled box. A column with 3 and 7 both marked yields "3".
 */
#include "shared/recognition/RecognitionEdition.h"

#include "shared/recognition/SheetLayout.h"

namespace dtk::recognition {

std::string readExamNumberFirstFilled(BoxReader& boxes, LayoutMode layoutMode) {
    std::string exam;
    const SheetLayout* layout = sheetLayout(layoutMode);
    if (layout == nullptr)
        return exam;
    for (int c = 0; c < kExamColumns; ++c) {
        // Stays "?" when no box in the column is filled; with no layout the whole result is empty.
        char digit = '?';
        for (int d = 0; d <= 9; ++d) {
            if (boxes.filled(layout->firstExamColumn + c, layout->firstDigitRow + d,
                             layout->sampleDx, layout->sampleDy)) {
                digit = static_cast<char>('0' + d);
                break;
            }
        }
        exam += digit;
    }
    return exam;
}

} // namespace dtk::recognition
