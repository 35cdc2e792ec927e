/*
 * Finds each control that the two editions' main windows share, by object name below the given
 * window, and gathers them into one MainWindowControls value for the handlers. Every name but one
 * is a fixed form name. The correction check box's name comes from the caller, since each
 * edition's form names it differently. The lookups do not depend on one another. The result holds
 * only pointers, so it is usable only while the window's widgets live.
 */
#include "shared/ui/MainWindowControls.h"

#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/FindControl.h"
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

namespace dtk::ui {

MainWindowControls findMainWindowControls(QWidget& window, const QString& correctionName) {
    MainWindowControls c;
    c.resultsList = widgets::findControl<QTreeWidget>(window, QStringLiteral("超级列表框1"));
    c.markingBox = widgets::findControl<QPlainTextEdit>(window, QStringLiteral("编辑框2"));
    c.edgeBox = widgets::findControl<QLineEdit>(window, QStringLiteral("编辑框1"));
    c.keyGrid = widgets::findControl<widgets::GridControl>(window, QStringLiteral("高级表格1"));
    c.keyGroup = widgets::findControl<QGroupBox>(window, QStringLiteral("分组框1"));
    c.fortyMode = widgets::findControl<QRadioButton>(window, QStringLiteral("单选框1"));
    c.seventyFiveMode = widgets::findControl<QRadioButton>(window, QStringLiteral("单选框2"));
    c.lightPreset = widgets::findControl<QRadioButton>(window, QStringLiteral("单选框4"));
    c.bestPreset = widgets::findControl<QRadioButton>(window, QStringLiteral("单选框5"));
    c.darkPreset = widgets::findControl<QRadioButton>(window, QStringLiteral("单选框6"));
    c.fillPrecision = widgets::findControl<QSlider>(window, QStringLiteral("滑块条4"));
    // The only lookup whose name is not fixed here. The caller passes its edition's form name, so
    // handlers reach the same check box through c.correction in both editions.
    c.correction = widgets::findControl<QCheckBox>(window, correctionName);
    c.gradingState = widgets::findControl<QLabel>(window, QStringLiteral("标签2"));
    c.gradeButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮8"));
    c.setCountButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮3"));
    c.saveKeyButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮2"));
    c.deleteButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮11"));
    c.deleteAllButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮4"));
    c.exportButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮10"));
    c.aboutButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮7"));
    c.helpButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮5"));
    c.resetButton = widgets::findControl<QPushButton>(window, QStringLiteral("按钮13"));
    c.sheetCanvas =
        widgets::findControl<widgets::DrawingPanel>(window, QStringLiteral("答题卡画板"));
    c.statusBar = widgets::findControl<QStatusBar>(window, QStringLiteral("状态条1"));
    c.gradingTimer = widgets::findControl<widgets::TimerUnit>(window, QStringLiteral("时钟1"));
    c.commonDialog =
        widgets::findControl<widgets::CommonDialog>(window, QStringLiteral("通用对话框1"));
    // The menu is looked up below the window like the widgets. bindSharedControls later finds its
    // 复制 and 粘贴 actions among its children by object name.
    c.answerKeyMenu = widgets::findControl<QMenu>(window, QStringLiteral("AnswerKeyMenu"));
    // Returned by value: copying the struct copies only pointers, never the widgets.
    return c;
}

} // namespace dtk::ui
