/*
 * Converts widget text colours to and from COLORREF-packed integers through the palette's
 * WindowText role.
 */
#include "platform/widgets/Colours.h"

#include <QPalette>
#include <QWidget>

namespace dtk::widgets {

void setTextColour(QWidget& widget, std::uint32_t colorref) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colourFromColorRef(colorref));
    widget.setPalette(palette);
}

std::uint32_t textColour(const QWidget& widget) {
    const QColor colour = widget.palette().color(QPalette::WindowText);
    // Repacks into 0x00BBGGRR and drops alpha, e.g. red 255, green 128, blue 0 gives 0x000080FF.
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

} // namespace dtk::widgets
