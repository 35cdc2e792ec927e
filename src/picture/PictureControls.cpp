/*
 * Looks up the picture edition's extra controls on the main window by their form object names and
 * returns them as a PictureControls value. Every call searches again, so callers such as the
 * marking and document handlers get fresh pointers each time.
 */
#include "picture/PictureControls.h"

#include "platform/widgets/BalloonTip.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DropTarget.h"
#include "platform/widgets/FindControl.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace dtk::picture {

PictureControls findPictureControls(QWidget& window) {
    PictureControls c;
    c.pictureList = widgets::findControl<QTreeWidget>(window, QStringLiteral("超级列表框2"));
    c.loadPictures = widgets::findControl<QPushButton>(window, QStringLiteral("按钮1"));
    c.autoMarking = widgets::findControl<QPushButton>(window, QStringLiteral("按钮9"));
    c.exportDocument = widgets::findControl<QPushButton>(window, QStringLiteral("按钮14"));
    c.importDocument = widgets::findControl<QPushButton>(window, QStringLiteral("按钮15"));
    c.listReset = widgets::findControl<QPushButton>(window, QStringLiteral("按钮12"));
    c.pictureMenu = widgets::findControl<QMenu>(window, QStringLiteral("PictureListMenu"));
    // The delete action is searched inside the menu, not the window, so pictureMenu must already
    // have been found and must be non-null here.
    c.deletePicture = widgets::findControl<QAction>(*c.pictureMenu, QStringLiteral("删除"));
    c.documentDialog =
        widgets::findControl<widgets::CommonDialog>(window, QStringLiteral("答题导出"));
    c.resultsTip = widgets::findControl<widgets::BalloonTip>(window, QStringLiteral("气球提示框1"));
    c.dropTarget = widgets::findControl<widgets::DropTarget>(window, QStringLiteral("拖放对象1"));
    return c;
}

} // namespace dtk::picture
