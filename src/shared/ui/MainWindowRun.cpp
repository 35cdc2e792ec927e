#include "shared/ui/MainWindowRun.h"

#include "platform/widgets/DialogService.h"
#include "shared/ui/ControlFonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>
#include <stdexcept>

namespace dtk::ui {

void prepareApplication() {
    QApplication::setFont(defaultControlFont());
    // The forms give check boxes and radio buttons just the room their captions need next to
    // a small indicator; Qt's wider default gap would cut "40道题模式" short.
    qApp->setStyleSheet(QStringLiteral("QRadioButton, QCheckBox { spacing: 2px; }"));
    // Without the translation files Qt's dialogs simply stay in English.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

void runMainWindow(const std::function<std::unique_ptr<QWidget>()>& makeWindow) {
    std::unique_ptr<QWidget> window;
    try {
        window = makeWindow();
    } catch (const std::logic_error&) {
        QMessageBox::critical(nullptr, widgets::kDefaultDialogTitle,
                              QStringLiteral("载入启动窗口失败"));
        return;
    }
    window->show();
    QApplication::exec();
}

} // namespace dtk::ui
