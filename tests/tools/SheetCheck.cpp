/*
 * Runs one sheet picture through the program's own recognition steps and turns the outcome into
 * JSON text for a test tool. checkSheet uses a throwaway SheetChecker, while a kept SheetChecker
 * reuses its canvas, sheet bitmap and binarised buffer from sheet to sheet. Each check binarises
 * the image, shows it on the canvas, finds the four edge lines and decides the geometry; only when
 * that succeeds does it read and grade the sheet. The JSON writers escape strings themselves, and
 * parseKeyText splits a key file into one cell per line.
 */
#include "SheetCheck.h"

#include "shared/image/Binarise.h"
#include "shared/image/ShowSheet.h"
#include "shared/recognition/EdgeFinders.h"

#include <cstdio>

namespace dtk::testing {

using namespace recognition;

CheckResult checkSheet(ByteView image, const RecognitionEdition& edition,
                       const CheckOptions& options) {
    return SheetChecker().check(image, edition, options);
}

CheckResult SheetChecker::check(ByteView image, const RecognitionEdition& edition,
                                const CheckOptions& options) {
    // The sheet bitmap needs no clearing: showing the sheet reloads it from the canvas.
    Canvas& canvas = canvas_;
    Bitmap& bitmap = bitmap_;
    // Clearing the canvas makes each sheet start white, so nothing drawn for the previous sheet
    // can reach edge finding.
    canvas.clear();
    image::binariseSheetImageInto(image, options.threshold, binarised_);
    image::showSheetOnCanvas(canvas, bitmap, binarised_);

    CheckResult result;
    const int w = canvas.width(), h = canvas.height();
    result.edges.top = findTopEdge(bitmap, w, h);
    result.edges.left = findLeftEdge(bitmap, w, h);
    result.edges.bottom = findBottomEdge(bitmap, w, h);
    // The right edge is found by the edition, unlike the other three lines.
    result.edges.right = edition.findRightEdge(bitmap, w, h);
    // The empty last argument starts the decision with no earlier pitches, as at program start.
    const TickDecision decision = decideSheetGeometry(result.edges, options.layout, {});
    result.outcome = decision.outcome;
    // On a failed decision the result keeps the edges and the outcome, and graded stays
    // default-made.
    if (decision.outcome != TickOutcome::Ok)
        return result;

    SheetInput input;
    input.bitmap = &bitmap;
    input.geometry = decision.geometry;
    input.layout = options.layout;
    input.fillPrecision = options.precision;
    input.correction = options.correction;
    input.questionCount = options.questions;
    input.key = options.key;
    // Filled in by the grader but not reported in the result.
    int lastBoxDarkCount = 0;
    result.graded = recogniseAndGradeSheet(edition, input, canvas, lastBoxDarkCount);
    return result;
}

namespace {

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* outcomeName(TickOutcome o) {
    switch (o) {
    case TickOutcome::NoTopLine:
        return "no-top-line";
    case TickOutcome::MissingLine:
        return "failed";
    case TickOutcome::Ok:
        return "graded";
    }
    // Reached only for a value outside the enum.
    return "";
}

} // namespace

std::string resultJson(std::string_view image, const CheckResult& r) {
    std::string out = "{\"image\": " + jsonString(image) + ", \"edges\": [" +
                      std::to_string(r.edges.top) + ", " + std::to_string(r.edges.left) + ", " +
                      std::to_string(r.edges.bottom) + ", " + std::to_string(r.edges.right) +
                      "], \"outcome\": \"" + outcomeName(r.outcome) + "\"";
    if (r.outcome == TickOutcome::Ok) {
        out += ", \"exam\": " + jsonString(r.graded.examNumber);
        out += ", \"score\": " + jsonString(r.graded.scoreText);
        out += ", \"marking\": " + jsonString(r.graded.markingText);
    }
    return out + "}";
}

std::string unreadableJson(std::string_view image) {
    return "{\"image\": " + jsonString(image) + ", \"outcome\": \"unreadable\"}";
}

std::vector<KeyCell> parseKeyText(std::string_view text) {
    std::vector<KeyCell> key;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no newline, and a trailing newline ends the loop without adding an
        // empty cell; "A\t1\n" gives one cell.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        KeyCell cell;
        // With no TAB, substr(0, npos) takes the whole line as the answer, and the score stays
        // empty.
        cell.answer = std::string(line.substr(0, tab));
        if (tab != std::string_view::npos)
            cell.score = std::string(line.substr(tab + 1));
        key.push_back(std::move(cell));
    }
    return key;
}

} // namespace dtk::testing
