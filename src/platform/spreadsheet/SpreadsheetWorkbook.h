#pragma once

#include "platform/spreadsheet/CellReference.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace dtk::sheet {

// Horizontal alignments, by the constants the program writes for them.
enum class HorizontalAlignment : int {
    General = 1,
    Left = -4131,
    Centre = -4108,
    Right = -4152,
};

// A new workbook with one worksheet, built cell by cell with libxlsxwriter as the calls
// arrive and kept in memory in a fresh private folder until it is saved. Ranges work as
// a spreadsheet's do: a start cell is stored, the end cell makes the range from start to
// end current, and alignment and value act on every cell of the current range. Values
// are always written as text, so "0123" keeps its zero and "=1" is no formula.
class SpreadsheetWorkbook {
  public:
    SpreadsheetWorkbook();
    ~SpreadsheetWorkbook();
    SpreadsheetWorkbook(const SpreadsheetWorkbook&) = delete;
    SpreadsheetWorkbook& operator=(const SpreadsheetWorkbook&) = delete;

    // False when the workbook could not be made (no private folder, no memory).
    bool isValid() const { return book_ != nullptr; }

    // The worksheet the range calls act on, from 1. False for a worksheet it does not have.
    bool setWorksheetIndex(int index);
    void setRangeStart(const std::string& reference);
    // False, and no current range, when either end is no cell reference.
    bool setRangeEnd(const std::string& reference);
    bool setRangeHorizontalAlignment(int alignment);
    bool setRangeValue(const QString& text);

    // Writes the workbook as "<caption>.xlsx" (caption also the document title) into its
    // private folder and gives that file's path; the folder is then left for the program
    // that opens it. Nothing when writing fails. Can be done once.
    std::optional<QString> save(const QString& caption);

  private:
    struct Cell {
        QByteArray text;
        int alignment = static_cast<int>(HorizontalAlignment::General);
    };

    bool writeCell(const CellReference& at);
    lxw_format* formatFor(int alignment);
    template <typename Change> bool forEachCellOfRange(Change change);

    QTemporaryDir folder_;
    lxw_workbook* book_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    int current_ = 0;
    std::map<std::tuple<int, int, int>, Cell> cells_; // (worksheet, row, column)
    std::map<int, lxw_format*> formats_;
    std::string rangeStart_;
    std::optional<std::pair<CellReference, CellReference>> range_;
};

} // namespace dtk::sheet
