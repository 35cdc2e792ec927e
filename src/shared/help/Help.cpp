#include "shared/help/Help.h"

#include "platform/files/Files.h"
#include "platform/spreadsheet/DesktopCommand.h"
#include "platform/widgets/DialogService.h"

#include <QDir>
#include <QFileInfo>

namespace dtk {

namespace {

// %1: the page's path.
const QString kHelpPageMissing = QStringLiteral("找不到帮助文件：%1");

} // namespace

QString helpPagePath(const char* fileName) {
    return QDir(QString::fromStdString(files::executableDirectory()))
        .filePath(QString::fromUtf8(fileName));
}

void openHelp(widgets::DialogService& dialogs, QWidget* parent, const QString& pagePath) {
    // A viewer handed a missing file shows its own puzzling error, or nothing at all.
    if (!QFileInfo(pagePath).isFile()) {
        dialogs.message(parent, kHelpPageMissing.arg(pagePath),
                        widgets::DialogService::Icon::Exclamation);
        return;
    }
    if (const auto viewer = desktop::findDesktopCommand("DTK_HELP_COMMAND")) {
        desktop::startDetached(*viewer, pagePath);
    }
}

} // namespace dtk
