/*
 * Paints synthetic answer sheets for tests: a white picture of any size showing the printed box
 * grid, the four black edge lines and grey marks in chosen boxes. All positions are worked out on
 * the reader's 542 x 625 canvas and scaled to the picture by Painter, so the same sheet can be
 * drawn at any resolution. plannedGeometry derives the row and column pitches from the canvas
 * frame and the printed layout. Grid places box outlines and marks from that geometry, and
 * drawSheet puts everything together. addScannerGrain then roughens a drawn picture, and two
 * helpers turn answer and exam strings into mark lists.
 */
#include "SheetGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace dtk::testing {

namespace {

using recognition::LayoutMode;

// The canvas size the reader stretches every picture to; Painter scales by the picture size over
// these.
constexpr int kCanvasWidth = 542;
constexpr int kCanvasHeight = 625;

// The layout facts as printed on the sheet, written out here independently of the reader.
struct Printed {
    int rows, columns, dx, dy, examColumn, perBlock, blocks;
};

Printed printed(LayoutMode layout) {
    // The 75-question layout is 5 blocks of 15 on 32 rows by 22 columns; every other layout is
    // treated as 40 questions in 4 blocks of 10 on 24 rows by 17 columns.
    if (layout == LayoutMode::SeventyFive)
        return {32, 22, 3, 4, 0, 15, 5};
    return {24, 17, 5, 5, 1, 10, 4};
}

class Painter {
  public:
    // kx_ and ky_ are picture pixels per canvas pixel; e.g. a picture 1084 pixels wide gives kx_ =
    // 2.
    explicit Painter(picture::DecodedPicture& p)
        : p_(p), kx_(static_cast<double>(p.width) / kCanvasWidth),
          ky_(static_cast<double>(p.height) / kCanvasHeight) {}

    // Fills picture pixels [x0, x1) x [y0, y1).
    void fill(int x0, int y0, int x1, int y1, std::uint8_t grey) {
        // Clamping lets callers draw partly or wholly off the picture; an empty or inverted range
        // fills nothing.
        x0 = std::clamp(x0, 0, p_.width);
        x1 = std::clamp(x1, 0, p_.width);
        y0 = std::clamp(y0, 0, p_.height);
        y1 = std::clamp(y1, 0, p_.height);
        for (int y = y0; y < y1; ++y)
            std::fill_n(p_.bgr.begin() + (static_cast<std::ptrdiff_t>(y) * p_.width + x0) * 3,
                        (x1 - x0) * 3, grey);
    }

    // Canvas pixels first..last (inclusive) on both axes, covered wholly so that they
    // stay pure black after the stretch.
    void fillCanvasPixels(int cx0, int cy0, int cx1, int cy1, std::uint8_t grey) {
        // Floor on the first edge and ceil past the last: canvas pixels 10 to 11 at kx_ 1.5 become
        // picture columns 15 to 17, which wholly cover both canvas pixels.
        fill(static_cast<int>(std::floor(cx0 * kx_)), static_cast<int>(std::floor(cy0 * ky_)),
             static_cast<int>(std::ceil((cx1 + 1) * kx_)),
             static_cast<int>(std::ceil((cy1 + 1) * ky_)), grey);
    }

    // A continuous canvas rectangle.
    void fillCanvasArea(double x0, double y0, double x1, double y1, std::uint8_t grey) {
        // Rounds each edge to the nearest picture pixel, unlike fillCanvasPixels, so the area may
        // not cover whole canvas pixels.
        fill(static_cast<int>(std::lround(x0 * kx_)), static_cast<int>(std::lround(y0 * ky_)),
             static_cast<int>(std::lround(x1 * kx_)), static_cast<int>(std::lround(y1 * ky_)),
             grey);
    }

