/*
 * Builds and edits the answer-key grid: row 0 numbers the questions, rows 1 and 2 hold each
 * question's answer and score, and column 0 holds the titles. Changing the question count clamps
 * it to the layout's limit, resizes the grid to count plus one columns, rewrites the titles and
 * caption, and persists "题数". Saving turns each question column into an AnswerKeyEntry for
 * results::saveAnswerKey. Copy and paste convert between the grid's selected block and clipboard
 * text through the answerkey helpers.
 */
#include "shared/ui/AnswerKeyHandlers.h"

#include "platform/text/Text.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/GridControl.h"
#include "shared/answerkey/CellClip.h"
#include "shared/results/ResultsStore.h"
#include "shared/settings/Settings.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"
#include "shared/ui/SheetDisplay.h"

#include <QClipboard>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>
#include <algorithm>

namespace dtk::ui {

void setUpAnswerKeyGrid(widgets::GridControl& grid) {
    grid.setGridRowCount(3);
    // 76 columns: column 0 for the titles plus 75 question columns, the largest layout.
    grid.setGridColumnCount(76);
}

void writeKeyGridTitles(widgets::GridControl& grid) {
    grid.setCell(0, 0, QStringLiteral("题号"));
    grid.setCell(1, 0, QStringLiteral("答案"));
    grid.setCell(2, 0, QStringLiteral("分数"));
    const int columns = grid.gridColumnCount();
    // Centres the cells of all three rows across the current column count, so it must run after
    // any resize.
    grid.centreCells(3, columns);
    // Column index equals question number, starting at 1 because column 0 holds the titles.
    for (int q = 1; q < columns; ++q) {
        grid.setCell(0, q, QString::number(q));
    }
}

void setKeyGroupCaption(MainWindowContext& ctx) {
    ctx.controls.keyGroup->setTitle(
        QStringLiteral("设置答案（共%1题）").arg(ctx.g().questionCount));
}

void setQuestionCount(MainWindowContext& ctx) {
    // max stays 0 when neither layout button is checked, and then every entry clamps to 0.
    int max = 0;
    if (ctx.controls.fortyMode->isChecked()) {
        max = 40;
    }
    if (ctx.controls.seventyFiveMode->isChecked()) {
        max = 75;
    }
    const std::optional<QString> entry = ctx.dialogs->inputInteger(
        ctx.window, QStringLiteral("请输入题数！小于等于%1有效！").arg(max),
        QString::number(ctx.g().questionCount));
    if (!entry) {
        return;
    }
    // The input box lets only "-" and digits through; the leading signed number counts.
    int count = text::truncateToInt(text::toNumber(entry->toStdString()));
    // Clamped into [0, max]: with the 40 layout, "55" becomes 40 and "-3" becomes 0.
    count = std::max(std::min(count, max), 0);
    ctx.g().questionCount = count;

    widgets::GridControl& grid = *ctx.controls.keyGrid;
    // The extra column is the title column; a count of 0 leaves only that column.
    grid.setGridColumnCount(count + 1);
    writeKeyGridTitles(grid);
    setKeyGroupCaption(ctx);
    settings::writeIntSetting(settingsPath(ctx), settings::SettingKey::QuestionCount, count);
}

void saveAnswerKey(MainWindowContext& ctx) {
    const widgets::GridControl& grid = *ctx.controls.keyGrid;
    std::vector<results::AnswerKeyEntry> entries;
    // Texts are taken as they stand, empty cells included; nothing checks the answers or scores.
    for (int q = 1; q < grid.gridColumnCount(); ++q) {
        entries.push_back({grid.cell(1, q).toStdString(), grid.cell(2, q).toStdString()});
    }
    if (results::saveAnswerKey(*ctx.connection, *ctx.recordset, entries)) {
        ctx.dialogs->message(ctx.window, messages::kSaved, widgets::DialogService::Icon::None);
    } else {
        ctx.dialogs->message(ctx.window, messages::kKeyNotSaved,
                             widgets::DialogService::Icon::Error);
    }
}

void showAnswerKeyMenu(MainWindowContext& ctx) {
    // Opens at a small offset from the cursor and returns once the user picks an item or dismisses
    // the menu.
    ctx.controls.answerKeyMenu->exec(QCursor::pos() + QPoint(3, 3));
}

void copyAnswerKeyCells(MainWindowContext& ctx) {
    const auto block = ctx.controls.keyGrid->selectedBlock();
    // With nothing selected, the clipboard keeps its old contents.
    if (block.empty()) {
        return;
    }
    answerkey::CellBlock cells;
    for (const auto& row : block) {
        std::vector<std::string> texts;
        for (const QString& cell : row) {
            texts.push_back(cell.toStdString());
        }
        cells.push_back(std::move(texts));
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(answerkey::copyCellsText(cells)));
}

void pasteAnswerKeyCells(MainWindowContext& ctx) {
    widgets::GridControl& grid = *ctx.controls.keyGrid;
    // A negative row means no cell has focus; the paste then starts at the first visible cell.
    auto [row, column] = grid.focusCell();
    if (row < 0) {
        std::tie(row, column) = grid.firstVisibleCell();
    }
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    // planPaste receives the grid's row and column counts along with the start cell; the writes it
    // returns are applied in order.
    for (const answerkey::CellWrite& write :
         answerkey::planPaste(text, row, column, grid.gridRowCount(), grid.gridColumnCount())) {
        grid.setCell(write.row, write.column, QString::fromStdString(write.text));
    }
}

} // namespace dtk::ui
