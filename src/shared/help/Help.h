#pragma once

#include <QString>

namespace dtk {

// The scanner edition's help page, beside the program.
inline constexpr const char* kScanHelpFileName = "Qelvo答题卡帮助.html";

// Where the scanner edition's help page is: the program folder, taken afresh on each
// call, and kScanHelpFileName.
QString scanHelpFilePath();

// "帮助": starts the help viewer (the command in DTK_HELP_COMMAND, default xdg-open) on
// helpFilePath as a process of its own and does not wait for it; each call starts
// another viewer. A missing file or a viewer that cannot start passes silently.
void openHelp(const QString& helpFilePath);

} // namespace dtk
