#include "shared/help/Help.h"

#include "platform/files/Files.h"
#include "platform/spreadsheet/DesktopCommand.h"

#include <QDir>

namespace dtk {

QString scanHelpFilePath() {
    // The program folder as everything else finds it, so DTK_PROGRAM_DIR moves the page
    // along with sys.ini and dtk.mdb.
    return QDir(QString::fromStdString(files::programDirectory()))
        .filePath(QString::fromUtf8(kScanHelpFileName));
}

void openHelp(const QString& helpFilePath) {
    // The file is not checked: the viewer says what it makes of a missing page.
    if (const auto viewer = desktop::findDesktopCommand("DTK_HELP_COMMAND")) {
        desktop::startDetached(*viewer, helpFilePath);
    }
}

} // namespace dtk
