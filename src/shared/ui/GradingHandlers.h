#pragma once

#include "shared/recognition/TickDecision.h"

#include <QString>
#include <cstdint>

namespace dtk::ui {

struct MainWindowContext;

// The grading timer's period while a grading is pending.
inline constexpr int kGradingTimerPeriod = 30;

// Colours of 标签2 (COLORREF).
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kRed = 0x0000FF;

// "阅卷": with a gradable sheet shown, sets 标签2 to "批阅结果" in black and arms the grading
// timer; the sheet is graded on its tick. Does nothing without a gradable sheet.
void startGrading(MainWindowContext& ctx);

// Key pressed on "阅卷": Enter starts grading; the key still goes on to the button.
void onGradeButtonKey(MainWindowContext& ctx, int qtKey);

// The four frame lines of SheetBitmap (the edition's right-edge finder), also written into
// 编辑框1 as "top left bottom right".
recognition::EdgeValues findFrameLines(MainWindowContext& ctx);

// recogniseAndGradeSheet: reads and grades the sheet on SheetBitmap with SheetGeometry,
// stores the result with its picture, appends its row to the results list and shows its
// marking text. When the result went into a dtk.mdb another program put in place, the list
// and the key are loaded again from it instead. False, with nothing listed, when the result
// could not be stored.
bool recogniseAndGradeSheet(MainWindowContext& ctx);

// How the common part of a grading tick ended.
enum class GradingOutcome {
    NoTopLine,   // "请放正答题卡!" shown; the label unchanged
    LineMissing, // left, bottom or right frame line missing: red "批阅失败"
    NotStored,   // graded but not stored: red "批阅失败"; the caller reports it
    Graded,      // stored and listed: green "批阅成功"
};

// The part of the grading timer's tick both editions share: finds the frame lines, sets
// SheetGeometry, grades and stores the sheet, and shows the outcome. The timer is stopped
// on every outcome before anything is shown.
GradingOutcome gradeShownSheet(MainWindowContext& ctx);

// Tells the user that a graded sheet's result did not reach the database.
void reportResultNotStored(MainWindowContext& ctx);

// Sets 标签2's caption and text colour.
void showGradingState(MainWindowContext& ctx, const QString& caption, std::uint32_t colour);

} // namespace dtk::ui
