#pragma once

class QRadioButton;

namespace dtk::ui {

struct MainWindowContext;

// Each handler changes the setting for the rest of the run and writes its key of sys.ini at
// once.

// The track bar moved: gFillPrecision and "涂块精度".
void onFillPrecisionChanged(MainWindowContext& ctx);

// A darkness preset's radio was clicked: when it reads as selected, threshold and fill
// precision take the preset's values, the track bar follows, and "涂块精度" and "阀值" are
// written.
void applyDarknessPreset(MainWindowContext& ctx, const QRadioButton& presetRadio, int threshold,
                         int fillPrecision);

// "批改时是否修正": gCorrectionEnabled and "是否修正".
void onCorrectionToggled(MainWindowContext& ctx);

// "40道题模式" / "75道题模式": "模式选择", the key grid one column per question, and the
// question count cut to the layout's maximum for this run ("题数" is not rewritten).
void selectFortyQuestionMode(MainWindowContext& ctx);
void selectSeventyFiveQuestionMode(MainWindowContext& ctx);

} // namespace dtk::ui
