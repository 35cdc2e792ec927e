/*
 * Drives grading of the displayed sheet. startGrading arms the grading timer, and on its tick
 * gradeShownSheet finds the four frame lines. decideSheetGeometry then decides whether a usable
 * SheetGeometry exists. If so, recogniseAndGradeSheet reads the key grid, grades the sheet, stores
 * the result with its picture and adds it to the results list. The handlers share Globals state:
 * sheetBitmap, sheetGeometry, lastBoxDarkCount and lastRecordId. A period of 0 stops the timer.
 */
#include "shared/ui/GradingHandlers.h"

#include "platform/widgets/Colours.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/recognition/EdgeFinders.h"
#include "shared/recognition/Grading.h"
#include "shared/recognition/RecognitionEdition.h"
#include "shared/recognition/TickDecision.h"
#include "shared/results/ResultsStore.h"
#include "shared/ui/Edition.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SheetDisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace dtk::ui {

void startGrading(MainWindowContext& ctx) {
    // An empty image means no gradable sheet; the label and timer stay as they are.
    if (ctx.g().currentSheetImage.empty()) {
        return;
    }
    showGradingState(ctx, messages::kGradingState, kBlack);
    // Grading itself happens on the timer's tick, not in this call.
    ctx.controls.gradingTimer->setPeriod(kGradingTimerPeriod);
}

void onGradeButtonKey(MainWindowContext& ctx, int qtKey) {
    // Accepts both the main Return key and the keypad Enter key.
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        startGrading(ctx);
    }
}

recognition::EdgeValues findFrameLines(MainWindowContext& ctx) {
    const Bitmap& bitmap = ctx.g().sheetBitmap;
    const Canvas& canvas = ctx.controls.sheetCanvas->canvas();
    // The edge finders get the canvas's dimensions, not the bitmap's.
    const int w = canvas.width();
    const int h = canvas.height();
    recognition::EdgeValues edges;
    edges.top = recognition::findTopEdge(bitmap, w, h);
    edges.left = recognition::findLeftEdge(bitmap, w, h);
    edges.bottom = recognition::findBottomEdge(bitmap, w, h);
    // Only the right edge uses the edition's own finder; the other three are shared.
    edges.right = ctx.edition->recognition().findRightEdge(bitmap, w, h);
    ctx.controls.edgeBox->setText(QStringLiteral("%1 %2 %3 %4")
                                      .arg(edges.top)
                                      .arg(edges.left)
                                      .arg(edges.bottom)
                                      .arg(edges.right));
    return edges;
}

bool recogniseAndGradeSheet(MainWindowContext& ctx) {
    Globals& g = ctx.g();
    const widgets::GridControl& grid = *ctx.controls.keyGrid;
    recognition::SheetInput input;
    input.bitmap = &g.sheetBitmap;
    input.geometry = g.sheetGeometry;
    input.layout = layoutMode(ctx);
    input.fillPrecision = g.fillPrecision;
    input.correction = g.correctionEnabled;
    input.questionCount = g.questionCount;
    // The key comes from the grid at grading time, so unsaved edits to it are used.
    for (int q = 1; q < grid.gridColumnCount(); ++q) {
        input.key.push_back({grid.cell(1, q).toStdString(), grid.cell(2, q).toStdString()});
    }
    widgets::DrawingPanel& panel = *ctx.controls.sheetCanvas;
    const recognition::GradedSheet sheet = recognition::recogniseAndGradeSheet(
        ctx.edition->recognition(), input, panel.canvas(), g.lastBoxDarkCount);
    // Repaints the panel so that what grading drew on its canvas becomes visible.
    panel.refresh();

    const std::optional<int> id = results::storeResult(
        *ctx.recordset, sheet.examNumber, sheet.scoreText, sheet.markingText, g.sheetBitmap.save());
    // On failure the list, lastRecordId and marking box are left unchanged.
    if (!id) {
        return false;
    }
    g.lastRecordId = *id;
    QTreeWidget& list = *ctx.controls.resultsList;
    if (resultsListIsCurrent(ctx)) {
        list.scrollToItem(
            appendResultRow(list, sheet.examNumber, sheet.scoreText, sheet.markingText, *id));
    } else {
        // The result went into a file another program put in place: the listed rows are
        // not its results.
        reloadResultsAndAnswerKey(ctx);
        // Assigned again after reloadResultsAndAnswerKey, so lastRecordId names the new result
        // when this returns.
        g.lastRecordId = *id;
        // Scrolls to the reloaded row whose item data is the new id; if no row matches, the list
        // is not scrolled.
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (widgets::listItemData(*list.topLevelItem(i)) == *id) {
                list.scrollToItem(list.topLevelItem(i));
            }
        }
    }
    ctx.controls.markingBox->setPlainText(QString::fromStdString(sheet.markingText));
    return true;
}

void showGradingState(MainWindowContext& ctx, const QString& caption, std::uint32_t colour) {
    // Colours are COLORREF values, so kRed, 0x0000FF, is red in that byte order.
    widgets::setTextColour(*ctx.controls.gradingState, colour);
    ctx.controls.gradingState->setText(caption);
}

GradingOutcome gradeShownSheet(MainWindowContext& ctx) {
    widgets::TimerUnit& timer = *ctx.controls.gradingTimer;
    const recognition::EdgeValues edges = findFrameLines(ctx);
    const recognition::TickDecision decision =
        recognition::decideSheetGeometry(edges, layoutMode(ctx), ctx.g().sheetGeometry);

    switch (decision.outcome) {
    case recognition::TickOutcome::NoTopLine:
        // The timer is stopped before the dialog appears.
        timer.setPeriod(0);
        ctx.dialogs->message(ctx.window, messages::kPlaceSheetStraight,
                             widgets::DialogService::Icon::Exclamation);
        return GradingOutcome::NoTopLine;
    case recognition::TickOutcome::MissingLine:
        timer.setPeriod(0);
        showGradingState(ctx, messages::kGradingFailed, kRed);
        return GradingOutcome::LineMissing;
    case recognition::TickOutcome::Ok:
        break;
    }

    // Stored before grading because recogniseAndGradeSheet reads the geometry from Globals.
    ctx.g().sheetGeometry = decision.geometry;
    if (!recogniseAndGradeSheet(ctx)) {
        // The result is not in the database: a success here would be a lie.
        timer.setPeriod(0);
        showGradingState(ctx, messages::kGradingFailed, kRed);
        return GradingOutcome::NotStored;
    }
    showGradingState(ctx, messages::kGradingSucceeded, kGreen);
    timer.setPeriod(0);
    return GradingOutcome::Graded;
}

void reportResultNotStored(MainWindowContext& ctx) {
    // Used by callers after a NotStored outcome; gradeShownSheet itself only shows red "批阅失败".
    ctx.dialogs->message(ctx.window, messages::kResultNotStored,
                         widgets::DialogService::Icon::Error);
}

} // namespace dtk::ui
