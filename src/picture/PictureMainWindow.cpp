#include "picture/PictureMainWindow.h"

#include "picture/AnswerSheetDocument.h"
#include "picture/AutomaticMarking.h"
#include "picture/PictureControls.h"
#include "picture/PictureEdition.h"
#include "picture/PictureList.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/widgets/BalloonTip.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DropTarget.h"
#include "platform/widgets/FocusRelay.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/HiddenUnit.h"
#include "platform/widgets/KeyPressRelay.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MainWindowFrame.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/about/AboutWindow.h"
#include "shared/editor/RecordEditor.h"
#include "shared/export/ExcelExport.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/CommonUnits.h"
#include "shared/ui/ControlFonts.h"
#include "shared/ui/Globals.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/ResultHandlers.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SettingsHandlers.h"
#include "shared/ui/SheetDisplay.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

namespace dtk::picture {

namespace {

const QString kPictureFilter =
    QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"
                   "所有文件(*.*)|*.*");
const QString kDocumentFilter = QStringLiteral("答题卡文档(*.dtk)|*.dtk");

} // namespace

PictureMainWindow::PictureMainWindow(const PictureEdition& edition, ui::Globals& globals,
                                     widgets::DialogService& dialogs,
                                     widgets::FileListDialog& fileDialog, QWidget* parent)
    : QWidget(parent), form_(std::make_unique<Ui::PictureMainWindowForm>()) {
    form_->setupUi(this);
    widgets::applyMainWindowFrame(*this, kClientWidth, kClientHeight,
                                  QStringLiteral(":/picture/dtkpic.ico"));
    form_->编辑框1->setVisible(false);

    createHiddenUnits();

    ctx_.window = this;
    ctx_.globals = &globals;
    ctx_.dialogs = &dialogs;
    ctx_.edition = &edition;
    ctx_.controls = ui::findMainWindowControls(*this, edition.correctionBoxName());
    ui::applyControlFonts(ctx_.controls);
    form_->按钮9->setFont(ctx_.controls.gradeButton->font());
    ui::setUpResultsList(*ctx_.controls.resultsList);
    ui::setUpAnswerKeyGrid(*ctx_.controls.keyGrid);
    setUpPictureList(ctx_);

    bindControls(edition, fileDialog);
    edition.onMainWindowCreated(ctx_);
}

PictureMainWindow::~PictureMainWindow() = default;

void PictureMainWindow::createHiddenUnits() {
    ui::createCommonUnits(*this, ctx_);

    // The form keeps the scanner edition's picture dialog; nothing here shows it.
    auto* pictureDialog = new widgets::CommonDialog(this);
    pictureDialog->setObjectName(QStringLiteral("通用对话框1"));
    pictureDialog->filter = kPictureFilter;
    pictureDialog->defaultExtension = QStringLiteral("jpg");

    auto* documentDialog = new widgets::CommonDialog(this);
    documentDialog->setObjectName(QStringLiteral("答题导出"));
    documentDialog->kind = widgets::CommonDialog::Kind::Save;
    documentDialog->filter = kDocumentFilter;
    documentDialog->defaultExtension = QStringLiteral("dtk");

    (new widgets::BalloonTip(this))->setObjectName(QStringLiteral("气球提示框1"));
    (new widgets::DropTarget(this))->setObjectName(QStringLiteral("拖放对象1"));

    // The export opens its own workbook; the two spreadsheet units only keep their names.
    for (const QString& name : {QStringLiteral("Excel工作簿1"), QStringLiteral("Excel程序1")}) {
        (new QObject(this))->setObjectName(name);
    }

    auto* keyMenu = new QMenu(QStringLiteral("操作"), this);
    keyMenu->setObjectName(QStringLiteral("AnswerKeyMenu"));
    keyMenu->addAction(QStringLiteral("复制"))->setObjectName(QStringLiteral("复制"));
    keyMenu->addAction(QStringLiteral("粘贴"))->setObjectName(QStringLiteral("粘贴"));

    auto* pictureMenu = new QMenu(QStringLiteral("编辑"), this);
    pictureMenu->setObjectName(QStringLiteral("PictureListMenu"));
    pictureMenu->addAction(QStringLiteral("删除"))->setObjectName(QStringLiteral("删除"));
}

