/*
 * Handlers for the settings controls. Each copies the new value into Globals and writes the
 * matching key to sys.ini at once. The preset and layout handlers do nothing unless their radio is
 * checked.
 */
#include "shared/ui/SettingsHandlers.h"

#include "platform/widgets/GridControl.h"
#include "shared/settings/Settings.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/Globals.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/SheetDisplay.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace dtk::ui {

using settings::SettingKey;

void onFillPrecisionChanged(MainWindowContext& ctx) {
    ctx.g().fillPrecision = ctx.controls.fillPrecision->value();
    settings::writeIntSetting(settingsPath(ctx), SettingKey::FillPrecision,
                              ctx.controls.fillPrecision->value());
}

void applyDarknessPreset(MainWindowContext& ctx, const QRadioButton& presetRadio, int threshold,
                         int fillPrecision) {
    if (!presetRadio.isChecked()) {
        return;
    }
    Globals& g = ctx.g();
    g.threshold = threshold;
    g.fillPrecision = fillPrecision;
    {
        // The preset writes the key itself, from the position the bar took.
        const QSignalBlocker quiet(ctx.controls.fillPrecision);
        // Blocking the signals keeps valueChanged from also running onFillPrecisionChanged and
        // writing the key a second time.
        ctx.controls.fillPrecision->setValue(g.fillPrecision);
    }
    const std::string path = settingsPath(ctx);
    // The bar's value is written, not g.fillPrecision. QSlider clamps setValue to its range, so a
    // preset outside that range stores the clamped position while gFillPrecision keeps the preset
    // value.
    settings::writeIntSetting(path, SettingKey::FillPrecision, ctx.controls.fillPrecision->value());
    settings::writeIntSetting(path, SettingKey::Threshold, g.threshold);
}

void onCorrectionToggled(MainWindowContext& ctx) {
    const bool on = ctx.controls.correction->isChecked();
    settings::writeSetting(settingsPath(ctx), SettingKey::Correction, on ? "1" : "0");
    // Kept as 1 or 0, matching the text written to the file.
    ctx.g().correctionEnabled = on ? 1 : 0;
}

namespace {

void selectLayout(MainWindowContext& ctx, const QRadioButton& radio, const char* modeValue,
                  int maxQuestions) {
    if (!radio.isChecked()) {
        return;
    }
    settings::writeSetting(settingsPath(ctx), SettingKey::LayoutMode, modeValue);
    Globals& g = ctx.g();
    widgets::GridControl& grid = *ctx.controls.keyGrid;
    grid.setGridColumnCount(g.questionCount + 1);
    // The grid first takes one column per current question plus the title column. A count over the
    // maximum, e.g. 60 in 40 mode, then cuts the grid to 41 columns and the count to 40, and the
    // group caption is rewritten.
    if (g.questionCount > maxQuestions) {
        grid.setGridColumnCount(maxQuestions + 1);
        g.questionCount = maxQuestions;
        setKeyGroupCaption(ctx);
    }
}

} // namespace

void selectFortyQuestionMode(MainWindowContext& ctx) {
    selectLayout(ctx, *ctx.controls.fortyMode, "2", 40);
}

void selectSeventyFiveQuestionMode(MainWindowContext& ctx) {
    selectLayout(ctx, *ctx.controls.seventyFiveMode, "3", 75);
}

} // namespace dtk::ui
