#include "scan/ScanMainWindow.h"

#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/scanner/DeviceUnit.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/HiddenUnit.h"
#include "platform/widgets/KeyPressRelay.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MainWindowFrame.h"
#include "platform/widgets/TimerUnit.h"
#include "scan/ScanControls.h"
#include "scan/ScanHandlers.h"
#include "shared/about/AboutWindow.h"
#include "shared/editor/RecordEditor.h"
#include "shared/export/ExcelExport.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/CommonUnits.h"
#include "shared/ui/ControlFonts.h"
#include "shared/ui/Edition.h"
#include "shared/ui/Globals.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/ResultHandlers.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SettingsHandlers.h"
#include "shared/ui/SheetDisplay.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

namespace dtk::scan {

namespace {

const QString kPictureFilter =
    QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"
                   "所有文件(*.*)|*.*");

} // namespace

ScanMainWindow::ScanMainWindow(const ui::Edition& edition, ui::Globals& globals,
                               widgets::DialogService& dialogs,
                               std::unique_ptr<scanner::DeviceUnit> device, QWidget* parent)
    : QWidget(parent), form_(std::make_unique<Ui::ScanMainWindowForm>()) {
    form_->setupUi(this);
    widgets::applyMainWindowFrame(*this, kClientWidth, kClientHeight,
                                  QStringLiteral(":/scan/dtkscan.ico"));
    form_->编辑框1->setVisible(false);

    createHiddenUnits(std::move(device));

    ctx_.window = this;
    ctx_.globals = &globals;
    ctx_.dialogs = &dialogs;
    ctx_.edition = &edition;
    ctx_.controls = ui::findMainWindowControls(*this, edition.correctionBoxName());
    ui::applyControlFonts(ctx_.controls);
    ui::setUpResultsList(*ctx_.controls.resultsList);
    ui::setUpAnswerKeyGrid(*ctx_.controls.keyGrid);

    bindControls();
    edition.onMainWindowCreated(ctx_);
}

ScanMainWindow::~ScanMainWindow() = default;

void ScanMainWindow::createHiddenUnits(std::unique_ptr<scanner::DeviceUnit> device) {
    ui::createCommonUnits(*this, ctx_);

    auto* dialog = new widgets::CommonDialog(this);
    dialog->setObjectName(QStringLiteral("通用对话框1"));
    dialog->kind = widgets::CommonDialog::Kind::Save;
    dialog->filter = kPictureFilter;
    dialog->defaultExtension = QStringLiteral("jpg");

    if (!device) {
        device = std::make_unique<scanner::DeviceUnit>();
    }
    device->setParent(this);
    device->setObjectName(QStringLiteral("数码设备"));
    device.release();

    // The form lays out two spreadsheet units; the export opens its own workbook, so they
    // only keep their names in the window's object tree.
    for (const QString& name : {QStringLiteral("Excel工作簿1"), QStringLiteral("Excel程序1")}) {
        (new QObject(this))->setObjectName(name);
    }

    auto* menu = new QMenu(QStringLiteral("操作"), this);
    menu->setObjectName(QStringLiteral("AnswerKeyMenu"));
    menu->addAction(QStringLiteral("复制"))->setObjectName(QStringLiteral("复制"));
    menu->addAction(QStringLiteral("粘贴"))->setObjectName(QStringLiteral("粘贴"));
}

