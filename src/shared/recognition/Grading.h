#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/canvas/PaintSink.h"
#include "shared/recognition/LayoutMode.h"
#include "shared/recognition/RecognitionEdition.h"
#include "shared/recognition/SheetGeometry.h"

#include <string>
#include <vector>

namespace dtk::recognition {

// One question column of the answer-key grid: the texts of its answer and score cells.
struct KeyCell {
    std::string answer;
    std::string score;
};

struct SheetInput {
    const Bitmap* bitmap = nullptr;
    SheetGeometry geometry;
    LayoutMode layout = LayoutMode::None;
    int fillPrecision = 0;
    int correction = 0;       // on only when 1
    int questionCount = 0;    // questions beyond the layout's last are not read
    std::vector<KeyCell> key; // key[q - 1] is question q; missing columns grade as empty keys
};

struct GradedSheet {
    std::string examNumber;
    std::vector<std::string> answers; // per graded question; "●" when blank
    std::vector<bool> right;          // per graded question
    float totalScore = 0;             // summed in double, rounded to float after each addition
    std::string scoreText;            // "%.6g" of totalScore
    std::string markingText;          // "01. A√ 02.●× ..." (UTF-8)
};

// Reads the exam number and the answers of the sheet in the bitmap, grades them against the
// key and builds the marking text. Tested boxes' dark samples are painted on the sink;
// lastBoxDarkCount is read and left as the last filled box sets it.
GradedSheet recogniseAndGradeSheet(const RecognitionEdition& edition, const SheetInput& input,
                                   PaintSink& sink, int& lastBoxDarkCount);

// "%.6g" of a 32-bit float, as scores are shown and stored, with "." whatever the locale.
std::string formatScore(float score);

} // namespace dtk::recognition
