#pragma once

#include <QColor>
#include <cstdint>

class QWidget;

namespace dtk::widgets {

// A COLORREF (0x00BBGGRR) as a QColor.
inline QColor colourFromColorRef(std::uint32_t colorref) {
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

// labelTextColour: the text colour of a label (or any widget), as a COLORREF.
void setTextColour(QWidget& widget, std::uint32_t colorref);
std::uint32_t textColour(const QWidget& widget);

} // namespace dtk::widgets
