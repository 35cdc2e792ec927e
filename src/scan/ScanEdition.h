/*
 * Declares the scanner edition's answers to ui::Edition: Scan as its settings edition, 选择框3 as its
 * correction box, and a ScanRecognition it owns as its recognition routines, plus the hooks
 * defined in ScanEdition.cpp. Every method is const, so a single edition serves by reference for
 * the whole run, and recognition() stays valid while it lives.
 */
#pragma once

#include "shared/recognition/ScanRecognition.h"
#include "shared/ui/Edition.h"

namespace dtk::scan {

// The scanner edition's versions of the edition-specific routines.
class ScanEdition final : public ui::Edition {
  public:
    settings::Edition settingsEdition() const override { return settings::Edition::Scan; }
    QString correctionBoxName() const override { return QStringLiteral("选择框3"); }

    void onMainWindowCreated(ui::MainWindowContext& ctx) const override;
    void openHelp(ui::MainWindowContext& ctx) const override;
    void showSelectedRecord(ui::MainWindowContext& ctx) const override;
    void redrawCurrentSheet(ui::MainWindowContext& ctx) const override;
    void applyLightMarkPreset(ui::MainWindowContext& ctx) const override;
    void applyBestPreset(ui::MainWindowContext& ctx) const override;
    void applyDarkMarkPreset(ui::MainWindowContext& ctx) const override;
    void onGradingTimer(ui::MainWindowContext& ctx) const override;
    const recognition::RecognitionEdition& recognition() const override { return recognition_; }

  private:
    recognition::ScanRecognition recognition_;
};

} // namespace dtk::scan
