#include "scan/ScanControls.h"

#include "platform/scanner/DeviceUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <stdexcept>

namespace dtk::scan {

namespace {

template <typename T> T* control(QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr) {
        throw std::logic_error("main window control missing: " + name.toStdString());
    }
    return found;
}

} // namespace

ScanControls findScanControls(QWidget& window) {
    ScanControls c;
    c.autoGrade = control<QCheckBox>(window, QStringLiteral("选择框1"));
    c.autoScan = control<QCheckBox>(window, QStringLiteral("选择框2"));
    c.sources = control<QComboBox>(window, QStringLiteral("来源列表"));
    c.device = control<scanner::DeviceUnit>(window, QStringLiteral("数码设备"));
    c.loadPicture = control<QPushButton>(window, QStringLiteral("按钮1"));
    c.saveAs = control<QPushButton>(window, QStringLiteral("按钮14"));
    c.scanWithUi = control<QPushButton>(window, QStringLiteral("界面获取"));
    c.scanDirect = control<QPushButton>(window, QStringLiteral("获取图象按钮"));
    return c;
}

} // namespace dtk::scan
