#pragma once

#include "platform/picture/Picture.h"
#include "shared/recognition/LayoutMode.h"
#include "shared/recognition/SheetGeometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dtk::testing {

// A filled box: which one (option 0 = A, or digit 0..9) and how much of its sampled area the
// mark covers, as a linear fraction (0.8 covers 64 % of the area).
struct Mark {
    int index = 0;
    double size = 0.8;
};

// An answer sheet to draw. Positions are planned on the 542 x 625 canvas the program
// stretches every sheet onto and mapped back to picture pixels, so the frame lines land where
// the finders look and every mark covers the samples of its box.
struct SheetSpec {
    recognition::LayoutMode layout = recognition::LayoutMode::Forty;
    int width = 1654;
    int height = 2339;
    std::array<std::vector<Mark>, 4> exam;  // filled digit boxes of each exam-number column
    std::vector<std::vector<Mark>> answers; // answers[q - 1]: filled options of question q
    std::uint8_t markGrey = 20;             // darkness of the marks
    std::uint8_t printGrey = 235;           // the light printed box outlines
    bool topLine = true;
    bool leftLine = true;
    bool bottomLine = true;
    bool rightLine = true;
};

// The canvas rows and columns the frame lines cover (first..last, inclusive) and the edge
// values the finders give for them on a sheet drawn at or above canvas size.
struct CanvasFrame {
    int topFirst = 30, topLast = 32;
    int leftFirst = 25, leftLast = 27;
    int bottomFirst = 590, bottomLast = 592;
    int rightFirst = 515, rightLast = 517;

    int topEdge() const { return topFirst - 1; }
    int leftEdge() const { return leftFirst - 2; }
    int bottomEdge() const { return bottomLast - 1; }
    int rightEdge() const { return rightLast - 1; }
};

// The geometry recognition derives from CanvasFrame for the layout.
recognition::SheetGeometry plannedGeometry(recognition::LayoutMode layout);

// Draws the sheet: white paper, light box outlines, the four frame lines in black, the marks.
picture::DecodedPicture drawSheet(const SheetSpec& spec);

// Makes a drawn sheet look scanned: paper drifting from 215 to 245 across the page and grain of
// up to +-12 on every channel, marks and print included (the same grain for the same sheet).
void addScannerGrain(picture::DecodedPicture& sheet);

// Parses answer texts ("A", "BD", "" for blank) into marks of one size.
std::vector<std::vector<Mark>> marksFromAnswers(const std::vector<std::string>& answers,
                                                double size = 0.8);
// Parses an exam number of four digits ("?" or " " leaves a column empty).
std::array<std::vector<Mark>, 4> marksFromExam(const std::string& exam, double size = 0.8);

} // namespace dtk::testing
