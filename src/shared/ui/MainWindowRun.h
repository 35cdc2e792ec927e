#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace dtk::ui {

// Gives the application what both programs' windows expect: the 12-pixel control font and
// Qt's own dialogs and buttons in Simplified Chinese, like the rest of the interface.
void prepareApplication();

// Makes the main window, shows it and runs the message loop until it is closed. A window
// that cannot be made (its form lacks a control) is reported with "载入启动窗口失败" and the
// program ends. The window is destroyed before this returns, so the globals it uses can be
// freed afterwards.
void runMainWindow(const std::function<std::unique_ptr<QWidget>()>& makeWindow);

} // namespace dtk::ui
