/*
 * Maps the program's grid numbering, which counts the fixed title row and column, onto
 * QTableWidget. Grid row 0 is the horizontal header, grid column 0 is the vertical header, and
 * grid cell (r, c) with both above 0 is table cell (r-1, c-1). The corner (0, 0) is a QLabel laid
 * over the header corner, and updateGeometries keeps it in place. cell, setCell and centreCells
 * all translate through this mapping, and makeItem creates header and cell items on their first
 * write.
 */
#include "platform/widgets/GridControl.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace dtk::widgets {

GridControl::GridControl(QWidget* parent) : QTableWidget(parent) {
    // Fixed sections keep every column kColumnWidth and every row kRowHeight wide, and the user
    // cannot drag them to another size.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The row header is one column wide and the column header one row high, so the fixed row and
    // column look like ordinary cells.
    verticalHeader()->setFixedWidth(kColumnWidth);
    verticalHeader()->setHighlightSections(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);

    // QTableView draws no text in its corner, so the (0, 0) title sits in a label on top.
    corner_ = new QLabel(this);
    corner_->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the header beneath it.
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GridControl::setGridRowCount(int rows) {
    const int before = rowCount();
    // A grid count of 3 gives 2 table rows. Zero or a negative count is treated as 1, which leaves
    // only the fixed row.
    setRowCount(std::max(rows, 1) - 1);
    for (int r = before; r < rowCount(); ++r) {
        // New rows get empty header items, so no default row numbers show.
        setVerticalHeaderItem(r, new QTableWidgetItem);
    }
}

void GridControl::setGridColumnCount(int columns) {
    const int before = columnCount();
    setColumnCount(std::max(columns, 1) - 1);
    // Added columns start empty: no default section numbers in the title row.
    for (int c = before; c < columnCount(); ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    }
}

QString GridControl::cell(int row, int column) const {
    if (row == 0 && column == 0) {
        return corner_->text();
    }
    const QTableWidgetItem* item = nullptr;
    if (row == 0) {
        item = horizontalHeaderItem(column - 1);
    } else if (column == 0) {
        item = verticalHeaderItem(row - 1);
    } else {
        item = QTableWidget::item(row - 1, column - 1);
    }
    // A cell that was never written has no item and reads as an empty string.
    return item != nullptr ? item->text() : QString();
}

void GridControl::setCell(int row, int column, const QString& text) {
    // Writes outside the grid are ignored; they never add rows or columns.
    if (row < 0 || column < 0 || row >= gridRowCount() || column >= gridColumnCount()) {
        return;
    }
    if (row == 0 && column == 0) {
        corner_->setText(text);
        return;
    }
    makeItem(row, column)->setText(text);
}

QTableWidgetItem* GridControl::makeItem(int row, int column) {
    QTableWidgetItem* item = nullptr;
    // Each branch follows the same mapping as cell(). A new item belongs to the table once it is
    // set.
    if (row == 0) {
        item = horizontalHeaderItem(column - 1);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            setHorizontalHeaderItem(column - 1, item);
        }
    } else if (column == 0) {
        item = verticalHeaderItem(row - 1);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            setVerticalHeaderItem(row - 1, item);
        }
    } else {
        item = QTableWidget::item(row - 1, column - 1);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            setItem(row - 1, column - 1, item);
        }
    }
    return item;
}

void GridControl::centreCells(int rows, int columns) {
    // Counts beyond the grid are clamped: centreCells(100, 3) on a 5-row grid centres rows 0 to 4.
    rows = std::min(rows, gridRowCount());
    columns = std::min(columns, gridColumnCount());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The corner label is always centred; the row titles would otherwise keep the
            // row header's left alignment.
            if (r != 0 || c != 0) {
                makeItem(r, c)->setTextAlignment(Qt::AlignCenter);
            }
        }
    }
}

std::pair<int, int> GridControl::focusCell() const {
    // Table index (0, 0) is grid cell (1, 1), so the fixed row and column are never reported as
    // the focus.
    const QModelIndex index = currentIndex();
    if (!index.isValid()) {
        return {-1, -1};
    }
    return {index.row() + 1, index.column() + 1};
}

std::pair<int, int> GridControl::firstVisibleCell() const {
    // rowAt(0) is -1 when no row is at the top of the viewport, for example in an empty table. The
    // clamp then makes the answer (1, 1).
    const int row = std::max(rowAt(0), 0);
    const int column = std::max(columnAt(0), 0);
    return {row + 1, column + 1};
}

std::vector<std::vector<QString>> GridControl::selectedBlock() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        return {};
    }
    // Several ranges merge into their bounding block, and unselected cells inside it are returned
    // as well. Table ranges at rows 1-2, column 0 and at row 4, column 3 give table rows 1..4 and
    // columns 0..3, which is a 4 by 4 block.
    int top = ranges.front().topRow();
    int bottom = ranges.front().bottomRow();
    int left = ranges.front().leftColumn();
    int right = ranges.front().rightColumn();
    for (const QTableWidgetSelectionRange& range : ranges) {
        top = std::min(top, range.topRow());
        bottom = std::max(bottom, range.bottomRow());
        left = std::min(left, range.leftColumn());
        right = std::max(right, range.rightColumn());
    }
    std::vector<std::vector<QString>> block;
    for (int r = top; r <= bottom; ++r) {
        std::vector<QString> row;
        for (int c = left; c <= right; ++c) {
            // Selection ranges use table indices, and +1 turns them into grid numbering.
            row.push_back(cell(r + 1, c + 1));
        }
        block.push_back(std::move(row));
    }
    return block;
}

void GridControl::mousePressEvent(QMouseEvent* event) {
    // The handler runs first and the grid then takes the press as usual, so a pop-up menu
    // opened here acts on the focus cell and selection as they were before the press.
    if (event->button() == Qt::RightButton) {
        emit rightButtonPressed();
    }
    QTableWidget::mousePressEvent(event);
}

void GridControl::updateGeometries() {
    // The base class lays out the headers and scroll bars first. The label then covers the corner
    // inside the frame, as wide as the row header and as high as the column header.
    QTableWidget::updateGeometries();
    if (corner_ == nullptr) {
        return; // still being constructed
    }
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
}

} // namespace dtk::widgets
