#pragma once

#include "shared/recognition/LayoutMode.h"

namespace dtk::recognition {

// The fixed box grid of one printed sheet layout. Columns count from 0 at the left frame
// line, rows from 0 at the top frame line.
struct SheetLayout {
    int gridRows;    // rows between the top and bottom frame lines
    int gridColumns; // columns between the left and right frame lines
    int sampleDx;    // how far inside its grid cell a box's samples start
    int sampleDy;
    int firstExamColumn;   // exam-number columns are this one and the next three
    int firstDigitRow;     // digit 0; digits 1..9 follow downward
    int firstAnswerColumn; // answer columns: 5 per group, one unread column between groups
    int questionsPerBlock;
    int blocks;
    int maxQuestions;
};

inline constexpr int kExamColumns = 4;

// Null for LayoutMode::None.
const SheetLayout* sheetLayout(LayoutMode mode);

// Grid column and first option row (option A) of question q (1-based) within the layout.
struct QuestionPlace {
    int column;
    int firstOptionRow;
    int options; // 4, or 6 in the last block of the 75-question layout
};
QuestionPlace questionPlace(LayoutMode mode, const SheetLayout& layout, int question);

} // namespace dtk::recognition
