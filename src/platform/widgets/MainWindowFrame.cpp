/*
 * Turns a widget into a fixed-size top-level main window with only the system menu and close box,
 * the given icon and quit-on-close set, then centres it on the primary screen's available area.
 */
#include "platform/widgets/MainWindowFrame.h"

#include "platform/widgets/WindowFrame.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace dtk::widgets {

void applyMainWindowFrame(QWidget& window, QSize outerSize, const QString& iconResource) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    window.setAttribute(Qt::WA_QuitOnClose, true);
    // This must come before the centring below, which halves width() and height(): an outer 1057 x
    // 713 fixes 1051 x 688, so the offset is 525, 344.
    setFixedOuterSize(window, outerSize);
    window.setWindowIcon(QIcon(iconResource));
    // With no primary screen the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

} // namespace dtk::widgets
