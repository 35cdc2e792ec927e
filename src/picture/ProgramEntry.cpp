/*
 * Runs the picture edition: the application, edition, globals and dialog services live on this
 * stack frame for the whole message loop, which ends when the window closes.
 */
#include "picture/ProgramEntry.h"

#include "picture/PictureEdition.h"
#include "picture/PictureMainWindow.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/FileListDialog.h"
#include "shared/ui/MainWindowRun.h"

#include <QApplication>

namespace dtk::picture {

int programEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication();
    const PictureEdition edition;
    std::unique_ptr<ui::Globals> globals = edition.initGlobals();
    widgets::QtDialogService dialogs;
    widgets::QtFileListDialog fileDialog;
    ui::runMainWindow([&] {
        return std::make_unique<PictureMainWindow>(edition, *globals, dialogs, fileDialog);
    });
    // Frees the globals here, ahead of the dialog services declared after them.
    globals.reset(); // freeGlobals
    return 0;
}

} // namespace dtk::picture
