#pragma once

#include "platform/bytes/Bytes.h"

namespace dtk::ui {
struct MainWindowContext;
}

namespace dtk::scan {

// The handlers only the scanner edition has.

// "载入图片": a picture file chosen in the common dialog is kept, binarised and shown; it is
// graded only when the user asks.
void loadSheetImageFile(ui::MainWindowContext& ctx);

// "另存": the shown sheet's picture, as it came, into a chosen file.
void saveSheetImageAs(ui::MainWindowContext& ctx);

// "扫描后自动阅卷" clicked: writes "自动批阅".
void onAutoGradeToggled(ui::MainWindowContext& ctx);

// "扫描图像(有界面)" and "直接扫描": start a scan of the source chosen in 来源列表, with or
// without the source's own dialog; the page arrives through onImageAcquired.
void scanWithScannerUi(ui::MainWindowContext& ctx);
void scanDirect(ui::MainWindowContext& ctx);

// A scanned page: kept, binarised and shown; graded at once with "扫描后自动阅卷" ticked.
void onImageAcquired(ui::MainWindowContext& ctx, const Bytes& image, int width, int height);

// The source manager's list of sources is known: 来源列表 lists them and shows the first.
void fillSourceList(ui::MainWindowContext& ctx);

} // namespace dtk::scan
