#pragma once

#include "platform/scanner/DeviceUnit.h"
#include "shared/ui/MainWindowContext.h"

#include <QSize>
#include <QWidget>
#include <memory>

namespace Ui {
class ScanMainWindowForm;
}

namespace dtk::widgets {
class DialogService;
}

namespace dtk::ui {
class Edition;
struct Globals;
} // namespace dtk::ui

namespace dtk::scan {

// MainWindow of the scanner edition: the form, its hidden units, and the table that binds
// every control event to its handler. Constructing it loads the window and runs its created
// event (the program's start-up).
class ScanMainWindow : public QWidget {
    Q_OBJECT
  public:
    // The window size the form gives (an outer size: see widgets::clientSizeOf).
    static constexpr QSize kOuterSize{1057, 713};

    // `device` stands in for the scanner unit (tests); null creates the real one.
    ScanMainWindow(const ui::Edition& edition, ui::Globals& globals,
                   widgets::DialogService& dialogs,
                   std::unique_ptr<scanner::DeviceUnit> device = nullptr,
                   QWidget* parent = nullptr);
    ~ScanMainWindow() override;

    ui::MainWindowContext& context() { return ctx_; }

  private:
    void createHiddenUnits(std::unique_ptr<scanner::DeviceUnit> device);
    void bindControls();

    std::unique_ptr<Ui::ScanMainWindowForm> form_;
    ui::MainWindowContext ctx_;
};

} // namespace dtk::scan
