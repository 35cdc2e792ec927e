#include "platform/widgets/DrawingPanel.h"

#include <QImage>
#include <QPainter>

namespace dtk::widgets {

DrawingPanel::DrawingPanel(QWidget* parent) : QWidget(parent) {
    setFixedSize(canvas_.width(), canvas_.height());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingPanel::paintEvent(QPaintEvent*) {
    // The canvas keeps Format_RGB32 pixels, so the image only wraps them.
    const QImage image(reinterpret_cast<const uchar*>(canvas_.data()), canvas_.width(),
                       canvas_.height(), canvas_.bytesPerLine(), QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

} // namespace dtk::widgets
