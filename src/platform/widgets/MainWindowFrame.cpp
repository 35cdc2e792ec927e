#include "platform/widgets/MainWindowFrame.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace dtk::widgets {

void applyMainWindowFrame(QWidget& window, int clientWidth, int clientHeight,
                          const QString& iconResource) {
    window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    // Qt does not end the program when a tool window closes; this one is the main window.
    window.setAttribute(Qt::WA_QuitOnClose, true);
    window.setFixedSize(clientWidth, clientHeight);
    window.setWindowIcon(QIcon(iconResource));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
    }
}

} // namespace dtk::widgets