void ScanMainWindow::bindControls() {
    ui::MainWindowContext* ctx = &ctx_;
    const ui::Edition* edition = ctx_.edition;
    const ui::MainWindowControls& c = ctx_.controls;
    const ScanControls s = findScanControls(*this);
    QAction* copyItem = c.answerKeyMenu->findChild<QAction*>(QStringLiteral("复制"));
    QAction* pasteItem = c.answerKeyMenu->findChild<QAction*>(QStringLiteral("粘贴"));
    auto* gradeKeys = new widgets::KeyPressRelay(c.gradeButton);

    // Control event -> handler, one row per binding.
    connect(copyItem, &QAction::triggered, this, [ctx] { ui::copyAnswerKeyCells(*ctx); });
    connect(pasteItem, &QAction::triggered, this, [ctx] { ui::pasteAnswerKeyCells(*ctx); });
    connect(c.correction, &QCheckBox::clicked, this, [ctx] { ui::onCorrectionToggled(*ctx); });
    connect(s.saveAs, &QPushButton::clicked, this, [ctx] { saveSheetImageAs(*ctx); });
    connect(c.darkPreset, &QRadioButton::clicked, this,
            [ctx, edition] { edition->applyDarkMarkPreset(*ctx); });
    connect(c.bestPreset, &QRadioButton::clicked, this,
            [ctx, edition] { edition->applyBestPreset(*ctx); });
    connect(c.lightPreset, &QRadioButton::clicked, this,
            [ctx, edition] { edition->applyLightMarkPreset(*ctx); });
    connect(c.resetButton, &QPushButton::clicked, this, [ctx] { ui::onResetButton(*ctx); });
    connect(s.autoGrade, &QCheckBox::clicked, this, [ctx] { onAutoGradeToggled(*ctx); });
    connect(c.aboutButton, &QPushButton::clicked, this, [this] { showAboutWindow(this); });
    connect(c.helpButton, &QPushButton::clicked, this, [ctx, edition] { edition->openHelp(*ctx); });
    connect(c.fillPrecision, &QSlider::valueChanged, this,
            [ctx] { ui::onFillPrecisionChanged(*ctx); });
    connect(s.scanWithUi, &QPushButton::clicked, this, [ctx] { scanWithScannerUi(*ctx); });
    connect(s.scanDirect, &QPushButton::clicked, this, [ctx] { scanDirect(*ctx); });
    connect(s.device, &scanner::DeviceUnit::imageAcquired, this,
            [ctx](const Bytes& image, int width, int height) {
                onImageAcquired(*ctx, image, width, height);
            });
    connect(s.device, &scanner::DeviceUnit::sourcesDiscovered, this,
            [ctx] { fillSourceList(*ctx); });
    connect(c.seventyFiveMode, &QRadioButton::clicked, this,
            [ctx] { ui::selectSeventyFiveQuestionMode(*ctx); });
    connect(c.fortyMode, &QRadioButton::clicked, this,
            [ctx] { ui::selectFortyQuestionMode(*ctx); });
    connect(c.deleteButton, &QPushButton::clicked, this, [ctx] { ui::deleteSelectedResult(*ctx); });
    connect(c.exportButton, &QPushButton::clicked, this,
            [this, ctx] { exportResultsToExcel(this, *ctx->controls.resultsList); });
    connect(c.deleteAllButton, &QPushButton::clicked, this, [ctx] { ui::deleteAllResults(*ctx); });
    widgets::onFocusedItemChanged(*c.resultsList, this,
                                  [ctx, edition] { edition->showSelectedRecord(*ctx); });
    connect(c.resultsList, &QTreeWidget::itemDoubleClicked, this, [ctx] {
        openRecordEditor({ctx->window, ctx->controls.resultsList, ctx->controls.markingBox,
                          ctx->recordset, &ctx->g().selectedRecordId, &ctx->g().selectedItemIndex});
    });
    connect(c.setCountButton, &QPushButton::clicked, this, [ctx] { ui::setQuestionCount(*ctx); });
    connect(c.saveKeyButton, &QPushButton::clicked, this, [ctx] { ui::saveAnswerKey(*ctx); });
    connect(c.keyGrid, &widgets::GridControl::rightButtonPressed, this,
            [ctx] { ui::showAnswerKeyMenu(*ctx); });
    connect(c.gradingTimer, &QTimer::timeout, this,
            [ctx, edition] { edition->onGradingTimer(*ctx); });
    connect(s.loadPicture, &QPushButton::clicked, this, [ctx] { loadSheetImageFile(*ctx); });
    connect(c.gradeButton, &QPushButton::clicked, this, [ctx] { ui::startGrading(*ctx); });
    connect(gradeKeys, &widgets::KeyPressRelay::keyPressed, this,
            [ctx](int key, int) { ui::onGradeButtonKey(*ctx, key); });
}

} // namespace dtk::scan
