/*
 * Converts a form's outer window size into the client size a widget is fixed at, removing the
 * frame on both sides and the title bar.
 */
#include "platform/widgets/WindowFrame.h"

#include <QWidget>

namespace dtk::widgets {

namespace {

constexpr int kFrameWidth = 3;
constexpr int kTitleBarHeight = 19;

} // namespace

QSize clientSizeOf(QSize outerSize) {
    // For example, 1057 x 713 gives 1051 x 688.
    return outerSize - QSize(2 * kFrameWidth, 2 * kFrameWidth + kTitleBarHeight);
}

void setFixedOuterSize(QWidget& window, QSize outerSize) {
    window.setFixedSize(clientSizeOf(outerSize));
}

} // namespace dtk::widgets
