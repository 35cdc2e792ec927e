/*
 * Builds a status bar from sunken fixed-width text parts and reads their texts back by object
 * name. A part's name counts the labels in the bar after it has joined, so the first part is
 * statusBarPart1 and index 0 looks it up.
 */
#include "platform/widgets/StatusBarParts.h"

#include <QLabel>
#include <QStatusBar>

namespace dtk::widgets {

void addStatusBarPart(QStatusBar& bar, const QString& text, int width) {
    auto* part = new QLabel(text, &bar);
    part->setObjectName(QStringLiteral("statusBarPart%1").arg(bar.findChildren<QLabel*>().size()));
    part->setFixedWidth(width);
    part->setFrameShape(QFrame::Panel);
    part->setFrameShadow(QFrame::Sunken);
    bar.addWidget(part);
}

QString statusBarPartText(const QStatusBar& bar, int index) {
    const auto* part = bar.findChild<QLabel*>(QStringLiteral("statusBarPart%1").arg(index + 1));
    return part != nullptr ? part->text() : QString();
}

} // namespace dtk::widgets
