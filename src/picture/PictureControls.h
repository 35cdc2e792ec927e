#pragma once

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace dtk::widgets {
class BalloonTip;
class CommonDialog;
class DropTarget;
} // namespace dtk::widgets

namespace dtk::picture {

// The controls only the picture edition's main window has, found by their form names.
struct PictureControls {
    QTreeWidget* pictureList = nullptr;              // 超级列表框2 (PictureList)
    QPushButton* loadPictures = nullptr;             // 按钮1 "载入图片"
    QPushButton* autoMarking = nullptr;              // 按钮9 "自动阅卷" / "停止阅卷"
    QPushButton* exportDocument = nullptr;           // 按钮14 "导出"
    QPushButton* importDocument = nullptr;           // 按钮15 "导入"
    QPushButton* listReset = nullptr;                // 按钮12 "复位"
    QMenu* pictureMenu = nullptr;                    // PictureListMenu "编辑"
    QAction* deletePicture = nullptr;                // its item "删除"
    widgets::CommonDialog* documentDialog = nullptr; // 答题导出
    widgets::BalloonTip* resultsTip = nullptr;       // 气球提示框1
    widgets::DropTarget* dropTarget = nullptr;       // 拖放对象1
};

PictureControls findPictureControls(QWidget& window);

} // namespace dtk::picture
