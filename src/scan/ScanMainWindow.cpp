/*
 * Builds the scanner edition's main window in a fixed order: the form and its frame, then the
 * hidden units (the shared ones, the picture file dialog and the scanner device), then the shared
 * controls, then the bindings, and last the edition's created hook. Handlers find units by object
 * name, so each unit is named before anything looks it up. Binding precedes the hook, so signals
 * caused by the hook's scanner start-up already reach their handlers.
 */
#include "scan/ScanMainWindow.h"

#include "platform/scanner/DeviceUnit.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/MainWindowFrame.h"
#include "scan/ScanControls.h"
#include "scan/ScanHandlers.h"
#include "shared/ui/CommonUnits.h"
#include "shared/ui/Edition.h"
#include "shared/ui/Globals.h"
#include "shared/ui/SharedBindings.h"
#include "shared/ui/SheetDisplay.h"
#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

namespace dtk::scan {

namespace {

// Each shown name and its patterns are separated by a bar.
const QString kPictureFilter =
    QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"
                   "所有文件(*.*)|*.*");

} // namespace

ScanMainWindow::ScanMainWindow(const ui::Edition& edition, ui::Globals& globals,
                               widgets::DialogService& dialogs,
                               std::unique_ptr<scanner::DeviceUnit> device, QWidget* parent)
    : QWidget(parent), form_(std::make_unique<Ui::ScanMainWindowForm>()) {
    form_->setupUi(this);
    widgets::applyMainWindowFrame(*this, kOuterSize, QStringLiteral(":/scan/dtkscan.ico"));
    // 编辑框1 stays in the form but is hidden from the start.
    form_->编辑框1->setVisible(false);

    createHiddenUnits(std::move(device));

    ui::setUpSharedControls(*this, ctx_, globals, dialogs, edition);

    bindControls();
    edition.onMainWindowCreated(ctx_);
}

ScanMainWindow::~ScanMainWindow() = default;

void ScanMainWindow::createHiddenUnits(std::unique_ptr<scanner::DeviceUnit> device) {
    ui::createCommonUnits(*this, ctx_);

    // The window parent deletes the dialog. It starts as a save dialog with the picture filter,
    // and the handlers set its kind before each use.
    auto* dialog = new widgets::CommonDialog(this);
    dialog->setObjectName(QStringLiteral("通用对话框1"));
    dialog->kind = widgets::CommonDialog::Kind::Save;
    dialog->filter = kPictureFilter;
    dialog->defaultExtension = QStringLiteral("jpg");

    // A null device, as in normal runs, gets the real scanner unit.
    if (!device) {
        device = std::make_unique<scanner::DeviceUnit>();
    }
    device->setParent(this);
    device->setObjectName(QStringLiteral("数码设备"));
    // The window, as QObject parent, now owns the unit; releasing the pointer keeps it from being
    // deleted again when this function returns.
    device.release();
}

void ScanMainWindow::bindControls() {
    ui::bindSharedControls(*this, ctx_);
    // The handlers get a pointer to ctx_, a member of this window; each connection has this window
    // as context, so none fires after the window is gone.
    ui::MainWindowContext* ctx = &ctx_;
    const ScanControls s = findScanControls(*this);

    // Control event -> handler, one row per binding of the controls only this edition has.
    connect(s.saveAs, &QPushButton::clicked, this, [ctx] { saveSheetImageAs(*ctx); });
    connect(s.autoGrade, &QCheckBox::clicked, this, [ctx] { onAutoGradeToggled(*ctx); });
    connect(s.scanWithUi, &QPushButton::clicked, this, [ctx] { scanWithScannerUi(*ctx); });
    connect(s.scanDirect, &QPushButton::clicked, this, [ctx] { scanDirect(*ctx); });
    connect(s.device, &scanner::DeviceUnit::imageAcquired, this,
            [ctx](const Bytes& image, int width, int height) {
                onImageAcquired(*ctx, image, width, height);
            });
    connect(s.device, &scanner::DeviceUnit::sourcesDiscovered, this,
            [ctx] { fillSourceList(*ctx); });
    connect(s.loadPicture, &QPushButton::clicked, this, [ctx] { loadSheetImageFile(*ctx); });
}

} // namespace dtk::scan
