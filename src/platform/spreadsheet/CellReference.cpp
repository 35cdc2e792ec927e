/*
 * Parses "letters then digits" into a zero-based cell and rejects anything past the sheet limits.
 */
#include "platform/spreadsheet/CellReference.h"

namespace dtk::sheet {

namespace {
constexpr long kMaxRows = 1048576;
constexpr long kMaxColumns = 16384;
} // namespace

std::optional<CellReference> parseCellReference(std::string_view text) {
    std::size_t i = 0;
    long column = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c < 'A' || c > 'Z') {
            break;
        }
        // Letters are read as base 26 with A=1. For "AA3", A gives 1, then 1*26+1 gives 27.
        column = column * 26 + (c - 'A' + 1);
        if (column > kMaxColumns) {
            return std::nullopt;
        }
    }
    // This rejects text with no letters (i == 0) or with no digits after them.
    if (i == 0 || i == text.size()) {
        return std::nullopt;
    }
    long row = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        row = row * 10 + (c - '0');
        if (row > kMaxRows) {
            return std::nullopt;
        }
    }
    // "A0" is rejected because rows count from 1, while leading zeros such as "A01" still give row
    // 1.
    if (row == 0) {
        return std::nullopt;
    }
    // Both parts become zero-based, so "AA3" gives row 2, column 26.
    return CellReference{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

} // namespace dtk::sheet
