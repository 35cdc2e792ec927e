#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/bytes/Bytes.h"
#include "platform/canvas/Canvas.h"
#include "shared/recognition/Grading.h"
#include "shared/recognition/RecognitionEdition.h"
#include "shared/recognition/TickDecision.h"

#include <string>
#include <string_view>
#include <vector>

namespace dtk::testing {

struct CheckOptions {
    recognition::LayoutMode layout = recognition::LayoutMode::Forty;
    int threshold = 200;
    int precision = 3;
    int correction = 1;
    int questions = 40;
    std::vector<recognition::KeyCell> key;
};

struct CheckResult {
    recognition::EdgeValues edges;
    recognition::TickOutcome outcome = recognition::TickOutcome::NoTopLine;
    recognition::GradedSheet graded; // only when outcome is Ok
};

// The program's whole road for one sheet picture, on a fresh 542 x 625 canvas and an empty
// sheet bitmap: binarise, show on the canvas, find the four lines, decide the geometry
// (pitches start at 0, as at program start), read and grade.
CheckResult checkSheet(ByteView image, const recognition::RecognitionEdition& edition,
                       const CheckOptions& options);

// checkSheet for sheet after sheet: the canvas, the sheet bitmap and the binarised image are
// kept from one to the next, so that a batch reserves their memory once; each sheet still
// starts on a white canvas, as if fresh.
class SheetChecker {
  public:
    CheckResult check(ByteView image, const recognition::RecognitionEdition& edition,
                      const CheckOptions& options);

  private:
    Canvas canvas_;
    Bitmap bitmap_;
    Bytes binarised_;
};

// {"image": ..., "edges": [t, l, b, r], "outcome": ..., "exam", "score", "marking" when graded}
std::string resultJson(std::string_view image, const CheckResult& result);

// {"image": ..., "outcome": "unreadable"}: a file that is there but cannot be read as a picture
// file (a FIFO, a folder, no permission).
std::string unreadableJson(std::string_view image);

// Key file: line q holds question q's answer, a TAB and its score (either may be empty).
std::vector<recognition::KeyCell> parseKeyText(std::string_view text);

} // namespace dtk::testing
