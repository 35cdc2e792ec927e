#pragma once

#include <QString>

class QStatusBar;

namespace dtk::widgets {

// statusBarAddPart: appends a part of a fixed width holding a text.
void addStatusBarPart(QStatusBar& bar, const QString& text, int width);

// The text of part `index` (from 0), empty when there is no such part.
QString statusBarPartText(const QStatusBar& bar, int index);

} // namespace dtk::widgets
