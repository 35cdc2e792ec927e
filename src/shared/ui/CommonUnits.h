#pragma once

class QWidget;

namespace dtk::ui {

struct MainWindowContext;

// The hidden units every main window has: the recordset 记录集1, the connection 数据库连接1
// (the context keeps pointers to both), the grading timer 时钟1, the two spreadsheet units
// and the answer-key pop-up menu AnswerKeyMenu.
void createCommonUnits(QWidget& window, MainWindowContext& ctx);

} // namespace dtk::ui
