/*
 * Fills the results list and the answer-key grid from the open results database, and tracks
 * whether the list still matches the connection's file. The shared state is
 * Globals::resultsListGeneration. Loading records the connection's generation, and
 * resultsListIsCurrent compares it after the connection follows any replaced file. On a mismatch,
 * reloadWhenDatabaseReplaced empties both views and loads them again.
 */
#include "shared/ui/ResultsList.h"

#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/ListView.h"
#include "shared/results/ResultsStore.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace dtk::ui {

void setUpResultsList(QTreeWidget& list) {
    widgets::setUpReportList(list, {{QStringLiteral("考号"), 40, false},
                                    {QStringLiteral("分数"), 40, true},
                                    {QStringLiteral("    批阅情况"), 4000, false}});
}

QTreeWidgetItem* appendResultRow(QTreeWidget& list, const std::string& examNumber,
                                 const std::string& score, const std::string& marking, int id) {
    return widgets::appendListRow(list,
                                  {QString::fromStdString(examNumber),
                                   QString::fromStdString(score), QString::fromStdString(marking)},
                                  id);
}

void loadResultsAndAnswerKey(MainWindowContext& ctx) {
    // Every read below goes through the recordset, so it is attached first. The generation is
    // noted before any read.
    ctx.recordset->attach(*ctx.connection);
    rememberResultsDatabase(ctx);
    if (auto rows = results::loadResults(*ctx.recordset)) {
        for (const results::ResultRow& row : *rows) {
            // After the loop, lastRecordId holds the id of the last row read, in the order
            // loadResults returns them. With no rows, or when loading fails, it keeps its earlier
            // value.
            ctx.g().lastRecordId = row.id;
            appendResultRow(*ctx.controls.resultsList, row.examNumber, row.score, row.marking,
                            row.id);
        }
    }
    widgets::GridControl& grid = *ctx.controls.keyGrid;
    if (auto key = results::loadAnswerKey(*ctx.recordset)) {
        // Column 0 carries the titles, so a key of 40 entries gives 41 columns. Answers go in row
        // 1 and scores in row 2 of columns 1 to 40.
        grid.setGridColumnCount(static_cast<int>(key->size()) + 1);
        for (std::size_t i = 0; i < key->size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            grid.setCell(1, column, QString::fromStdString((*key)[i].answer));
            grid.setCell(2, column, QString::fromStdString((*key)[i].score));
        }
    }
    writeKeyGridTitles(grid);
}

void reloadResultsAndAnswerKey(MainWindowContext& ctx) {
    // The list's selection signals would preview rows of the list being torn down.
    const QSignalBlocker quiet(ctx.controls.resultsList);
    ctx.controls.resultsList->clear();
    widgets::GridControl& grid = *ctx.controls.keyGrid;
    // Row 0 and column 0 are skipped so the titles stay. The column count stays too; loading
    // resets it only when a key is read.
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        for (int column = 1; column < grid.gridColumnCount(); ++column) {
            grid.setCell(row, column, QString());
        }
    }
    loadResultsAndAnswerKey(ctx);
}

void rememberResultsDatabase(MainWindowContext& ctx) {
    ctx.g().resultsListGeneration = ctx.connection->generation();
}

bool resultsListIsCurrent(MainWindowContext& ctx) {
    db::Connection& connection = *ctx.connection;
    connection.followReplacedFile();
    return connection.generation() == ctx.g().resultsListGeneration;
}

bool reloadWhenDatabaseReplaced(MainWindowContext& ctx) {
    if (resultsListIsCurrent(ctx)) {
        return false;
    }
    reloadResultsAndAnswerKey(ctx);
    ctx.dialogs->message(ctx.window, messages::kResultsDatabaseReplaced,
                         widgets::DialogService::Icon::None);
    return true;
}

} // namespace dtk::ui
