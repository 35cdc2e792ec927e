#pragma once

#include <QSize>

class QWidget;

namespace dtk::widgets {

// The forms give each window's size as an outer size, counted as the desktop they were
// drawn for counts it: a 3-pixel fixed frame on every side and a 19-pixel title bar. Here
// the window manager draws its own frame around the client area, so a window takes the
// client area that its outer size leaves: 6 pixels narrower and 25 pixels lower.
QSize clientSizeOf(QSize outerSize);

// Fixes window's client area at clientSizeOf(outerSize); the user cannot resize it.
void setFixedOuterSize(QWidget& window, QSize outerSize);

} // namespace dtk::widgets
