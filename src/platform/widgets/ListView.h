#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

namespace dtk::widgets {

// One column of a report-view list: title, width in pixels and whether it is centred.
struct ListColumn {
    QString title;
    int width = 0;
    bool centred = false;
};

// Makes a QTreeWidget look and behave like a report-view list: the given columns, no root
// decoration, full-row single selection, grid lines, rows kept in insertion order (a click
// on a header sorts nothing).
void setUpReportList(QTreeWidget& list, const std::vector<ListColumn>& columns);

// Keeps `column` `width` pixels wide while the viewport has room for it, and otherwise as wide
// as the viewport but never narrower than its texts need: a vertical scroll bar then narrows
// the column instead of bringing up a horizontal one, which shows only when a text would not
// fit.
void fitColumnToViewport(QTreeWidget& list, int column, int width);

// listInsertItem + listSetItemText: appends a row with one text per column and an int as
// its item data; returns the new row.
QTreeWidgetItem* appendListRow(QTreeWidget& list, const QStringList& texts, int itemData);

// listItemData of a row.
int listItemData(const QTreeWidgetItem& item);

// listViewSelection: the index of the selected row, -1 when none.
int listSelection(const QTreeWidget& list);

// The list's "focused item changed" event: calls `handler` (for as long as `context` lives)
// once the focus has moved to another row and the selection has followed it. A mouse press
// moves the focus before the selection, and handlers read the selection.
void onFocusedItemChanged(QTreeWidget& list, QObject* context, std::function<void()> handler);

} // namespace dtk::widgets
