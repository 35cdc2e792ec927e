#include "shared/about/AboutWindow.h"

#include "platform/widgets/EmptyWindowTitle.h"
#include "platform/widgets/WindowFrame.h"
#include "ui_AboutWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace dtk {

namespace {

// The window's size as the form gives it; its form holds the client area this leaves.
constexpr QSize kOuterSize{399, 294};
// The window's background colour, a Windows COLORREF (0x00BBGGRR).
constexpr unsigned kBackgroundColorRef = 0x80A080;

QColor fromColorRef(unsigned colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::AboutWindow>()) {
    ui_->setupUi(this);
    widgets::setFixedOuterSize(*this, kOuterSize);
    // The window has no title text; the desktop must not show the program's name instead.
    widgets::keepWindowTitleEmpty(*this);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, fromColorRef(kBackgroundColorRef));
    setPalette(colours);
    setAutoFillBackground(true);
    background_.load(QStringLiteral(":/about/about-background.jpg"));
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::paintEvent(QPaintEvent* event) {
    // The background picture from the top-left corner; the banner covers nearly all of it.
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    QDialog::paintEvent(event);
}

void showAboutWindow(QWidget* parent) {
    AboutWindow window(parent);
    window.setModal(true);
    centreOnScreen(window);
    window.exec();
}

} // namespace dtk
