/*
 * Finds the scanner edition's own controls in a main window by their form object names, and the
 * device unit by the name ScanMainWindow gives it, then returns them together. Handlers call it
 * each time they need a control instead of keeping the pointers, so a renamed form control must be
 * renamed here too.
 */
#include "scan/ScanControls.h"

#include "platform/scanner/DeviceUnit.h"
#include "platform/widgets/FindControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace dtk::scan {

ScanControls findScanControls(QWidget& window) {
    ScanControls c;
    c.autoGrade = widgets::findControl<QCheckBox>(window, QStringLiteral("选择框1"));
    c.autoScan = widgets::findControl<QCheckBox>(window, QStringLiteral("选择框2"));
    c.sources = widgets::findControl<QComboBox>(window, QStringLiteral("来源列表"));
    c.device = widgets::findControl<scanner::DeviceUnit>(window, QStringLiteral("数码设备"));
    c.loadPicture = widgets::findControl<QPushButton>(window, QStringLiteral("按钮1"));
    c.saveAs = widgets::findControl<QPushButton>(window, QStringLiteral("按钮14"));
    c.scanWithUi = widgets::findControl<QPushButton>(window, QStringLiteral("界面获取"));
    c.scanDirect = widgets::findControl<QPushButton>(window, QStringLiteral("获取图象按钮"));
    return c;
}

} // namespace dtk::scan
