#pragma once

#include "platform/bytes/Bytes.h"
#include "shared/recognition/LayoutMode.h"

#include <string>

namespace dtk::ui {

struct MainWindowContext;

// The layout the radio buttons select: 单选框1 first, then 单选框2, else none.
recognition::LayoutMode layoutMode(const MainWindowContext& ctx);

// sys.ini in the program folder.
std::string settingsPath(const MainWindowContext& ctx);

// showSheetOnCanvas: draws the image over the whole sheet canvas and reloads SheetBitmap
// from the canvas, then repaints the panel.
void showSheetOnCanvas(MainWindowContext& ctx, ByteView image);

// "复位": the edition's redrawCurrentSheet.
void onResetButton(MainWindowContext& ctx);

} // namespace dtk::ui
