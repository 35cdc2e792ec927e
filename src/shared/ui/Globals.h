#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/bytes/Bytes.h"
#include "shared/recognition/SheetGeometry.h"

#include <cstdint>
#include <string>

namespace dtk::ui {

// The program's whole mutable state outside its windows, one record per program; numbers
// start at 0 and texts and byte arrays empty. An edition with more state derives from it.
struct Globals {
    virtual ~Globals() = default;

    std::string runDirectory;  // gRunDirectory: the program folder
    int fillPrecision = 0;     // gFillPrecision ("涂块精度")
    int threshold = 0;         // gThreshold ("阀值")
    int correctionEnabled = 0; // gCorrectionEnabled ("是否修正"), 1 or 0
    int questionCount = 0;     // gQuestionCount ("题数")
    Bytes currentSheetImage;   // gCurrentSheetImage: the gradable sheet; empty = nothing to grade
    Bytes sourceImage;         // gSourceImage: the shown sheet's picture before binarisation
    Bitmap sheetBitmap;        // SheetBitmap: the canvas copy that answers pixel queries
    recognition::SheetGeometry sheetGeometry; // SheetGeometry of the sheet being graded
    int selectedItemIndex = 0;                // gSelectedItemIndex
    int selectedRecordId = 0;                 // gSelectedRecordId
    std::string editExamNumber;               // gEditExamNumber
    std::string editScore;                    // gEditScore
    std::string editMarking;                  // gEditMarking
    int lastRecordId = 0;                     // gLastRecordId
    int lastBoxDarkCount = 0;                 // gLastBoxDarkCount
    // The connection's generation the results list was loaded under: a row's id names a
    // result of that database only.
    std::uint64_t resultsListGeneration = 0;
};

} // namespace dtk::ui
