#pragma once

#include "shared/ui/MainWindowControls.h"

namespace dtk::db {
class Connection;
class Recordset;
} // namespace dtk::db

namespace dtk::widgets {
class DialogService;
}

namespace dtk::ui {

class Edition;
struct Globals;

// What a handler of a main window works on: the window and its controls, the program's
// globals, the database units and the dialogs. Passed to every handler; there is no
// global accessor.
struct MainWindowContext {
    QWidget* window = nullptr;
    MainWindowControls controls;
    Globals* globals = nullptr;
    db::Connection* connection = nullptr; // 数据库连接1
    db::Recordset* recordset = nullptr;   // 记录集1
    widgets::DialogService* dialogs = nullptr;
    const Edition* edition = nullptr;

    Globals& g() const { return *globals; }
};

} // namespace dtk::ui
