/*
 * Builds the picture edition's main window in a fixed order: the designer form, the frame, the
 * hidden units, the shared controls and the picture list, then the signal bindings, and last the
 * edition's created event. The window owns its MainWindowContext, and every handler lambda reaches
 * it through a pointer captured in bindControls. Only this edition's own controls are bound here;
 * ui::bindSharedControls binds the shared ones.
 */
#include "picture/PictureMainWindow.h"

#include "picture/AnswerSheetDocument.h"
#include "picture/AutomaticMarking.h"
#include "picture/PictureControls.h"
#include "picture/PictureEdition.h"
#include "picture/PictureList.h"
#include "platform/widgets/BalloonTip.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DropTarget.h"
#include "platform/widgets/FocusRelay.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/MainWindowFrame.h"
#include "shared/ui/CommonUnits.h"
#include "shared/ui/Globals.h"
#include "shared/ui/SharedBindings.h"
#include "shared/ui/SheetDisplay.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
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
    // The form's widgets exist only after setupUi, so it must come before anything that reaches
    // 按钮9, 编辑框1 or the picture list.
    form_->setupUi(this);
    widgets::applyMainWindowFrame(*this, kOuterSize, QStringLiteral(":/picture/dtkpic.ico"));
    form_->编辑框1->setVisible(false);

    createHiddenUnits();

    ui::setUpSharedControls(*this, ctx_, globals, dialogs, edition);
    // 按钮9 takes the grade button's font, which is read from ctx_.controls after the shared set-up.
    form_->按钮9->setFont(ctx_.controls.gradeButton->font());
    setUpPictureList(ctx_);

    bindControls(edition, fileDialog);
    // This runs last, so the start-up runs with every control and binding in place.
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
    // A save dialog for .dtk answer-sheet documents, defaulting to that extension.
    documentDialog->kind = widgets::CommonDialog::Kind::Save;
    documentDialog->filter = kDocumentFilter;
    documentDialog->defaultExtension = QStringLiteral("dtk");

    (new widgets::BalloonTip(this))->setObjectName(QStringLiteral("气球提示框1"));
    (new widgets::DropTarget(this))->setObjectName(QStringLiteral("拖放对象1"));

    // The one-action menu that onPictureItemMenu pops up; its 删除 action deletes the remembered
    // entry.
    auto* pictureMenu = new QMenu(QStringLiteral("编辑"), this);
    pictureMenu->setObjectName(QStringLiteral("PictureListMenu"));
    pictureMenu->addAction(QStringLiteral("删除"))->setObjectName(QStringLiteral("删除"));
}

void PictureMainWindow::bindControls(const PictureEdition& edition,
                                     widgets::FileListDialog& fileDialog) {
    ui::bindSharedControls(*this, ctx_);
    // Raw pointers are captured. The context is a member of this window and each connection uses
    // this as its context object, so Qt drops the lambdas when the window is destroyed. The
    // edition and fileDialog must outlive the window.
    ui::MainWindowContext* ctx = &ctx_;
    const PictureEdition* e = &edition;
    widgets::FileListDialog* files = &fileDialog;
    const PictureControls p = findPictureControls(*this);
    // Relays the results list's focus gain as a signal, for the results tip bound below.
    auto* resultsFocus = new widgets::FocusRelay(ctx_.controls.resultsList);
    // Without CustomContextMenu, QTreeWidget would not emit customContextMenuRequested, and
    // right-clicks would not reach onPictureItemMenu.
    p.pictureList->setContextMenuPolicy(Qt::CustomContextMenu);

    // Control event -> handler, one row per binding of the controls only this edition has.
    connect(p.deletePicture, &QAction::triggered, this, [ctx] { deletePictureFromList(*ctx); });
    connect(p.dropTarget, &widgets::DropTarget::filesDropped, this,
            [ctx](const QStringList& names) { onFilesDropped(*ctx, names); });
    connect(p.importDocument, &QPushButton::clicked, this, [ctx] { importAnswerDocument(*ctx); });
    connect(p.exportDocument, &QPushButton::clicked, this, [ctx] { exportAnswerDocument(*ctx); });
    connect(p.listReset, &QPushButton::clicked, this, [ctx] { ui::onResetButton(*ctx); });
    connect(p.autoMarking, &QPushButton::clicked, this, [ctx] { toggleAutoMarking(*ctx); });
    // itemClicked passes the item, but the handler reads the list's selection instead.
    connect(p.pictureList, &QTreeWidget::itemClicked, this, [ctx] { onPictureItemChosen(*ctx); });
    connect(p.pictureList, &QTreeWidget::customContextMenuRequested, this,
            [ctx] { onPictureItemMenu(*ctx); });
    connect(resultsFocus, &widgets::FocusRelay::focusGained, this,
            [ctx, e] { e->showResultsTip(*ctx); });
    connect(p.loadPictures, &QPushButton::clicked, this,
            [ctx, files] { loadPictureFiles(*ctx, *files); });
}

} // namespace dtk::picture
