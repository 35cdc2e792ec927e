#pragma once

class QWidget;

namespace dtk::widgets {
class DialogService;
}

namespace dtk::ui {

class Edition;
struct Globals;
struct MainWindowContext;

// The hidden units every main window has: the recordset 记录集1, the connection 数据库连接1
// (the context keeps pointers to both), the grading timer 时钟1, the two spreadsheet units
// and the answer-key pop-up menu AnswerKeyMenu.
void createCommonUnits(QWidget& window, MainWindowContext& ctx);

// Fills the rest of the context (window, globals, dialogs, edition and the shared controls,
// found by their form names) and sets up those controls: fonts, results list, key grid.
void setUpSharedControls(QWidget& window, MainWindowContext& ctx, Globals& globals,
                         widgets::DialogService& dialogs, const Edition& edition);

} // namespace dtk::ui
