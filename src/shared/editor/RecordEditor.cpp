/*
 * Opens the modal record editor on the first selected top-level row of the results list. It first
 * stores that row's index and id through the context's pointers, then starts the editor from the
 * row's three column texts. A null list, an empty selection or a child row opens nothing.
 */
#include "shared/editor/RecordEditor.h"

#include "shared/editor/RecordEditorWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>

namespace dtk {

void openRecordEditor(const RecordEditorContext& ctx) {
    if (ctx.resultsList == nullptr) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = ctx.resultsList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QTreeWidgetItem* item = selected.first();
    // A selected child item has no top-level index (-1), so nothing opens.
    const int row = ctx.resultsList->indexOfTopLevelItem(item);
    if (row < 0) {
        return;
    }
    if (ctx.selectedItemIndex != nullptr) {
        *ctx.selectedItemIndex = row;
    }
    if (ctx.selectedRecordId != nullptr) {
        *ctx.selectedRecordId = item->data(0, Qt::UserRole).toInt();
    }
    const RecordEditorTexts texts{item->text(0), item->text(1), item->text(2)};

    // The window lives on the stack; exec() blocks until the editor closes.
    RecordEditorWindow window(ctx, texts);
    window.setModal(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.exec();
}

} // namespace dtk