    void outlineCanvasArea(double x0, double y0, double x1, double y1, std::uint8_t grey) {
        const int px0 = static_cast<int>(std::lround(x0 * kx_));
        const int py0 = static_cast<int>(std::lround(y0 * ky_));
        const int px1 = static_cast<int>(std::lround(x1 * kx_));
        const int py1 = static_cast<int>(std::lround(y1 * ky_));
        // Four strips one picture pixel wide along the inside of the rounded rectangle: top,
        // bottom, left, then right.
        fill(px0, py0, px1, py0 + 1, grey);
        fill(px0, py1 - 1, px1, py1, grey);
        fill(px0, py0, px0 + 1, py1, grey);
        fill(px1 - 1, py0, px1, py1, grey);
    }

  private:
    picture::DecodedPicture& p_;
    double kx_, ky_;
};

struct Grid {
    recognition::SheetGeometry g;
    Printed pr;
    LayoutMode layout;

    // The canvas area the box test samples for box (column, row), with the given offsets.
    void sampleArea(int column, int row, int dx, int dy, double& x0, double& y0, double& x1,
                    double& y1) const {
        // The sampled height is the row pitch less 2 in the 75 layout and less 3 otherwise, while
        // the sampled width is always the column pitch less 3.
        const double rowSpan = layout == LayoutMode::SeventyFive ? g.rowPitch - 2 : g.rowPitch - 3;
        // Truncates toward zero to a whole canvas pixel before the 1-pixel inset is added.
        const int x = static_cast<int>(g.originX + g.columnPitch * column + dx);
        const int y = static_cast<int>(g.originY + g.rowPitch * row + dy);
        x0 = x + 1;
        y0 = y + 1;
        x1 = x0 + std::trunc(g.columnPitch - 3);
        y1 = y0 + std::trunc(rowSpan);
    }

    void mark(Painter& painter, int column, int row, int dy, double size, std::uint8_t grey) const {
        double x0, y0, x1, y1;
        sampleArea(column, row, pr.dx, dy, x0, y0, x1, y1);
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // size scales the mark about the centre of the sampled area: 1 fills the whole area, 0.5
        // covers a quarter of it.
        const double hw = (x1 - x0) * size / 2, hh = (y1 - y0) * size / 2;
        painter.fillCanvasArea(cx - hw, cy - hh, cx + hw, cy + hh, grey);
    }

    void outline(Painter& painter, int column, int row, std::uint8_t grey) const {
        // An outline runs from 2 past its cell's left and top edges to 1 short of the next cell,
        // so the outlines of neighbouring cells never touch.
        painter.outlineCanvasArea(g.originX + g.columnPitch * column + 2,
                                  g.originY + g.rowPitch * row + 2,
                                  g.originX + g.columnPitch * (column + 1) - 1,
                                  g.originY + g.rowPitch * (row + 1) - 1, grey);
    }
};

// Column and first option row of question q (1-based).
void questionPlace(const Printed& pr, int q, int& column, int& row, int& options) {
    // Question 23 in the 40 layout: block 2 and j 2, so column 5 + 2 + 0 = 7, row 13 and 4
    // options; after every 5 questions one column is skipped.
    const int block = (q - 1) / pr.perBlock;
    const int j = (q - 1) % pr.perBlock;
    column = (pr.perBlock == 15 ? 4 : 5) + j + j / 5;
    row = 6 * block + 1;
    // Only the fifth block of the 75 layout has six options.
    options = (pr.blocks == 5 && block == 4) ? 6 : 4;
}

} // namespace

recognition::SheetGeometry plannedGeometry(LayoutMode layout) {
    const CanvasFrame f;
    const Printed pr = printed(layout);
    recognition::SheetGeometry g;
    // The distance between the top and bottom edges (left and right for columns) is split evenly
    // over the printed rows (columns).
    g.rowPitch = static_cast<double>(f.bottomEdge() - f.topEdge()) / pr.rows;
    g.columnPitch = static_cast<double>(f.rightEdge() - f.leftEdge()) / pr.columns;
    g.originX = f.leftEdge();
    g.originY = f.topEdge();
    return g;
}

