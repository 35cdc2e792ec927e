/*
 * Builds one xlsx workbook through libxlsxwriter in a private temporary folder. Every cell's text
 * and alignment are kept in a map keyed by worksheet, row and column, so a range change rewrites
 * each affected cell whole with its stored value and a format shared per alignment. Range calls
 * act only after a start and an end have been parsed into a normalised rectangle. save() closes
 * the library workbook, renames the file after the caption and leaves the folder on disk.
 */
#include "platform/spreadsheet/SpreadsheetWorkbook.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace dtk::sheet {

namespace {

// This is the fixed name the library writes under, and save() renames it once the caption is
// known.
constexpr const char* kWorkFileName = "workbook.xlsx";

// A caption may hold characters no file name can; those become "_".
QString fileNameFor(const QString& caption) {
    // Only '/' and NUL are replaced, so " a/b " gives "a_b.xlsx", and an empty caption, "." or
    // ".." gives "workbook.xlsx".
    QString name = caption.trimmed();
    name.replace('/', '_');
    name.replace(QChar(0), '_');
    if (name.isEmpty() || name == "." || name == "..") {
        name = "workbook";
    }
    return name + ".xlsx";
}

// Any other integer, such as 0, is rejected before any cell is touched.
bool isKnownAlignment(int alignment) {
    switch (static_cast<HorizontalAlignment>(alignment)) {
    case HorizontalAlignment::General:
    case HorizontalAlignment::Left:
    case HorizontalAlignment::Centre:
    case HorizontalAlignment::Right:
        return true;
    }
    return false;
}

// General maps to LXW_ALIGN_NONE, which formatFor() takes as "set no alignment".
uint8_t lxwAlignment(int alignment) {
    switch (static_cast<HorizontalAlignment>(alignment)) {
    case HorizontalAlignment::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Centre:
        return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right:
        return LXW_ALIGN_RIGHT;
    case HorizontalAlignment::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

} // namespace

SpreadsheetWorkbook::SpreadsheetWorkbook() {
    // Without the folder, book_ stays null, so isValid() is false and every range call and save
    // fails.
    if (!folder_.isValid()) {
        return;
    }
    const QByteArray path = QFile::encodeName(folder_.filePath(kWorkFileName));
    const QByteArray tmp = QFile::encodeName(folder_.path());
    lxw_workbook_options options{};
    // The library's temporary files are directed into the same private folder.
    options.tmpdir = const_cast<char*>(tmp.constData());
    book_ = workbook_new_opt(path.constData(), &options);
    if (book_ == nullptr) {
        return;
    }
    // A null name lets the library choose the worksheet's default name.
    lxw_worksheet* sheet = workbook_add_worksheet(book_, nullptr);
    if (sheet == nullptr) {
        // A workbook without a worksheet is freed and discarded, leaving the object invalid.
        lxw_workbook_free(book_);
        book_ = nullptr;
        return;
    }
    // Exactly one worksheet exists, so setWorksheetIndex() accepts only 1.
    sheets_.push_back(sheet);
}

SpreadsheetWorkbook::~SpreadsheetWorkbook() {
    // After save() book_ is null, because workbook_close already freed it.
    if (book_ != nullptr) {
        lxw_workbook_free(book_);
    }
}

bool SpreadsheetWorkbook::setWorksheetIndex(int index) {
    // Indices are one-based, and a failed call leaves the current worksheet unchanged.
    if (index < 1 || index > static_cast<int>(sheets_.size())) {
        return false;
    }
    current_ = index - 1;
    return true;
}

void SpreadsheetWorkbook::setRangeStart(const std::string& reference) {
    // The start is stored unparsed and checked only when the end arrives.
    rangeStart_ = reference;
}

bool SpreadsheetWorkbook::setRangeEnd(const std::string& reference) {
    // The range is cleared first, so a bad end leaves later range calls returning false.
    range_.reset();
    const auto first = parseCellReference(rangeStart_);
    const auto last = parseCellReference(reference);
    if (!first || !last) {
        return false;
    }
    // Either corner may come first, as in a spreadsheet.
    range_.emplace(
        CellReference{std::min(first->row, last->row), std::min(first->column, last->column)},
        CellReference{std::max(first->row, last->row), std::max(first->column, last->column)});
    return true;
}

template <typename Change> bool SpreadsheetWorkbook::forEachCellOfRange(Change change) {
    // Fails without touching cells after save(), on an invalid workbook, or with no current range.
    if (book_ == nullptr || !range_) {
        return false;
    }
    bool ok = true;
    const auto& [first, last] = *range_;
    for (int row = first.row; row <= last.row; ++row) {
        for (int column = first.column; column <= last.column; ++column) {
            // A new cell starts empty with General alignment. Every cell is written even after a
            // failure, e.g. A1:B2 changes and writes four cells.
            change(cells_[{current_, row, column}]);
            ok = writeCell({row, column}) && ok;
        }
    }
    return ok;
}

bool SpreadsheetWorkbook::setRangeHorizontalAlignment(int alignment) {
    if (!isKnownAlignment(alignment)) {
        return false;
    }
    // Only the alignment changes, and each cell's stored text is rewritten with the new format.
    return forEachCellOfRange([alignment](Cell& cell) { cell.alignment = alignment; });
}

bool SpreadsheetWorkbook::setRangeValue(const QString& text) {
    // The text is converted to UTF-8 once and the same bytes are stored in every cell of the
    // range.
    const QByteArray utf8 = text.toUtf8();
    return forEachCellOfRange([&utf8](Cell& cell) { cell.text = utf8; });
}

lxw_format* SpreadsheetWorkbook::formatFor(int alignment) {
    // Formats are cached per alignment value, so each alignment adds at most one format to the
    // workbook.
    auto found = formats_.find(alignment);
    if (found != formats_.end()) {
        return found->second;
    }
    // Even the general alignment gets a format of its own: a blank cell written without
    // one would leave an earlier value standing.
    lxw_format* format = workbook_add_format(book_);
    if (format != nullptr && lxwAlignment(alignment) != LXW_ALIGN_NONE) {
        format_set_align(format, lxwAlignment(alignment));
    }
    formats_.emplace(alignment, format);
    return format;
}

bool SpreadsheetWorkbook::writeCell(const CellReference& at) {
    // The cell already exists here, created by forEachCellOfRange() before the write.
    const Cell& cell = cells_[{current_, at.row, at.column}];
    // current_ is always a valid index, since setWorksheetIndex() alone changes it after a bounds
    // check.
    lxw_worksheet* sheet = sheets_[static_cast<std::size_t>(current_)];
    lxw_format* format = formatFor(cell.alignment);
    const auto row = static_cast<lxw_row_t>(at.row);
    const auto column = static_cast<lxw_col_t>(at.column);
    lxw_error error = cell.text.isEmpty() ? worksheet_write_blank(sheet, row, column, format)
                                          : worksheet_write_string(sheet, row, column,
                                                                   cell.text.constData(), format);
    // Any library error, such as a cell outside its limits, reports false for this cell.
    return error == LXW_NO_ERROR;
}

std::optional<QString> SpreadsheetWorkbook::save(const QString& caption) {
    if (book_ == nullptr) {
        return std::nullopt;
    }
    const QByteArray title = caption.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    workbook_set_properties(book_, &properties);

    // workbook_close writes the file and frees the workbook, whatever its result.
    const lxw_error error = workbook_close(book_);
    // Nulled at once because the close freed it, so the destructor skips it and a second save
    // gives nothing.
    book_ = nullptr;
    if (error != LXW_NO_ERROR) {
        return std::nullopt;
    }
    const QString written = folder_.filePath(kWorkFileName);
    const QString target = folder_.filePath(fileNameFor(caption));
    // No rename is needed when the caption already yields "workbook.xlsx", e.g. caption
    // "workbook".
    if (target != written && !QFile::rename(written, target)) {
        return std::nullopt;
    }
    // Only a successful save keeps the folder, and otherwise it is removed with the object.
    folder_.setAutoRemove(false);
    return target;
}

} // namespace dtk::sheet
