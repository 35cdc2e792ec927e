#pragma once

namespace dtk::ui {
struct MainWindowContext;
}

namespace dtk::picture {

// AutomaticMarking grades the picture list from the first entry, one sheet per grading tick,
// until the list ends or a sheet fails. A sheet without its top frame line only halts it
// (the button keeps "停止阅卷" and a later successful grading goes on from the next entry);
// a missing left, bottom or right line ends it.

// 按钮9: "自动阅卷" starts automatic marking at the first picture (nothing happens with an
// empty list); "停止阅卷" stops it, and a tick already armed does not come.
void toggleAutoMarking(ui::MainWindowContext& ctx);

// The grading timer's tick of this edition: finds the frame lines, grades and stores the
// shown sheet, and during automatic marking shows and arms the next picture.
void onGradingTimer(ui::MainWindowContext& ctx);

} // namespace dtk::picture
