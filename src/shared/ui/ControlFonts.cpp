/*
 * Builds pixel-sized fonts with a CJK fallback chain and applies them: a bold heavy font to the
 * grading label and button, a small font to the status bar, and the same small font as the default
 * for other controls.
 */
#include "shared/ui/ControlFonts.h"

#include "shared/ui/MainWindowControls.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace dtk::ui {

namespace {

// The requested family is tried first, then the two fallbacks; sizes are in pixels, not points.
QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font;
    font.setFamilies(
        {family, QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

void applyControlFonts(const MainWindowControls& controls) {
    const QFont heavy = pixelFont(QStringLiteral("黑体"), 19, true);
    controls.gradingState->setFont(heavy);
    controls.gradeButton->setFont(heavy);
    controls.statusBar->setFont(pixelFont(QStringLiteral("宋体"), 12, false));
}

QFont defaultControlFont() {
    return pixelFont(QStringLiteral("宋体"), 12, false);
}

} // namespace dtk::ui
