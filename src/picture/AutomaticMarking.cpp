#include "picture/AutomaticMarking.h"

#include "picture/PictureControls.h"
#include "picture/PictureGlobals.h"
#include "picture/PictureList.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/recognition/TickDecision.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/Messages.h"
#include "shared/ui/SheetDisplay.h"

#include <QPushButton>
#include <QTreeWidget>

namespace dtk::picture {

namespace {

const QString kStartCaption = QStringLiteral("自动阅卷");
const QString kStopCaption = QStringLiteral("停止阅卷");

void endAutoMarking(ui::MainWindowContext& ctx) {
    findPictureControls(*ctx.window).autoMarking->setText(kStartCaption);
    pictureGlobals(ctx).autoMarking = 0;
}

void failSheet(ui::MainWindowContext& ctx) {
    ctx.controls.gradingTimer->setPeriod(0);
    ui::showGradingState(ctx, ui::messages::kGradingFailed, ui::kRed);
    endAutoMarking(ctx);
}

} // namespace

void toggleAutoMarking(ui::MainWindowContext& ctx) {
    const PictureControls pc = findPictureControls(*ctx.window);
    PictureGlobals& g = pictureGlobals(ctx);
    if (pc.autoMarking->text() != kStartCaption) {
        endAutoMarking(ctx);
        ctx.controls.gradingTimer->setPeriod(0);
        return;
    }
    pc.autoMarking->setText(kStopCaption);
    g.autoMarking = 1;
    g.pictureIndex = 0;
    if (pc.pictureList->topLevelItemCount() > 0) {
        showPictureAt(ctx, 0);
        ui::startGrading(ctx);
        return;
    }
    endAutoMarking(ctx);
    ctx.controls.gradingTimer->setPeriod(0);
}

void onGradingTimer(ui::MainWindowContext& ctx) {
    widgets::TimerUnit& timer = *ctx.controls.gradingTimer;
    const recognition::EdgeValues edges = ui::findFrameLines(ctx);
    const recognition::TickDecision decision =
        recognition::decideSheetGeometry(edges, ui::layoutMode(ctx), ctx.g().sheetGeometry);

    switch (decision.outcome) {
    case recognition::TickOutcome::NoTopLine:
        // Halts automatic marking on this sheet without ending it.
        timer.setPeriod(0);
        ctx.dialogs->message(ctx.window, ui::messages::kPlaceSheetStraight,
                             widgets::DialogService::Icon::Exclamation);
        return;
    case recognition::TickOutcome::MissingLine:
        failSheet(ctx);
        return;
    case recognition::TickOutcome::Ok:
        break;
    }

    ctx.g().sheetGeometry = decision.geometry;
    if (!ui::recogniseAndGradeSheet(ctx)) {
        // The result is not in the database: going on would lose it unnoticed.
        failSheet(ctx);
        ctx.dialogs->message(ctx.window, ui::messages::kResultNotStored,
                             widgets::DialogService::Icon::Error);
        return;
    }
    ui::showGradingState(ctx, ui::messages::kGradingSucceeded, ui::kGreen);
    timer.setPeriod(0);

    PictureGlobals& g = pictureGlobals(ctx);
    if (g.autoMarking != 1) {
        return;
    }
    ++g.pictureIndex;
    if (findPictureControls(*ctx.window).pictureList->topLevelItemCount() > g.pictureIndex) {
        showPictureAt(ctx, g.pictureIndex);
        ui::startGrading(ctx);
    } else {
        endAutoMarking(ctx);
    }
}

} // namespace dtk::picture
