#pragma once

#include <string>
#include <vector>

namespace dtk::answerkey {

// A block of grid cells as rows of texts.
using CellBlock = std::vector<std::vector<std::string>>;

// One cell that a paste writes, numbered as the grid numbers its cells (fixed ones included).
struct CellWrite {
    int row = 0;
    int column = 0;
    std::string text;

    bool operator==(const CellWrite&) const = default;
};

// The clipboard text of a block of selected cells: the cells of a row joined by tabs,
// the rows joined by CR LF, as spreadsheet programs expect.
std::string copyCellsText(const CellBlock& cells);

// Splits clipboard text into rows of cells: one row per line (a line ends at LF; a CR just
// before it is dropped), cells split at every tab or comma. An empty piece after the last
// separator of a line adds no cell, so "A," is one cell and ",A" two.
CellBlock parsePasteText(const std::string& text);

// Places pasted text into a grid of rowCount x columnCount cells, from (startRow,
// startColumn) rightward and downward; cells that would fall outside the grid are dropped.
std::vector<CellWrite> planPaste(const std::string& text, int startRow, int startColumn,
                                 int rowCount, int columnCount);

} // namespace dtk::answerkey
