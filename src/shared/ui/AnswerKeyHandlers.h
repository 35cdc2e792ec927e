#pragma once

namespace dtk::widgets {
class GridControl;
}

namespace dtk::ui {

struct MainWindowContext;

// The key grid as the form loads it: 3 rows and 76 columns, row 0 and column 0 fixed.
void setUpAnswerKeyGrid(widgets::GridControl& grid);

// The titles "题号", "答案", "分数", every cell centred, and row 0 numbered 1, 2, ... over the
// question columns.
void writeKeyGridTitles(widgets::GridControl& grid);

// The caption of 分组框1: "设置答案（共N题）".
void setKeyGroupCaption(MainWindowContext& ctx);

// "设置题数": asks for the number of questions (at most the layout's 40 or 75), resizes the
// key grid to it and writes "题数". Cancel changes nothing.
void setQuestionCount(MainWindowContext& ctx);

// "保存": stores the grid's key (one entry per question column) in table DaAn, all or
// nothing, and says whether it was saved.
void saveAnswerKey(MainWindowContext& ctx);

// Right button on the key grid: the pop-up menu "操作" at the cursor.
void showAnswerKeyMenu(MainWindowContext& ctx);

// "复制": the selected cells to the clipboard as text.
void copyAnswerKeyCells(MainWindowContext& ctx);

// "粘贴": clipboard text into the grid from the focus cell.
void pasteAnswerKeyCells(MainWindowContext& ctx);

} // namespace dtk::ui
