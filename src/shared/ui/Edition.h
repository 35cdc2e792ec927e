#pragma once

#include "shared/settings/Settings.h"
#include "shared/ui/Globals.h"

#include <QString>
#include <memory>

namespace dtk::recognition {
class RecognitionEdition;
}

namespace dtk::ui {

struct MainWindowContext;

// The routines that each edition brings in its own version. The shared handlers call them
// through this interface, so another edition plugs in its versions without touching the
// shared window code.
class Edition {
  public:
    virtual ~Edition() = default;

    // Which defaults of sys.ini apply.
    virtual settings::Edition settingsEdition() const = 0;
    // Form name of the "批改时是否修正" check box.
    virtual QString correctionBoxName() const = 0;

    // initGlobals / freeGlobals: the program's Globals record (freed when it is destroyed).
    virtual std::unique_ptr<Globals> initGlobals() const { return std::make_unique<Globals>(); }

    // The created event of the main window: the program's own start-up.
    virtual void onMainWindowCreated(MainWindowContext& ctx) const = 0;
    // "帮助".
    virtual void openHelp(MainWindowContext& ctx) const = 0;
    // The results list's focused row changed.
    virtual void showSelectedRecord(MainWindowContext& ctx) const = 0;
    // Called by "复位".
    virtual void redrawCurrentSheet(MainWindowContext& ctx) const = 0;
    // The three darkness presets.
    virtual void applyLightMarkPreset(MainWindowContext& ctx) const = 0;
    virtual void applyBestPreset(MainWindowContext& ctx) const = 0;
    virtual void applyDarkMarkPreset(MainWindowContext& ctx) const = 0;
    // The grading timer's tick.
    virtual void onGradingTimer(MainWindowContext& ctx) const = 0;
    // findRightEdge and the reading variants of recogniseAndGradeSheet.
    virtual const recognition::RecognitionEdition& recognition() const = 0;
};

} // namespace dtk::ui
