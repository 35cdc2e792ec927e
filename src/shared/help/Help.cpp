#include "shared/help/Help.h"

#include "platform/spreadsheet/DesktopCommand.h"

#include <QCoreApplication>
#include <QDir>

namespace dtk {

QString scanHelpFilePath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QString::fromUtf8(kScanHelpFileName));
}

void openHelp(const QString& helpFilePath) {
    // The file is not checked: the viewer says what it makes of a missing page.
    if (const auto viewer = desktop::findDesktopCommand("DTK_HELP_COMMAND")) {
        desktop::startDetached(*viewer, helpFilePath);
    }
}

} // namespace dtk
