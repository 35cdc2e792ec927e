#include "platform/widgets/BalloonTip.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace dtk::widgets {

namespace {

constexpr std::chrono::milliseconds kVisibleTime{4000};
// Below the point by about a cursor's height, so the pointer does not cover the text.
constexpr int kBelowPoint = 16;

// Where a balloon of `size` goes for `point`: just below it, or above it where the screen
// ends, and always inside the screen's free area.
QPoint placeFor(const QPoint& point, const QSize& size) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QPoint place(point.x(), point.y() + kBelowPoint);
    if (screen == nullptr) {
        return place;
    }
    const QRect area = screen->availableGeometry();
    if (place.y() + size.height() > area.bottom() + 1) {
        place.setY(point.y() - size.height());
    }
    place.setX(
        std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    place.setY(std::max(place.y(), area.top()));
    return place;
}

} // namespace

BalloonTip::BalloonTip(QWidget* owner) : QObject(owner) {
    // A tip window: no frame, no taskbar entry, never activated, so the list keeps the focus.
    balloon_ = new QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon_->setAttribute(Qt::WA_ShowWithoutActivating);
    balloon_->setForegroundRole(QPalette::ToolTipText);
    balloon_->setBackgroundRole(QPalette::ToolTipBase);
    balloon_->setAutoFillBackground(true);
    balloon_->setFrameStyle(QFrame::Box | QFrame::Plain);
    balloon_->setMargin(6);
    timer_.setSingleShot(true);
    timer_.setInterval(kVisibleTime);
    connect(&timer_, &QTimer::timeout, this, &BalloonTip::hide);
}

BalloonTip::~BalloonTip() {
    delete balloon_;
}

void BalloonTip::setVisibleTime(std::chrono::milliseconds time) {
    timer_.setInterval(time);
}

void BalloonTip::show(const QPoint& screenPoint, const QString& text) {
    if (balloon_ == nullptr) {
        return;
    }
    balloon_->setText(text);
    balloon_->adjustSize();
    balloon_->move(placeFor(screenPoint, balloon_->size()));
    balloon_->show();
    timer_.start();
    // The press that gave the focus is still being delivered: watch from the next event on.
    QTimer::singleShot(0, this, &BalloonTip::watchClicks);
}

void BalloonTip::watchClicks() {
    if (!watching_ && balloon_ != nullptr && balloon_->isVisible()) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

void BalloonTip::hide() {
    timer_.stop();
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
    if (balloon_ != nullptr) {
        balloon_->hide();
    }
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        hide();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dtk::widgets
