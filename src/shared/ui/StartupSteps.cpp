/*
 * Runs the last startup steps in finishStartup's order: open dtk.mdb, load the results and key,
 * set the question count, apply the saved layout, then caption the key group and add the status
 * bar parts. Loading the key must come before the layout clamp, which reads the grid's column
 * count. The caption comes last so it shows any count that was cut.
 */
#include "shared/ui/StartupSteps.h"

#include "platform/database/DatabasePassword.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/StatusBarParts.h"
#include "shared/results/ResultsStore.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"
#include "shared/ui/ResultsList.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>

namespace dtk::ui {

void openResultsDatabaseAtStartup(MainWindowContext& ctx) {
    const std::string path = results::resultsDatabasePath(ctx.g().runDirectory);
    const results::OpenOutcome outcome =
        results::openResultsDatabase(*ctx.connection, path, db::databasePassword());
    // A failed open is reported, but startup continues.
    if (!outcome.opened) {
        ctx.dialogs->message(
            ctx.window,
            messages::kDatabaseNotOpened.arg(QString::fromStdString(path),
                                             QString::fromStdString(outcome.reason)),
            widgets::DialogService::Icon::Error);
    }
}

namespace {

void clampToLayout(MainWindowContext& ctx, int maxQuestions) {
    widgets::GridControl& grid = *ctx.controls.keyGrid;
    // A 50-entry key in 40 mode gives 51 columns, cut to 41, and a count of 50 becomes 40. A count
    // over the maximum is not cut when the grid is already narrow enough.
    if (grid.gridColumnCount() > maxQuestions + 1) {
        grid.setGridColumnCount(maxQuestions + 1);
        if (ctx.g().questionCount > maxQuestions) {
            ctx.g().questionCount = maxQuestions;
        }
    }
}

} // namespace

void applyLayoutModeAtStartup(MainWindowContext& ctx, int mode) {
    if (mode == 2) {
        // setChecked emits no clicked signal, so selectLayout does not run and the mode is not
        // written back.
        ctx.controls.fortyMode->setChecked(true);
        clampToLayout(ctx, 40);
    }
    if (mode == 3) {
        ctx.controls.seventyFiveMode->setChecked(true);
        clampToLayout(ctx, 75);
    }
}

void showFillPrecision(MainWindowContext& ctx) {
    const QSignalBlocker quiet(ctx.controls.fillPrecision);
    ctx.controls.fillPrecision->setValue(ctx.g().fillPrecision);
}

void addStatusBarParts(MainWindowContext& ctx) {
    widgets::addStatusBarPart(*ctx.controls.statusBar, messages::kContactLine, 330);
    widgets::addStatusBarPart(*ctx.controls.statusBar, messages::kKeepSheetFlat, 250);
}

void finishStartup(MainWindowContext& ctx, int questionCount, int layoutMode) {
    openResultsDatabaseAtStartup(ctx);
    loadResultsAndAnswerKey(ctx);
    ctx.g().questionCount = questionCount;
    applyLayoutModeAtStartup(ctx, layoutMode);
    setKeyGroupCaption(ctx);
    addStatusBarParts(ctx);
}

} // namespace dtk::ui
