#pragma once

#include <functional>

class QWidget;
class QTreeWidget;
class QPlainTextEdit;

namespace dtk::db {
class Recordset;
}

namespace dtk {

// What the record editor needs of the main window: the results list (超级列表框1, a
// QTreeWidget whose row id is item->data(0, Qt::UserRole).toInt()), the marking box
// (编辑框2), the one recordset and the globals it reads and writes.
struct RecordEditorContext {
    QWidget* mainWindow = nullptr;
    QTreeWidget* resultsList = nullptr;
    QPlainTextEdit* markingBox = nullptr;
    db::Recordset* recordset = nullptr;
    int* selectedRecordId = nullptr;  // gSelectedRecordId
    int* selectedItemIndex = nullptr; // gSelectedItemIndex
    // Asked before the record is written: false when the list no longer shows the database
    // the record would be written to (another program put a new one in place), so the row's
    // id may name another result. The editor then closes without writing.
    std::function<bool()> listIsCurrent;
};

} // namespace dtk