picture::DecodedPicture drawSheet(const SheetSpec& spec) {
    picture::DecodedPicture p;
    p.width = spec.width;
    p.height = spec.height;
    // Starts all white, with 255 in each channel.
    p.bgr.assign(static_cast<std::size_t>(p.width) * p.height * 3, 0xFF);
    Painter painter(p);
    const CanvasFrame f;
    const Grid grid{plannedGeometry(spec.layout), printed(spec.layout), spec.layout};
    const Printed& pr = grid.pr;

    // The exam number grid: 4 digit columns from examColumn, with rows 13 to 22 for the digits 0
    // to 9.
    for (int c = 0; c < 4; ++c)
        for (int d = 0; d < 10; ++d)
            grid.outline(painter, pr.examColumn + c, 13 + d, spec.printGrey);
    const int questions = pr.perBlock * pr.blocks;
    for (int q = 1; q <= questions; ++q) {
        int column, row, options;
        questionPlace(pr, q, column, row, options);
        for (int o = 0; o < options; ++o)
            grid.outline(painter, column, row + o, spec.printGrey);
    }

    // The lines are filled by whole canvas pixels so they stay pure black after the stretch; each
    // flag left false leaves that line off the sheet.
    if (spec.topLine)
        painter.fillCanvasPixels(f.leftFirst, f.topFirst, f.rightLast, f.topLast, 0);
    if (spec.bottomLine)
        painter.fillCanvasPixels(f.leftFirst, f.bottomFirst, f.rightLast, f.bottomLast, 0);
    if (spec.leftLine)
        painter.fillCanvasPixels(f.leftFirst, f.topFirst, f.leftLast, f.bottomLast, 0);
    if (spec.rightLine)
        painter.fillCanvasPixels(f.rightFirst, f.topFirst, f.rightLast, f.bottomLast, 0);

    // The picture edition samples the 75-layout digits one pixel higher; a mark centred
    // between both sample areas serves both editions.
    for (int c = 0; c < 4; ++c)
        for (const Mark& m : spec.exam[static_cast<std::size_t>(c)])
            grid.mark(painter, pr.examColumn + c, 13 + m.index, pr.dy, m.size, spec.markGrey);
    // Answers beyond the layout's question count are ignored, as are mark indices outside the
    // question's options.
    for (std::size_t i = 0; i < spec.answers.size() && static_cast<int>(i) < questions; ++i) {
        int column, row, options;
        questionPlace(pr, static_cast<int>(i) + 1, column, row, options);
        for (const Mark& m : spec.answers[i])
            if (m.index >= 0 && m.index < options)
                grid.mark(painter, column, row + m.index, pr.dy, m.size, spec.markGrey);
    }
    return p;
}

void addScannerGrain(picture::DecodedPicture& p) {
    // A fixed seed of 7 gives the same grain on every run, so the pictures come out the same each
    // time.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t* px = p.bgr.data() + (static_cast<std::size_t>(y) * p.width + x) * 3;
            // The paper tone runs from 215 at the top-left corner to just under 245 at the
            // bottom-right.
            const int paper = 215 + 30 * (x + y) / (p.width + p.height);
            for (int c = 0; c < 3; ++c) {
                // Only pure white becomes paper tone; printed and marked pixels keep their value,
                // and then grain of up to ±12 is added and clamped to 0..255.
                int v = px[c] == 255 ? paper : px[c];
                v += grain(rng);
                px[c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
            }
        }
    }
}

std::vector<std::vector<Mark>> marksFromAnswers(const std::vector<std::string>& answers,
                                                double size) {
    std::vector<std::vector<Mark>> out;
    for (const std::string& a : answers) {
        std::vector<Mark> marks;
        // Letters A to F become option indices 0 to 5; other characters, lower case included, are
        // skipped, so an empty string leaves the question blank.
        for (char ch : a)
            if (ch >= 'A' && ch <= 'F')
                marks.push_back({ch - 'A', size});
        out.push_back(std::move(marks));
    }
    return out;
}

std::array<std::vector<Mark>, 4> marksFromExam(const std::string& exam, double size) {
    std::array<std::vector<Mark>, 4> out;
    // Only the first four characters count, and a non-digit leaves its column unmarked.
    for (std::size_t c = 0; c < 4 && c < exam.size(); ++c)
        if (exam[c] >= '0' && exam[c] <= '9')
            out[c].push_back({exam[c] - '0', size});
    return out;
}

} // namespace dtk::testing
