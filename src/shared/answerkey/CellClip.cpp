/*
 * Moves grid cells through clipboard text. Copying joins cells with tabs and rows with CR LF.
 * Pasting splits lines at LF and cells at tabs or commas, and planPaste places the parsed block
 * from a start cell, keeping only cells inside the grid.
 */
#include "shared/answerkey/CellClip.h"

namespace dtk::answerkey {

std::string copyCellsText(const CellBlock& cells) {
    std::string text;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        if (r > 0) {
            text += "\r\n";
        }
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            if (c > 0) {
                text += '\t';
            }
            text += cells[r][c];
        }
    }
    return text;
}

namespace {

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string current;
    for (char ch : line) {
        if (ch == '\t' || ch == ',') {
            cells.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    // Empty pieces before a separator stay, so "A,,B" gives three cells, while an empty line gives
    // none.
    if (!current.empty()) {
        cells.push_back(current);
    }
    return cells;
}

} // namespace

CellBlock parsePasteText(const std::string& text) {
    CellBlock rows;
    std::size_t start = 0;
    // Empty text gives no rows, and a final LF adds no empty row: "1\t2\r\n3\n" gives [1, 2] and
    // [3].
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only a line ended by LF loses its CR; a last line without LF keeps a trailing CR in its
        // last cell.
        if (end != std::string::npos && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        rows.push_back(splitLine(line));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return rows;
}

std::vector<CellWrite> planPaste(const std::string& text, int startRow, int startColumn,
                                 int rowCount, int columnCount) {
    std::vector<CellWrite> writes;
    const CellBlock rows = parsePasteText(text);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const long row = static_cast<long>(startRow) + static_cast<long>(r);
        // Rows outside the grid are skipped, not shifted: start row -1 with three text rows and
        // rowCount 10 writes text rows 1 and 2 to grid rows 0 and 1.
        if (row < 0 || row >= rowCount) {
            continue;
        }
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const long column = static_cast<long>(startColumn) + static_cast<long>(c);
            if (column < 0 || column >= columnCount) {
                continue;
            }
            writes.push_back({static_cast<int>(row), static_cast<int>(column), rows[r][c]});
        }
    }
    return writes;
}

} // namespace dtk::answerkey
