#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

namespace dtk::widgets {

// The balloon tip unit: shows a short text at a screen point until the mouse moves on or a
// few seconds pass. Its own place on the form is never used.
class BalloonTip : public QObject {
    Q_OBJECT
  public:
    explicit BalloonTip(QObject* parent = nullptr) : QObject(parent) {}

    // showBalloonTip: the text at the screen point; no icon, no style.
    void show(const QPoint& screenPoint, const QString& text);

    // The last tip shown and where, for windows that want to know what the user saw.
    const QString& lastText() const { return lastText_; }
    QPoint lastPoint() const { return lastPoint_; }

  private:
    QString lastText_;
    QPoint lastPoint_;
};

} // namespace dtk::widgets
