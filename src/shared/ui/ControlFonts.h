#pragma once

class QFont;

namespace dtk::ui {

struct MainWindowControls;

// The fonts the form gives by pixel size: 黑体 19 bold on the grading label and button,
// 宋体 12 on the status bar. Missing families fall back to an installed CJK font.
void applyControlFonts(const MainWindowControls& controls);

// The font every other control uses: 宋体 at 12 pixels, the size the forms were laid out
// for. Captions sized to the pixel would be cut short in a larger default font.
QFont defaultControlFont();

} // namespace dtk::ui
