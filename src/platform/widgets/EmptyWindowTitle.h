#pragma once

class QWidget;

namespace dtk::widgets {

// Keeps a window's title bar empty. Qt never sends an empty title to the X11 window
// manager: it puts the application's name in its place. So each time the window is shown,
// its title properties are emptied again on the native window. Elsewhere nothing is done.
void keepWindowTitleEmpty(QWidget& window);

} // namespace dtk::widgets
