#pragma once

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
};

} // namespace dtk
