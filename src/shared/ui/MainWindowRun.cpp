#include "shared/ui/MainWindowRun.h"

#include "platform/widgets/DialogService.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <stdexcept>

namespace dtk::ui {

void runMainWindow(const std::function<std::unique_ptr<QWidget>()>& makeWindow) {
    std::unique_ptr<QWidget> window;
    try {
        window = makeWindow();
    } catch (const std::logic_error&) {
        QMessageBox::critical(nullptr, widgets::kDefaultDialogTitle,
                              QStringLiteral("载入启动窗口失败"));
        return;
    }
    window->show();
    QApplication::exec();
}

} // namespace dtk::ui