void PictureMainWindow::bindControls(const PictureEdition& edition,
                                     widgets::FileListDialog& fileDialog) {
    ui::MainWindowContext* ctx = &ctx_;
    const PictureEdition* e = &edition;
    widgets::FileListDialog* files = &fileDialog;
    const ui::MainWindowControls& c = ctx_.controls;
    const PictureControls p = findPictureControls(*this);
    QAction* copyItem = c.answerKeyMenu->findChild<QAction*>(QStringLiteral("复制"));
    QAction* pasteItem = c.answerKeyMenu->findChild<QAction*>(QStringLiteral("粘贴"));
    auto* gradeKeys = new widgets::KeyPressRelay(c.gradeButton);
    auto* resultsFocus = new widgets::FocusRelay(c.resultsList);
    p.pictureList->setContextMenuPolicy(Qt::CustomContextMenu);

    // Control event -> handler, one row per binding.
    connect(copyItem, &QAction::triggered, this, [ctx] { ui::copyAnswerKeyCells(*ctx); });
    connect(pasteItem, &QAction::triggered, this, [ctx] { ui::pasteAnswerKeyCells(*ctx); });
    connect(c.correction, &QCheckBox::clicked, this, [ctx] { ui::onCorrectionToggled(*ctx); });
    connect(p.deletePicture, &QAction::triggered, this, [ctx] { deletePictureFromList(*ctx); });
    connect(p.dropTarget, &widgets::DropTarget::filesDropped, this,
            [ctx](const QStringList& names) { onFilesDropped(*ctx, names); });
    connect(p.importDocument, &QPushButton::clicked, this, [ctx] { importAnswerDocument(*ctx); });
    connect(p.exportDocument, &QPushButton::clicked, this, [ctx] { exportAnswerDocument(*ctx); });
    connect(p.listReset, &QPushButton::clicked, this, [ctx] { ui::onResetButton(*ctx); });
    connect(p.autoMarking, &QPushButton::clicked, this, [ctx] { toggleAutoMarking(*ctx); });
    connect(p.pictureList, &QTreeWidget::itemClicked, this, [ctx] { onPictureItemChosen(*ctx); });
    connect(p.pictureList, &QTreeWidget::customContextMenuRequested, this,
            [ctx] { onPictureItemMenu(*ctx); });
    connect(c.darkPreset, &QRadioButton::clicked, this, [ctx, e] { e->applyDarkMarkPreset(*ctx); });
    connect(c.bestPreset, &QRadioButton::clicked, this, [ctx, e] { e->applyBestPreset(*ctx); });
    connect(c.lightPreset, &QRadioButton::clicked, this,
            [ctx, e] { e->applyLightMarkPreset(*ctx); });
    connect(c.resetButton, &QPushButton::clicked, this, [ctx] { ui::onResetButton(*ctx); });
    connect(c.aboutButton, &QPushButton::clicked, this, [this] { showAboutWindow(this); });
    connect(c.helpButton, &QPushButton::clicked, this, [ctx, e] { e->openHelp(*ctx); });
    connect(c.fillPrecision, &QSlider::valueChanged, this,
            [ctx] { ui::onFillPrecisionChanged(*ctx); });
    connect(c.seventyFiveMode, &QRadioButton::clicked, this,
            [ctx] { ui::selectSeventyFiveQuestionMode(*ctx); });
    connect(c.fortyMode, &QRadioButton::clicked, this,
            [ctx] { ui::selectFortyQuestionMode(*ctx); });
    connect(c.deleteButton, &QPushButton::clicked, this, [ctx] { ui::deleteSelectedResult(*ctx); });
    connect(c.exportButton, &QPushButton::clicked, this,
            [this, ctx] { exportResultsToExcel(this, *ctx->controls.resultsList); });
    connect(c.deleteAllButton, &QPushButton::clicked, this, [ctx] { ui::deleteAllResults(*ctx); });
    widgets::onFocusedItemChanged(*c.resultsList, this, [ctx, e] { e->showSelectedRecord(*ctx); });
    connect(resultsFocus, &widgets::FocusRelay::focusGained, this,
            [ctx, e] { e->showResultsTip(*ctx); });
    connect(c.resultsList, &QTreeWidget::itemDoubleClicked, this, [ctx] {
        openRecordEditor({ctx->window, ctx->controls.resultsList, ctx->controls.markingBox,
                          ctx->recordset, &ctx->g().selectedRecordId, &ctx->g().selectedItemIndex});
    });
    connect(c.setCountButton, &QPushButton::clicked, this, [ctx] { ui::setQuestionCount(*ctx); });
    connect(c.saveKeyButton, &QPushButton::clicked, this, [ctx] { ui::saveAnswerKey(*ctx); });
    connect(c.keyGrid, &widgets::GridControl::rightButtonPressed, this,
            [ctx] { ui::showAnswerKeyMenu(*ctx); });
    connect(c.gradingTimer, &QTimer::timeout, this, [ctx, e] { e->onGradingTimer(*ctx); });
    connect(p.loadPictures, &QPushButton::clicked, this,
            [ctx, files] { loadPictureFiles(*ctx, *files); });
    connect(c.gradeButton, &QPushButton::clicked, this, [ctx] { ui::startGrading(*ctx); });
    connect(gradeKeys, &widgets::KeyPressRelay::keyPressed, this,
            [ctx](int key, int) { ui::onGradeButtonKey(*ctx, key); });
}

} // namespace dtk::picture
