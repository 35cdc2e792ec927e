#include "platform/widgets/BalloonTip.h"

#include <QToolTip>

namespace dtk::widgets {

void BalloonTip::show(const QPoint& screenPoint, const QString& text) {
    lastText_ = text;
    lastPoint_ = screenPoint;
    QToolTip::showText(screenPoint, text);
}

} // namespace dtk::widgets
