#pragma once

#include "shared/recognition/PictureRecognition.h"
#include "shared/ui/Edition.h"

namespace dtk::picture {

// The help page of this edition, beside the program.
inline constexpr const char* kPictureHelpFileName = "Qelvo答题卡帮助2.html";

// The picture edition's versions of the edition-specific routines.
class PictureEdition final : public ui::Edition {
  public:
    settings::Edition settingsEdition() const override { return settings::Edition::Picture; }
    QString correctionBoxName() const override { return QStringLiteral("选择框1"); }
    std::unique_ptr<ui::Globals> initGlobals() const override;

    void onMainWindowCreated(ui::MainWindowContext& ctx) const override;
    void openHelp(ui::MainWindowContext& ctx) const override;
    void showSelectedRecord(ui::MainWindowContext& ctx) const override;
    void redrawCurrentSheet(ui::MainWindowContext& ctx) const override;
    void applyLightMarkPreset(ui::MainWindowContext& ctx) const override;
    void applyBestPreset(ui::MainWindowContext& ctx) const override;
    void applyDarkMarkPreset(ui::MainWindowContext& ctx) const override;
    void onGradingTimer(ui::MainWindowContext& ctx) const override;
    const recognition::RecognitionEdition& recognition() const override { return recognition_; }

    // The results list gained the focus: a tip at the mouse pointer.
    void showResultsTip(ui::MainWindowContext& ctx) const;

  private:
    recognition::PictureRecognition recognition_;
};

} // namespace dtk::picture
