#include "shared/ui/CommonUnits.h"

#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/widgets/HiddenUnit.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/ui/AnswerKeyHandlers.h"
#include "shared/ui/ControlFonts.h"
#include "shared/ui/Edition.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/ResultsList.h"

#include <QMenu>
#include <QString>
#include <QWidget>

namespace dtk::ui {

void createCommonUnits(QWidget& window, MainWindowContext& ctx) {
    // The recordset goes before the connection it is attached to, so it is destroyed first.
    auto* recordset = new widgets::HiddenUnit<db::Recordset>(&window, QStringLiteral("记录集1"));
    auto* connection =
        new widgets::HiddenUnit<db::Connection>(&window, QStringLiteral("数据库连接1"));
    ctx.recordset = &recordset->value();
    ctx.connection = &connection->value();

    auto* timer = new widgets::TimerUnit(&window);
    timer->setObjectName(QStringLiteral("时钟1"));

    // The form lays out two spreadsheet units; the export opens its own workbook, so they
    // only keep their names in the window's object tree.
    for (const QString& name : {QStringLiteral("Excel工作簿1"), QStringLiteral("Excel程序1")}) {
        (new QObject(&window))->setObjectName(name);
    }

    auto* menu = new QMenu(QStringLiteral("操作"), &window);
    menu->setObjectName(QStringLiteral("AnswerKeyMenu"));
    menu->addAction(QStringLiteral("复制"))->setObjectName(QStringLiteral("复制"));
    menu->addAction(QStringLiteral("粘贴"))->setObjectName(QStringLiteral("粘贴"));
}

void setUpSharedControls(QWidget& window, MainWindowContext& ctx, Globals& globals,
                         widgets::DialogService& dialogs, const Edition& edition) {
    ctx.window = &window;
    ctx.globals = &globals;
    ctx.dialogs = &dialogs;
    ctx.edition = &edition;
    ctx.controls = findMainWindowControls(window, edition.correctionBoxName());
    applyControlFonts(ctx.controls);
    setUpResultsList(*ctx.controls.resultsList);
    setUpAnswerKeyGrid(*ctx.controls.keyGrid);
}

} // namespace dtk::ui
