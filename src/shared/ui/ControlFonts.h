#pragma once

namespace dtk::ui {

struct MainWindowControls;

// The fonts the form gives by pixel size: 黑体 19 bold on the grading label and button,
// 宋体 12 on the status bar. Missing families fall back to an installed CJK font.
void applyControlFonts(const MainWindowControls& controls);

} // namespace dtk::ui
