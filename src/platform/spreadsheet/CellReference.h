#pragma once

#include <optional>
#include <string_view>

namespace dtk::sheet {

// One cell of a worksheet, numbered from 0.
struct CellReference {
    int row = 0;
    int column = 0;
};

// Reads a cell reference as the program writes it: column letters (either case) then
// the row number from 1, "a1", "b12", "AA3". Gives nothing for anything else or for a
// cell beyond the 1048576 rows and 16384 columns a worksheet has.
std::optional<CellReference> parseCellReference(std::string_view text);

} // namespace dtk::sheet
