/*
 * Hooks of the picture edition. PictureEdition supplies its own PictureGlobals and fills them from
 * the startup settings when the main window is created. It routes timer ticks, help, presets and
 * record display to shared ui helpers or to this edition's automatic marking, and it registers the
 * picture list as the only drop target for files.
 */
#include "picture/PictureEdition.h"

#include "picture/AutomaticMarking.h"
#include "picture/PictureControls.h"
#include "picture/PictureGlobals.h"
#include "picture/PictureMessages.h"
#include "platform/files/Files.h"
#include "platform/widgets/BalloonTip.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/DropTarget.h"
#include "shared/help/Help.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/ResultHandlers.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SettingsHandlers.h"
#include "shared/ui/SheetDisplay.h"
#include "shared/ui/StartupSteps.h"

#include <QCheckBox>
#include <QCursor>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace dtk::picture {

PictureGlobals& pictureGlobals(ui::MainWindowContext& ctx) {
    // A dynamic_cast to a reference throws std::bad_cast when ctx.g() is not a PictureGlobals.
    return dynamic_cast<PictureGlobals&>(ctx.g());
}

std::unique_ptr<ui::Globals> PictureEdition::initGlobals() const {
    return std::make_unique<PictureGlobals>();
}

void PictureEdition::onMainWindowCreated(ui::MainWindowContext& ctx) const {
    PictureGlobals& g = pictureGlobals(ctx);
    // The results database path is derived from runDirectory, so this must be set before anything
    // opens the database.
    g.runDirectory = files::programDirectory();

    const settings::StartupSettings s =
        settings::readStartupSettings(ui::settingsPath(ctx), settingsEdition());
    g.correctionEnabled = s.correctionEnabled;
    // The checkbox is checked only when the value read is exactly 1.
    ctx.controls.correction->setChecked(g.correctionEnabled == 1);
    g.fillPrecision = s.fillPrecision;
    g.threshold = s.threshold;
    // Automatic marking always starts off.
    g.autoMarking = 0;

    // Files are taken only when dropped on the picture list.
    const PictureControls pc = findPictureControls(*ctx.window);
    pc.dropTarget->registerTarget(*pc.pictureList);
    pc.dropTarget->setDropFilesEnabled(true);

    ui::showFillPrecision(ctx);

    // This runs last, after the globals and the drop target are set up.
    ui::finishStartup(ctx, s.questionCount, s.layoutMode);
}

void PictureEdition::openHelp(ui::MainWindowContext& ctx) const {
    dtk::openHelp(*ctx.dialogs, ctx.window, helpPagePath(kPictureHelpFileName));
}

void PictureEdition::showSelectedRecord(ui::MainWindowContext& ctx) const {
    if (!ui::readSelectedResult(ctx)) {
        return;
    }
    ui::Globals& g = ctx.g();
    // SheetBitmap takes the stored picture itself, not a snapshot of the canvas.
    g.sheetBitmap.load(g.currentSheetImage);
    widgets::DrawingPanel& panel = *ctx.controls.sheetCanvas;
    // The stored picture is drawn on the canvas as it is, not through ui::showSheetOnCanvas.
    panel.canvas().drawPicture(g.currentSheetImage);
    panel.refresh();
    // A stored result is on view, not a sheet to grade.
    g.currentSheetImage.clear();
}

void PictureEdition::redrawCurrentSheet(ui::MainWindowContext& ctx) const {
    if (ctx.g().sheetBitmap.isEmpty()) {
        return;
    }
    ui::showSheetOnCanvas(ctx, ctx.g().currentSheetImage);
}

void PictureEdition::applyLightMarkPreset(ui::MainWindowContext& ctx) const {
    // The three presets differ only in the control and the two numbers passed: 230/4, 200/2 and
    // 175/2.
    ui::applyDarknessPreset(ctx, *ctx.controls.lightPreset, 230, 4);
}

void PictureEdition::applyBestPreset(ui::MainWindowContext& ctx) const {
    ui::applyDarknessPreset(ctx, *ctx.controls.bestPreset, 200, 2);
}

void PictureEdition::applyDarkMarkPreset(ui::MainWindowContext& ctx) const {
    ui::applyDarknessPreset(ctx, *ctx.controls.darkPreset, 175, 2);
}

void PictureEdition::onGradingTimer(ui::MainWindowContext& ctx) const {
    // Forwards to the free function in AutomaticMarking, which keeps the marking state in
    // PictureGlobals.
    picture::onGradingTimer(ctx);
}

void PictureEdition::showResultsTip(ui::MainWindowContext& ctx) const {
    // The tip appears at the mouse cursor's current screen position.
    findPictureControls(*ctx.window).resultsTip->show(QCursor::pos(), messages::kResultsTip);
}

} // namespace dtk::picture
