/*
 * Automatic marking for the picture edition: the start/stop button and the grading timer's tick
 * share PictureGlobals::autoMarking and pictureIndex. toggleAutoMarking shows the first picture
 * and arms grading. Each tick grades the shown sheet and, while autoMarking is 1, advances
 * pictureIndex and arms the next picture.
 */
#include "picture/AutomaticMarking.h"

#include "picture/PictureControls.h"
#include "picture/PictureGlobals.h"
#include "picture/PictureList.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/SheetDisplay.h"

#include <QPushButton>
#include <QTreeWidget>

namespace dtk::picture {

namespace {

// The button's caption doubles as the running state, because toggleAutoMarking compares the button
// text with kStartCaption.
const QString kStartCaption = QStringLiteral("自动阅卷");
const QString kStopCaption = QStringLiteral("停止阅卷");

void endAutoMarking(ui::MainWindowContext& ctx) {
    findPictureControls(*ctx.window).autoMarking->setText(kStartCaption);
    pictureGlobals(ctx).autoMarking = 0;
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
    // With an empty list the button reverts at once.
    endAutoMarking(ctx);
    ctx.controls.gradingTimer->setPeriod(0);
}

void onGradingTimer(ui::MainWindowContext& ctx) {
    switch (ui::gradeShownSheet(ctx)) {
    case ui::GradingOutcome::NoTopLine:
        // Halts automatic marking on this sheet without ending it.
        return;
    case ui::GradingOutcome::LineMissing:
        endAutoMarking(ctx);
        return;
    case ui::GradingOutcome::NotStored:
        // Going on would lose the result unnoticed.
        endAutoMarking(ctx);
        ui::reportResultNotStored(ctx);
        return;
    case ui::GradingOutcome::Graded:
        break;
    }

    PictureGlobals& g = pictureGlobals(ctx);
    // A stop pressed earlier leaves autoMarking at 0, so a single manual grading does not advance
    // the list.
    if (g.autoMarking != 1) {
        return;
    }
    ++g.pictureIndex;
    // Example: with 3 pictures, the tick on index 2 makes pictureIndex 3; 3 > 3 fails, so marking
    // ends.
    if (findPictureControls(*ctx.window).pictureList->topLevelItemCount() > g.pictureIndex) {
        showPictureAt(ctx, g.pictureIndex);
        ui::startGrading(ctx);
    } else {
        endAutoMarking(ctx);
    }
}

} // namespace dtk::picture
