/*
 * Export and import of the results database as a document, for the picture edition's menu buttons.
 * Both handlers pick a path through the shared document dialog and hand the file work to
 * DocumentFiles, which closes and reopens ctx.connection itself. These handlers only keep the
 * results list in step and turn a failed outcome into an error message. Import runs in two steps:
 * the document is staged and checked first, and only then is the list emptied and the staged copy
 * put in place.
 */
#include "picture/AnswerSheetDocument.h"

#include "picture/DocumentFiles.h"
#include "picture/PictureControls.h"
#include "picture/PictureMessages.h"
#include "platform/database/DatabasePassword.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DialogService.h"
#include "shared/results/ResultsStore.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/ResultsList.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace dtk::picture {

namespace {

// Shows the document dialog as `kind`; the chosen path, or nothing when cancelled.
std::optional<QString> chooseDocument(ui::MainWindowContext& ctx,
                                      widgets::CommonDialog::Kind kind) {
    // One dialog object serves both export and import, so kind is set before every use to pick
    // save or open.
    widgets::CommonDialog& dialog = *findPictureControls(*ctx.window).documentDialog;
    dialog.kind = kind;
    if (!ctx.dialogs->chooseFile(ctx.window, dialog)) {
        return std::nullopt;
    }
    return dialog.fileName;
}

} // namespace

void exportAnswerDocument(ui::MainWindowContext& ctx) {
    const std::optional<QString> document = chooseDocument(ctx, widgets::CommonDialog::Kind::Save);
    if (!document) {
        return;
    }
    // The export opens the connection again; the list shows the file it is on then only when
    // it did before.
    const bool listCurrent = ui::resultsListIsCurrent(ctx);
    const DocumentOutcome outcome = exportResultsDatabase(
        *ctx.connection, *ctx.recordset, results::resultsDatabasePath(ctx.g().runDirectory),
        document->toStdString(), db::databasePassword());
    // This runs even after a failed export, because exportResultsDatabase reopens the connection
    // in every case.
    if (listCurrent) {
        ui::rememberResultsDatabase(ctx);
    }
    // Only failure is reported; a successful export stays silent.
    if (!outcome.done) {
        ctx.dialogs->message(
            ctx.window,
            messages::kDocumentNotExported.arg(*document, QString::fromStdString(outcome.reason)),
            widgets::DialogService::Icon::Error);
    }
}

void importAnswerDocument(ui::MainWindowContext& ctx) {
    const std::optional<QString> document = chooseDocument(ctx, widgets::CommonDialog::Kind::Open);
    if (!document) {
        return;
    }
    // The path is computed once so that staging and the exchange use the same file.
    const std::string databasePath = results::resultsDatabasePath(ctx.g().runDirectory);
    std::string reason;
    const std::optional<std::string> staged =
        stageDocument(document->toStdString(), databasePath, db::databasePassword(), reason);
    // A refused document returns here before the list is touched, so the database, list and answer
    // key stay unchanged.
    if (!staged) {
        ctx.dialogs->message(
            ctx.window,
            messages::kDocumentNotImported.arg(*document, QString::fromStdString(reason)),
            widgets::DialogService::Icon::Error);
        return;
    }

    {
        // The blocker keeps clear() from emitting the list's signals while its rows are removed;
        // it is released at the closing brace.
        const QSignalBlocker quiet(ctx.controls.resultsList);
        ctx.controls.resultsList->clear();
    }
    // On failure this call removes the staged copy itself, so nothing is left here to clean up.
    const DocumentOutcome outcome = putStagedDocumentInPlace(
        *ctx.connection, *ctx.recordset, *staged, databasePath, db::databasePassword());
    // Reloads from whatever the database now is: the document, or the old file when the
    // exchange failed.
    ui::reloadResultsAndAnswerKey(ctx);
    if (!outcome.done) {
        ctx.dialogs->message(
            ctx.window,
            messages::kDocumentNotImported.arg(*document, QString::fromStdString(outcome.reason)),
            widgets::DialogService::Icon::Error);
    }
}

} // namespace dtk::picture
