#pragma once

#include <QSize>

class QWidget;
class QString;

namespace dtk::widgets {

// The frame both programs' main windows have: a normal top-level window (so the desktop
// lists it in its taskbar and in Alt+Tab) of a fixed size, with the system menu and close
// box but no minimise or maximise button, the program icon, centred on the screen; closing
// it ends the program. outerSize is the form's window size (see WindowFrame.h).
void applyMainWindowFrame(QWidget& window, QSize outerSize, const QString& iconResource);

} // namespace dtk::widgets
