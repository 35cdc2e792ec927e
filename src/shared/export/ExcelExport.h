#pragma once

class QWidget;
class QTreeWidget;

namespace dtk {

// "导出EXCEL": copies the results list (columns 考号, 得分, 批阅情况, every value as the
// list shows it, as text) into a new workbook opened in the desktop's spreadsheet
// program. When that program cannot be found or started, says so in a message box
// over parent and exports nothing.
void exportResultsToExcel(QWidget* parent, const QTreeWidget& resultsList);

} // namespace dtk
