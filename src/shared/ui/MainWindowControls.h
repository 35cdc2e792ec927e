#pragma once

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class QTreeWidget;
class QWidget;

namespace dtk::widgets {
class CommonDialog;
class DrawingPanel;
class GridControl;
class TimerUnit;
} // namespace dtk::widgets

namespace dtk::ui {

// The controls of a main window that both editions have, found by their form names.
struct MainWindowControls {
    QTreeWidget* resultsList = nullptr;           // 超级列表框1
    QPlainTextEdit* markingBox = nullptr;         // 编辑框2
    QLineEdit* edgeBox = nullptr;                 // 编辑框1 (hidden)
    widgets::GridControl* keyGrid = nullptr;      // 高级表格1
    QGroupBox* keyGroup = nullptr;                // 分组框1
    QRadioButton* fortyMode = nullptr;            // 单选框1
    QRadioButton* seventyFiveMode = nullptr;      // 单选框2
    QRadioButton* lightPreset = nullptr;          // 单选框4
    QRadioButton* bestPreset = nullptr;           // 单选框5
    QRadioButton* darkPreset = nullptr;           // 单选框6
    QSlider* fillPrecision = nullptr;             // 滑块条4
    QCheckBox* correction = nullptr;              // "批改时是否修正" (edition-specific name)
    QLabel* gradingState = nullptr;               // 标签2
    QPushButton* gradeButton = nullptr;           // 按钮8
    QPushButton* setCountButton = nullptr;        // 按钮3
    QPushButton* saveKeyButton = nullptr;         // 按钮2
    QPushButton* deleteButton = nullptr;          // 按钮11
    QPushButton* deleteAllButton = nullptr;       // 按钮4
    QPushButton* exportButton = nullptr;          // 按钮10
    QPushButton* aboutButton = nullptr;           // 按钮7
    QPushButton* helpButton = nullptr;            // 按钮5
    QPushButton* resetButton = nullptr;           // 按钮13
    widgets::DrawingPanel* sheetCanvas = nullptr; // 答题卡画板 (SheetCanvas)
    QStatusBar* statusBar = nullptr;              // 状态条1
    widgets::TimerUnit* gradingTimer = nullptr;   // 时钟1
    widgets::CommonDialog* commonDialog = nullptr; // 通用对话框1
    QMenu* answerKeyMenu = nullptr;                // AnswerKeyMenu "操作"
};

// Finds the shared controls below `window` by object name. `correctionName` is the form name
// of the "批改时是否修正" check box in this edition. Every control must exist.
MainWindowControls findMainWindowControls(QWidget& window, const QString& correctionName);

} // namespace dtk::ui
