#include "shared/ui/MainWindowControls.h"

#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/TimerUnit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>
#include <stdexcept>

namespace dtk::ui {

namespace {

template <typename T> T* control(QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr) {
        // A form without one of its controls is a build mistake, not a user's problem.
        throw std::logic_error("main window control missing: " + name.toStdString());
    }
    return found;
}

} // namespace

MainWindowControls findMainWindowControls(QWidget& window, const QString& correctionName) {
    MainWindowControls c;
    c.resultsList = control<QTreeWidget>(window, QStringLiteral("超级列表框1"));
    c.markingBox = control<QPlainTextEdit>(window, QStringLiteral("编辑框2"));
    c.edgeBox = control<QLineEdit>(window, QStringLiteral("编辑框1"));
    c.keyGrid = control<widgets::GridControl>(window, QStringLiteral("高级表格1"));
    c.keyGroup = control<QGroupBox>(window, QStringLiteral("分组框1"));
    c.fortyMode = control<QRadioButton>(window, QStringLiteral("单选框1"));
    c.seventyFiveMode = control<QRadioButton>(window, QStringLiteral("单选框2"));
    c.lightPreset = control<QRadioButton>(window, QStringLiteral("单选框4"));
    c.bestPreset = control<QRadioButton>(window, QStringLiteral("单选框5"));
    c.darkPreset = control<QRadioButton>(window, QStringLiteral("单选框6"));
    c.fillPrecision = control<QSlider>(window, QStringLiteral("滑块条4"));
    c.correction = control<QCheckBox>(window, correctionName);
    c.gradingState = control<QLabel>(window, QStringLiteral("标签2"));
    c.gradeButton = control<QPushButton>(window, QStringLiteral("按钮8"));
    c.setCountButton = control<QPushButton>(window, QStringLiteral("按钮3"));
    c.saveKeyButton = control<QPushButton>(window, QStringLiteral("按钮2"));
    c.deleteButton = control<QPushButton>(window, QStringLiteral("按钮11"));
    c.deleteAllButton = control<QPushButton>(window, QStringLiteral("按钮4"));
    c.exportButton = control<QPushButton>(window, QStringLiteral("按钮10"));
    c.aboutButton = control<QPushButton>(window, QStringLiteral("按钮7"));
    c.helpButton = control<QPushButton>(window, QStringLiteral("按钮5"));
    c.resetButton = control<QPushButton>(window, QStringLiteral("按钮13"));
    c.sheetCanvas = control<widgets::DrawingPanel>(window, QStringLiteral("答题卡画板"));
    c.statusBar = control<QStatusBar>(window, QStringLiteral("状态条1"));
    c.gradingTimer = control<widgets::TimerUnit>(window, QStringLiteral("时钟1"));
    c.commonDialog = control<widgets::CommonDialog>(window, QStringLiteral("通用对话框1"));
    c.answerKeyMenu = control<QMenu>(window, QStringLiteral("AnswerKeyMenu"));
    return c;
}

} // namespace dtk::ui
