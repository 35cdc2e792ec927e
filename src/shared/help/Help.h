#pragma once

#include <QString>

class QWidget;

namespace dtk::widgets {
class DialogService;
}

namespace dtk {

// The scanner edition's help page.
inline constexpr const char* kScanHelpFileName = "Qelvo答题卡帮助.html";

// Where a help page is: beside the program's executable, where the build puts the pages.
// They come with the program, so they do not move with DTK_PROGRAM_DIR as sys.ini and
// dtk.mdb do.
QString helpPagePath(const char* fileName);

// "帮助": starts the help viewer (the command in DTK_HELP_COMMAND, default xdg-open) on the
// page as a process of its own and does not wait for it; each call starts another viewer.
// When the page is not there, a message naming it is shown instead and no viewer starts. A
// viewer that cannot start passes silently.
void openHelp(widgets::DialogService& dialogs, QWidget* parent, const QString& pagePath);

} // namespace dtk
