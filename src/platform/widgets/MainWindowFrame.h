#pragma once

class QWidget;
class QString;

namespace dtk::widgets {

// The frame both programs' main windows have: a fixed size, a narrow tool-window title bar
// with the system menu and close box but no minimise or maximise button, the program icon,
// centred on the screen; closing it ends the program.
void applyMainWindowFrame(QWidget& window, int clientWidth, int clientHeight,
                          const QString& iconResource);

} // namespace dtk::widgets
