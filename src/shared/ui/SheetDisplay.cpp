/*
 * Small helpers that the handlers share: the chosen layout, the sys.ini path, drawing a sheet on
 * the canvas, and the reset button.
 */
#include "shared/ui/SheetDisplay.h"

#include "platform/widgets/DrawingPanel.h"
#include "shared/image/ShowSheet.h"
#include "shared/settings/Settings.h"
#include "shared/ui/Edition.h"
#include "shared/ui/MainWindowContext.h"

#include <QRadioButton>

namespace dtk::ui {

recognition::LayoutMode layoutMode(const MainWindowContext& ctx) {
    if (ctx.controls.fortyMode->isChecked()) {
        return recognition::LayoutMode::Forty;
    }
    if (ctx.controls.seventyFiveMode->isChecked()) {
        return recognition::LayoutMode::SeventyFive;
    }
    return recognition::LayoutMode::None;
}

std::string settingsPath(const MainWindowContext& ctx) {
    // Built from runDirectory on each call, not cached.
    return settings::settingsFilePath(ctx.g().runDirectory);
}

void showSheetOnCanvas(MainWindowContext& ctx, ByteView image) {
    widgets::DrawingPanel& panel = *ctx.controls.sheetCanvas;
    image::showSheetOnCanvas(panel.canvas(), ctx.g().sheetBitmap, image);
    // The panel is refreshed only after the canvas and sheetBitmap are updated, so the repaint
    // shows the new image.
    panel.refresh();
}

void onResetButton(MainWindowContext& ctx) {
    ctx.edition->redrawCurrentSheet(ctx);
}

} // namespace dtk::ui
