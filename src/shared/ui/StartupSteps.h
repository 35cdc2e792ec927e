#pragma once

namespace dtk::ui {

struct MainWindowContext;

// Start-up steps both editions take in the same way.

// Opens dtk.mdb in the program folder (made blank when missing). A file that cannot be
// opened is left alone and the user is told once which file and why.
void openResultsDatabaseAtStartup(MainWindowContext& ctx);

// The layout mode read from "模式选择": 2 checks "40道题模式", 3 "75道题模式"; the key grid
// is cut to the layout's 40 or 75 questions only when it is wider, and only then is the
// question count lowered to the maximum. Any other mode checks neither.
void applyLayoutModeAtStartup(MainWindowContext& ctx, int mode);

// The track bar shows gFillPrecision (clamped to its range) without counting as a change.
void showFillPrecision(MainWindowContext& ctx);

// The status bar's two parts: the contact line (330) and the hint (250).
void addStatusBarParts(MainWindowContext& ctx);

// The last steps of both editions' start-up, in order: open dtk.mdb, list the results and the
// key, take the question count, apply the layout mode, caption the key group, fill the
// status bar.
void finishStartup(MainWindowContext& ctx, int questionCount, int layoutMode);

} // namespace dtk::ui
