#pragma once

#include <QString>
#include <QTableWidget>
#include <vector>

class QLabel;

namespace dtk::widgets {

// The grid control: one fixed title row and one fixed title column that never scroll, the
// other cells editable in place. Cells are numbered as the program numbers them, from 0 and
// including the fixed ones: row 0 is the column header, column 0 the row header, and cell
// (0, 0) the corner.
class GridControl : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 24;
    static constexpr int kColumnWidth = 35;

    explicit GridControl(QWidget* parent = nullptr);

    // Row and column counts including the fixed row and column (at least 1 each).
    int gridRowCount() const { return rowCount() + 1; }
    int gridColumnCount() const { return columnCount() + 1; }
    void setGridRowCount(int rows);
    // Columns that remain keep their cells; added columns start empty.
    void setGridColumnCount(int columns);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Centres every cell of rows 0..rows-1 and columns 0..columns-1 horizontally.
    void centreCells(int rows, int columns);

    // The focus cell in grid numbering, or (-1, -1) when no cell has the focus.
    std::pair<int, int> focusCell() const;
    // The top-left non-fixed cell in view.
    std::pair<int, int> firstVisibleCell() const;
    // The texts of the selected cells' bounding block, row by row; empty when none is selected.
    std::vector<std::vector<QString>> selectedBlock() const;

  signals:
    // The right mouse button was pressed on the grid (before the grid handles the press).
    void rightButtonPressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void updateGeometries() override;

  private:
    // The item behind a cell other than the corner, made when it does not exist yet.
    QTableWidgetItem* makeItem(int row, int column);

    QLabel* corner_ = nullptr;
};

} // namespace dtk::widgets
