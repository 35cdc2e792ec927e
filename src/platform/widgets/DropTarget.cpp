/*
 * Lets one registered widget take file drops. registerTarget installs this object as an event
 * filter on the widget, or on a scroll area's viewport. While dropping is enabled, the filter
 * accepts drags that carry at least one local file and emits filesDropped with those paths. It
 * consumes every drag and drop event it sees on the target, so the widget's own drop handling
 * never runs.
 */
#include "platform/widgets/DropTarget.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace dtk::widgets {

namespace {

// Non-file URLs are left out, and null data gives an empty list.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

} // namespace

bool DropTarget::registerTarget(QWidget& target) {
    // Only the first registration takes effect.
    if (target_ != nullptr) {
        return false;
    }
    // A scroll area hands its mouse and drag events to its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(&target);
    target_ = area != nullptr ? area->viewport() : &target;
    target.setAcceptDrops(true);
    target_->setAcceptDrops(true);
    target_->installEventFilter(this);
    return true;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Refusing already on DragEnter and DragMove keeps the no-drop cursor for non-file drags
        // and while dropping is disabled.
        if (enabled_ && !localFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // While disabled, the paths are not read at all, so the drop is always ignored.
        const QStringList paths = enabled_ ? localFiles(drop->mimeData()) : QStringList();
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        emit filesDropped(paths);
        return true;
    }
    default:
        return false;
    }
}

} // namespace dtk::widgets
