#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>

class QLabel;
class QWidget;

namespace dtk::widgets {

// The balloon tip unit: shows a short text in a small frameless window of its own at a
// screen point. The balloon takes no focus and outlives the click that may have led to it;
// it goes after a few seconds or at the next mouse click, wherever that falls. Its own place
// on the form is never used.
class BalloonTip : public QObject {
    Q_OBJECT
  public:
    // The balloon belongs to owner's window and goes with it.
    explicit BalloonTip(QWidget* owner);
    ~BalloonTip() override;

    // showBalloonTip: the text at the screen point; no icon, no style. Showing again while a
    // balloon is up moves it and starts its time afresh.
    void show(const QPoint& screenPoint, const QString& text);

    // How long a balloon stays when no click ends it sooner; four seconds unless changed.
    void setVisibleTime(std::chrono::milliseconds time);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void hide();
    void watchClicks();

    QPointer<QLabel> balloon_;
    QTimer timer_;
    bool watching_ = false;
};

} // namespace dtk::widgets
