#pragma once

#include "platform/canvas/Canvas.h"

#include <QWidget>

namespace dtk::widgets {

// The drawing panel: shows its backing canvas and repaints itself from it. Everything that
// draws goes into canvas(); callers call refresh() once they are done drawing.
class DrawingPanel : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingPanel(QWidget* parent = nullptr);

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    void refresh() { update(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Canvas canvas_;
};

} // namespace dtk::widgets
