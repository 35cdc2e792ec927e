#include "scan/ProgramEntry.h"

#include "platform/widgets/DialogService.h"
#include "scan/ScanEdition.h"
#include "scan/ScanMainWindow.h"
#include "shared/ui/ControlFonts.h"

#include <QApplication>
#include <QMessageBox>
#include <stdexcept>

namespace dtk::scan {

int programEntry(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(ui::defaultControlFont());
    const ScanEdition edition;
    std::unique_ptr<ui::Globals> globals = edition.initGlobals();
    widgets::QtDialogService dialogs;
    {
        std::unique_ptr<ScanMainWindow> window;
        try {
            window = std::make_unique<ScanMainWindow>(edition, *globals, dialogs);
        } catch (const std::logic_error&) {
            QMessageBox::critical(nullptr, widgets::kDefaultDialogTitle,
                                  QStringLiteral("载入启动窗口失败"));
            return 0;
        }
        window->show();
        QApplication::exec();
    }
    globals.reset(); // freeGlobals
    return 0;
}

} // namespace dtk::scan
