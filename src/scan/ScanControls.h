#pragma once

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

namespace dtk::scanner {
class DeviceUnit;
}

namespace dtk::scan {

// The controls only the scanner edition's main window has, found by their form names.
struct ScanControls {
    QCheckBox* autoGrade = nullptr;        // 选择框1 "扫描后自动阅卷"
    QCheckBox* autoScan = nullptr;         // 选择框2 "阅完自动扫描"
    QComboBox* sources = nullptr;          // 来源列表
    scanner::DeviceUnit* device = nullptr; // 数码设备
    QPushButton* loadPicture = nullptr;    // 按钮1 "载入图片"
    QPushButton* saveAs = nullptr;         // 按钮14 "另存"
    QPushButton* scanWithUi = nullptr;     // 界面获取
    QPushButton* scanDirect = nullptr;     // 获取图象按钮
};

ScanControls findScanControls(QWidget& window);

} // namespace dtk::scan
