/*
 * Supplies the scanner edition's ui::Edition hooks over the window's MainWindowContext. Start-up
 * initialises the scanner's source manager, loads the start-up settings into the globals and
 * controls, and ends in finishStartup. The three presets differ only in their button and the two
 * numbers given to applyDarknessPreset.
 */
#include "scan/ScanEdition.h"

#include "platform/files/Files.h"
#include "platform/scanner/DeviceUnit.h"
#include "platform/widgets/DialogService.h"
#include "scan/ScanControls.h"
#include "scan/ScanHandlers.h"
#include "shared/help/Help.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/ResultHandlers.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SettingsHandlers.h"
#include "shared/ui/SheetDisplay.h"
#include "shared/ui/StartupSteps.h"

#include <QCheckBox>

namespace dtk::scan {

void ScanEdition::onMainWindowCreated(ui::MainWindowContext& ctx) const {
    ui::Globals& g = ctx.g();
    g.runDirectory = files::programDirectory();

    // ScanMainWindow creates the device and binds its signals before calling this hook, so these
    // controls exist and a later sourcesDiscovered reaches fillSourceList.
    const ScanControls scan = findScanControls(*ctx.window);
    // The sources are found off the GUI thread; 来源列表 is filled (and its first entry
    // shown) when they are known.
    if (!scan.device->twainInitialise()) {
        // A failed initialisation is only reported, and start-up goes on.
        ctx.dialogs->message(ctx.window, scan.device->twainErrorText(),
                             widgets::DialogService::Icon::None);
    }

    const settings::StartupSettings s =
        settings::readStartupSettings(ui::settingsPath(ctx), settingsEdition());
    g.correctionEnabled = s.correctionEnabled;
    // The box is ticked only for the value 1; any other stored value clears it.
    ctx.controls.correction->setChecked(g.correctionEnabled == 1);
    g.fillPrecision = s.fillPrecision;
    g.threshold = s.threshold;
    // This box is only ever ticked here, never cleared.
    if (s.autoGrade) {
        scan.autoGrade->setChecked(true);
    }
    // This runs after fillPrecision is taken from the settings, so the loaded value is there to
    // show.
    ui::showFillPrecision(ctx);

    ui::finishStartup(ctx, s.questionCount, s.layoutMode);
}

void ScanEdition::openHelp(ui::MainWindowContext& ctx) const {
    dtk::openHelp(*ctx.dialogs, ctx.window, helpPagePath(kScanHelpFileName));
}

void ScanEdition::showSelectedRecord(ui::MainWindowContext& ctx) const {
    ui::showStoredResult(ctx);
}

void ScanEdition::redrawCurrentSheet(ui::MainWindowContext& ctx) const {
    // With no sheet taken in yet, the canvas is left as it is.
    if (!ctx.g().currentSheetImage.empty()) {
        ui::showSheetOnCanvas(ctx, ctx.g().currentSheetImage);
    }
}

void ScanEdition::applyLightMarkPreset(ui::MainWindowContext& ctx) const {
    ui::applyDarknessPreset(ctx, *ctx.controls.lightPreset, 230, 5);
}

void ScanEdition::applyBestPreset(ui::MainWindowContext& ctx) const {
    ui::applyDarknessPreset(ctx, *ctx.controls.bestPreset, 200, 3);
}

void ScanEdition::applyDarkMarkPreset(ui::MainWindowContext& ctx) const {
    ui::applyDarknessPreset(ctx, *ctx.controls.darkPreset, 170, 2);
}

void ScanEdition::onGradingTimer(ui::MainWindowContext& ctx) const {
    // Only a graded sheet leads any further; NoTopLine and LineMissing end quietly here.
    switch (ui::gradeShownSheet(ctx)) {
    case ui::GradingOutcome::NotStored:
        ui::reportResultNotStored(ctx);
        return;
    case ui::GradingOutcome::Graded:
        if (findScanControls(*ctx.window).autoScan->isChecked()) {
            // The next scan's page returns through onImageAcquired, which starts grading again
            // while 扫描后自动阅卷 is ticked.
            scanWithScannerUi(ctx);
        }
        return;
    case ui::GradingOutcome::NoTopLine:
    case ui::GradingOutcome::LineMissing:
        return;
    }
}

} // namespace dtk::scan
