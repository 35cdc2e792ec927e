#include "shared/ui/ResultHandlers.h"

#include "platform/database/DatabasePassword.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "shared/results/ResultsStore.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SheetDisplay.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace dtk::ui {

bool readSelectedResult(MainWindowContext& ctx) {
    QTreeWidget& list = *ctx.controls.resultsList;
    const int index = widgets::listSelection(list);
    if (index < 0 || reloadWhenDatabaseReplaced(ctx)) {
        return false;
    }
    const QTreeWidgetItem& row = *list.topLevelItem(index);
    Globals& g = ctx.g();
    ctx.controls.markingBox->setPlainText(row.text(2));
    g.selectedRecordId = widgets::listItemData(row);
    g.currentSheetImage = results::loadResultPicture(*ctx.recordset, g.selectedRecordId);
    return true;
}

void showStoredResult(MainWindowContext& ctx) {
    if (!readSelectedResult(ctx)) {
        return;
    }
    Globals& g = ctx.g();
    showSheetOnCanvas(ctx, g.currentSheetImage);
    // A stored result is on view, not a sheet to grade.
    g.currentSheetImage.clear();
}

void deleteSelectedResult(MainWindowContext& ctx) {
    QTreeWidget& list = *ctx.controls.resultsList;
    const int index = widgets::listSelection(list);
    if (index < 0 || reloadWhenDatabaseReplaced(ctx)) {
        return;
    }
    const int id = widgets::listItemData(*list.topLevelItem(index));
    if (!results::deleteResult(*ctx.recordset, id)) {
        ctx.dialogs->message(ctx.window, messages::kResultNotDeleted,
                             widgets::DialogService::Icon::Error);
        return;
    }
    // The preview stays on what it showed. The list would hand the selection on to the next
    // row, and a second "删除" would then delete a result nobody chose.
    const QSignalBlocker quiet(&list);
    delete list.takeTopLevelItem(index);
    list.selectionModel()->clear();
}

void deleteAllResults(MainWindowContext& ctx) {
    // One click beside "删除" would otherwise take every result.
    if (!ctx.dialogs->ask(ctx.window, messages::kConfirmDeleteAll)) {
        return;
    }
    const bool deleted = results::replaceWithBlankDatabase(
        *ctx.connection, *ctx.recordset, results::resultsDatabasePath(ctx.g().runDirectory),
        db::databasePassword());
    // Whether or not it worked, the connection was opened again on the file the list shows.
    rememberResultsDatabase(ctx);
    if (!deleted) {
        ctx.dialogs->message(ctx.window, messages::kResultsNotDeleted,
                             widgets::DialogService::Icon::Error);
        return;
    }
    const QSignalBlocker quiet(ctx.controls.resultsList);
    ctx.controls.resultsList->clear();
}

} // namespace dtk::ui
