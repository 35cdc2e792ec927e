/*
 * Runs the scanner edition: sets up the application, builds the edition's globals and a Qt dialog
 * service, and runs the main window made over them. The globals are freed only after the window
 * run returns, and the result is always 0.
 */
#include "scan/ProgramEntry.h"

#include "platform/widgets/DialogService.h"
#include "scan/ScanEdition.h"
#include "scan/ScanMainWindow.h"
#include "shared/ui/MainWindowRun.h"

#include <QApplication>

namespace dtk::scan {

int programEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication();
    const ScanEdition edition;
    std::unique_ptr<ui::Globals> globals = edition.initGlobals();
    widgets::QtDialogService dialogs;
    ui::runMainWindow([&] { return std::make_unique<ScanMainWindow>(edition, *globals, dialogs); });
    globals.reset(); // freeGlobals
    return 0;
}

} // namespace dtk::scan
