/*
 * Connects the shared controls' signals to their handlers. Each lambda captures the context
 * pointer, and edition-dependent actions also capture the Edition pointer, so both must stay valid
 * while the window lives. Every connection names the window as its context object, so Qt drops the
 * connections when the window is destroyed. The grade button's key presses arrive through a
 * KeyPressRelay built on that button.
 */
#include "shared/ui/SharedBindings.h"

#include "platform/widgets/GridControl.h"
#include "platform/widgets/KeyPressRelay.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/about/AboutWindow.h"
#include "shared/editor/RecordEditor.h"
#include "shared/export/ExcelExport.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/Edition.h"
#include "shared/ui/Globals.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/ResultHandlers.h"
#include "shared/ui/ResultsList.h"
#include "shared/ui/SettingsHandlers.h"
#include "shared/ui/SheetDisplay.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

namespace dtk::ui {

void bindSharedControls(QWidget& window, MainWindowContext& context) {
    MainWindowContext* ctx = &context;
    const Edition* edition = context.edition;
    const MainWindowControls& c = context.controls;
    QWidget* w = &window;
    // The menu's actions are found by object name among the menu's children.
    QAction* copyItem = c.answerKeyMenu->findChild<QAction*>(QStringLiteral("复制"));
    QAction* pasteItem = c.answerKeyMenu->findChild<QAction*>(QStringLiteral("粘贴"));
    auto* gradeKeys = new widgets::KeyPressRelay(c.gradeButton);

    // Control event -> handler, one row per binding.
    QObject::connect(copyItem, &QAction::triggered, w, [ctx] { copyAnswerKeyCells(*ctx); });
    QObject::connect(pasteItem, &QAction::triggered, w, [ctx] { pasteAnswerKeyCells(*ctx); });
    QObject::connect(c.correction, &QCheckBox::clicked, w, [ctx] { onCorrectionToggled(*ctx); });
    // Presets, help, the list preview and the grading timer are edition routines, called through
    // the captured Edition pointer.
    QObject::connect(c.darkPreset, &QRadioButton::clicked, w,
                     [ctx, edition] { edition->applyDarkMarkPreset(*ctx); });
    QObject::connect(c.bestPreset, &QRadioButton::clicked, w,
                     [ctx, edition] { edition->applyBestPreset(*ctx); });
    QObject::connect(c.lightPreset, &QRadioButton::clicked, w,
                     [ctx, edition] { edition->applyLightMarkPreset(*ctx); });
    QObject::connect(c.resetButton, &QPushButton::clicked, w, [ctx] { onResetButton(*ctx); });
    QObject::connect(c.aboutButton, &QPushButton::clicked, w, [w] { showAboutWindow(w); });
    QObject::connect(c.helpButton, &QPushButton::clicked, w,
                     [ctx, edition] { edition->openHelp(*ctx); });
    // valueChanged also fires for a programmatic setValue, which is why the preset and startup
    // code block the slider while moving it.
    QObject::connect(c.fillPrecision, &QSlider::valueChanged, w,
                     [ctx] { onFillPrecisionChanged(*ctx); });
    // Bound to clicked, not toggled: setChecked at startup emits no clicked signal, so the saved
    // layout is not written back.
    QObject::connect(c.seventyFiveMode, &QRadioButton::clicked, w,
                     [ctx] { selectSeventyFiveQuestionMode(*ctx); });
    QObject::connect(c.fortyMode, &QRadioButton::clicked, w,
                     [ctx] { selectFortyQuestionMode(*ctx); });
    QObject::connect(c.deleteButton, &QPushButton::clicked, w,
                     [ctx] { deleteSelectedResult(*ctx); });
    QObject::connect(c.exportButton, &QPushButton::clicked, w,
                     [w, ctx] { exportResultsToExcel(w, *ctx->controls.resultsList); });
    QObject::connect(c.deleteAllButton, &QPushButton::clicked, w,
                     [ctx] { deleteAllResults(*ctx); });
    // ResultHandlers and ResultsList block the list's signals while removing rows, so this preview
    // does not run for rows being torn down.
    widgets::onFocusedItemChanged(*c.resultsList, w,
                                  [ctx, edition] { edition->showSelectedRecord(*ctx); });
    QObject::connect(c.resultsList, &QTreeWidget::itemDoubleClicked, w, [ctx] {
        // Checked first so the editor never opens on a row of a replaced list. The editor also
        // receives resultsListIsCurrent so it can check again itself.
        if (reloadWhenDatabaseReplaced(*ctx)) {
            return;
        }
        openRecordEditor({ctx->window, ctx->controls.resultsList, ctx->controls.markingBox,
                          ctx->recordset, &ctx->g().selectedRecordId, &ctx->g().selectedItemIndex,
                          [ctx] { return resultsListIsCurrent(*ctx); }});
        // Told once the editor is gone, when it closed because of a replaced database.
        reloadWhenDatabaseReplaced(*ctx);
    });
    QObject::connect(c.setCountButton, &QPushButton::clicked, w, [ctx] { setQuestionCount(*ctx); });
    QObject::connect(c.saveKeyButton, &QPushButton::clicked, w, [ctx] { saveAnswerKey(*ctx); });
    QObject::connect(c.keyGrid, &widgets::GridControl::rightButtonPressed, w,
                     [ctx] { showAnswerKeyMenu(*ctx); });
    QObject::connect(c.gradingTimer, &QTimer::timeout, w,
                     [ctx, edition] { edition->onGradingTimer(*ctx); });
    QObject::connect(c.gradeButton, &QPushButton::clicked, w, [ctx] { startGrading(*ctx); });
    // The relay's second argument is dropped; only the key code reaches onGradeButtonKey.
    QObject::connect(gradeKeys, &widgets::KeyPressRelay::keyPressed, w,
                     [ctx](int key, int) { onGradeButtonKey(*ctx, key); });
}

} // namespace dtk::ui
