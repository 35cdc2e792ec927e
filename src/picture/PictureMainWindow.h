#pragma once

#include "shared/ui/MainWindowContext.h"

#include <QSize>
#include <QWidget>
#include <memory>

namespace Ui {
class PictureMainWindowForm;
}

namespace dtk::widgets {
class DialogService;
class FileListDialog;
} // namespace dtk::widgets

namespace dtk::ui {
struct Globals;
}

namespace dtk::picture {

class PictureEdition;

// MainWindow of the picture edition: the form, its hidden units, and the table that binds
// every control event to its handler. Constructing it loads the window and runs its created
// event (the program's start-up).
class PictureMainWindow : public QWidget {
    Q_OBJECT
  public:
    // The window size the form gives (an outer size: see widgets::clientSizeOf).
    static constexpr QSize kOuterSize{1034, 713};

    // `globals` must come from edition.initGlobals().
    PictureMainWindow(const PictureEdition& edition, ui::Globals& globals,
                      widgets::DialogService& dialogs, widgets::FileListDialog& fileDialog,
                      QWidget* parent = nullptr);
    ~PictureMainWindow() override;

    ui::MainWindowContext& context() { return ctx_; }

  private:
    void createHiddenUnits();
    void bindControls(const PictureEdition& edition, widgets::FileListDialog& fileDialog);

    std::unique_ptr<Ui::PictureMainWindowForm> form_;
    ui::MainWindowContext ctx_;
};

} // namespace dtk::picture
