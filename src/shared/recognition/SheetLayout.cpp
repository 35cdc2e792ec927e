/*
 * Holds the two fixed layouts and maps a question number to its grid column, first option row and
 * option count.
 */
#include "shared/recognition/SheetLayout.h"

namespace dtk::recognition {

namespace {

constexpr SheetLayout kForty{24, 17, 5, 5, 1, 13, 5, 10, 4, 40};
constexpr SheetLayout kSeventyFive{32, 22, 3, 4, 0, 13, 4, 15, 5, 75};

} // namespace

const SheetLayout* sheetLayout(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::Forty:
        return &kForty;
    case LayoutMode::SeventyFive:
        return &kSeventyFive;
    case LayoutMode::None:
        break;
    }
    return nullptr;
}

QuestionPlace questionPlace(LayoutMode mode, const SheetLayout& layout, int question) {
    const int block = (question - 1) / layout.questionsPerBlock; // 0-based
    const int j = (question - 1) % layout.questionsPerBlock;
    QuestionPlace place;
    // Groups of five answer columns with one unread column between them.
    place.column = layout.firstAnswerColumn + j + j / 5;
    // Each block takes six rows. Question 17 in the 40-question layout is block 1 with j 6, giving
    // column 5 + 6 + 1 = 12 and options from row 7.
    place.firstOptionRow = 6 * block + 1;
    // Only block 4 of the 75-question layout (questions 61..75) has options A..F.
    place.options = (mode == LayoutMode::SeventyFive && block == 4) ? 6 : 4;
    return place;
}

} // namespace dtk::recognition
