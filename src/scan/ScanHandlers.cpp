/*
 * Brings a sheet picture into the scanner edition from a file or from the scanner unit. Both paths
 * end in takeInSheet, which keeps the bytes as they came in sourceImage and their binarised form
 * in currentSheetImage. A scan only starts the device; the page arrives later through
 * onImageAcquired.
 */
#include "scan/ScanHandlers.h"

#include "platform/files/Files.h"
#include "platform/scanner/DeviceUnit.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DialogService.h"
#include "scan/ScanControls.h"
#include "shared/image/Binarise.h"
#include "shared/settings/Settings.h"
#include "shared/ui/Globals.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/SheetDisplay.h"

#include <QCheckBox>
#include <QComboBox>

namespace dtk::scan {

namespace {

// The source is stored first because binarising reads it from the globals; 另存 later writes this
// unaltered copy.
void takeInSheet(ui::MainWindowContext& ctx, Bytes source) {
    ui::Globals& g = ctx.g();
    g.sourceImage = std::move(source);
    image::binariseSheetImageInto(g.sourceImage, g.threshold, g.currentSheetImage);
    ui::showSheetOnCanvas(ctx, g.currentSheetImage);
}

void startScan(ui::MainWindowContext& ctx, bool showSourceDialog) {
    const ScanControls scan = findScanControls(*ctx.window);
    // The source is picked by its row in 来源列表; with the list empty the index passed is -1.
    scan.device->twainSelectSource(false, scan.sources->currentIndex());
    scan.device->setTwainPixelType(0);
    scan.device->twainAcquire(showSourceDialog);
}

} // namespace

void loadSheetImageFile(ui::MainWindowContext& ctx) {
    widgets::CommonDialog& dialog = *ctx.controls.commonDialog;
    // One dialog serves both loading and saving, so its kind is set on each use.
    dialog.kind = widgets::CommonDialog::Kind::Open;
    // A cancelled dialog changes nothing.
    if (!ctx.dialogs->chooseFile(ctx.window, dialog)) {
        return;
    }
    takeInSheet(ctx, files::readFile(dialog.fileName.toStdString()));
}

void saveSheetImageAs(ui::MainWindowContext& ctx) {
    widgets::CommonDialog& dialog = *ctx.controls.commonDialog;
    dialog.kind = widgets::CommonDialog::Kind::Save;
    if (!ctx.dialogs->chooseFile(ctx.window, dialog)) {
        return;
    }
    // With no picture taken in yet, the chosen file is left unwritten.
    if (!ctx.g().sourceImage.empty()) {
        files::writeFile(dialog.fileName.toStdString(), ctx.g().sourceImage);
    }
}

void onAutoGradeToggled(ui::MainWindowContext& ctx) {
    const bool on = findScanControls(*ctx.window).autoGrade->isChecked();
    // The box is read after the click, so the setting stores its new state as 1 or 0.
    settings::writeSetting(ui::settingsPath(ctx), settings::SettingKey::AutoGrade, on ? "1" : "0");
}

void scanWithScannerUi(ui::MainWindowContext& ctx) {
    startScan(ctx, true);
}

void scanDirect(ui::MainWindowContext& ctx) {
    startScan(ctx, false);
}

void onImageAcquired(ui::MainWindowContext& ctx, const Bytes& image, int, int) {
    takeInSheet(ctx, image);
    if (findScanControls(*ctx.window).autoGrade->isChecked()) {
        ui::startGrading(ctx);
    }
}

void fillSourceList(ui::MainWindowContext& ctx) {
    const ScanControls scan = findScanControls(*ctx.window);
    // The list is cleared first, so a repeated report does not list the sources twice.
    scan.sources->clear();
    const int count = scan.device->twainSourceCount();
    for (int i = 0; i < count; ++i) {
        // Each name is read by making that source the device's current index, so the last index
        // set is count - 1.
        scan.device->setTwainSourceIndex(i);
        scan.sources->addItem(scan.device->twainSourceName());
    }
    // For example, two sources give two rows with row 0 shown, while none leaves no row current.
    scan.sources->setCurrentIndex(count > 0 ? 0 : -1);
}

} // namespace dtk::scan
