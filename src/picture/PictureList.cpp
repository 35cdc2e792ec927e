#include "picture/PictureList.h"

#include "picture/PictureControls.h"
#include "picture/PictureFileName.h"
#include "picture/PictureGlobals.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/FileListDialog.h"
#include "platform/widgets/ListView.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/SheetIntake.h"

#include <QCursor>
#include <QMenu>
#include <QTreeWidget>

namespace dtk::picture {

namespace {

const QString kPictureDialogTitle = QStringLiteral("打开一个图片文件");
constexpr int kNumberColumnWidth = 60;
const QString kPictureFilter =
    QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png");

QTreeWidget& pictureList(ui::MainWindowContext& ctx) {
    return *findPictureControls(*ctx.window).pictureList;
}

// Steps 1, 3 and 4 of showing an entry: read, binarise, show; a file that cannot be read or
// is no picture is reported and leaves nothing gradable.
void readAndShow(ui::MainWindowContext& ctx, int position) {
    ui::takeInSheetFile(ctx,
                        pictureGlobals(ctx).picturePaths.at(static_cast<std::size_t>(position)));
}

void appendNumberedItem(QTreeWidget& list, int number) {
    widgets::appendListRow(list, {QString::number(number)}, 0);
}

} // namespace

void setUpPictureList(ui::MainWindowContext& ctx) {
    QTreeWidget& list = pictureList(ctx);
    widgets::setUpReportList(list, {{QStringLiteral("图片编号"), kNumberColumnWidth, false}});
    // The list is only 70 pixels wide: with a vertical scroll bar the column would no longer
    // fit and a horizontal bar would cover the last number.
    widgets::fitColumnToViewport(list, 0, kNumberColumnWidth);
}

void showPictureAt(ui::MainWindowContext& ctx, int position) {
    QTreeWidget& list = pictureList(ctx);
    if (QTreeWidgetItem* item = list.topLevelItem(position)) {
        list.setCurrentItem(item);
        list.scrollToItem(item);
    }
    readAndShow(ctx, position);
}

void onPictureItemChosen(ui::MainWindowContext& ctx) {
    const int position = widgets::listSelection(pictureList(ctx));
    if (position < 0) {
        return;
    }
    readAndShow(ctx, position);
}

void onPictureItemMenu(ui::MainWindowContext& ctx) {
    const int position = widgets::listSelection(pictureList(ctx));
    if (position < 0) {
        return;
    }
    readAndShow(ctx, position);
    pictureGlobals(ctx).menuPictureIndex = position;
    findPictureControls(*ctx.window).pictureMenu->exec(QCursor::pos());
}

void loadPictureFiles(ui::MainWindowContext& ctx, widgets::FileListDialog& dialog) {
    const QStringList chosen = dialog.chooseFiles(ctx.window, kPictureDialogTitle, kPictureFilter);
    if (chosen.isEmpty()) {
        return;
    }
    PictureGlobals& g = pictureGlobals(ctx);
    g.picturePaths.clear();
    QTreeWidget& list = pictureList(ctx);
    list.clear();
    for (const QString& path : chosen) {
        g.picturePaths.push_back(path.toStdString());
        appendNumberedItem(list, static_cast<int>(g.picturePaths.size()));
    }
    g.pictureIndex = 0;
    showPictureAt(ctx, 0);
}

void onFilesDropped(ui::MainWindowContext& ctx, const QStringList& names) {
    // A drop that carries no file name leaves everything as it is (there is no entry 0 to
    // show in an empty list).
    if (names.isEmpty()) {
        return;
    }
    PictureGlobals& g = pictureGlobals(ctx);
    QTreeWidget& list = pictureList(ctx);
    int next = 1;
    for (const QString& name : names) {
        const std::string path = name.toStdString();
        if (!isPictureFileName(path)) {
            return;
        }
        if (next == 1) {
            g.picturePaths.clear();
            list.clear();
        }
        appendNumberedItem(list, next);
        g.picturePaths.push_back(path);
        ++next;
    }
    g.pictureIndex = 0;
    showPictureAt(ctx, 0);
}

void deletePictureFromList(ui::MainWindowContext& ctx) {
    PictureGlobals& g = pictureGlobals(ctx);
    QTreeWidget& list = pictureList(ctx);
    const int position = g.menuPictureIndex;
    if (position < 0 || position >= list.topLevelItemCount()) {
        return;
    }
    g.picturePaths.erase(g.picturePaths.begin() + position);
    delete list.takeTopLevelItem(position);
    if (position < list.topLevelItemCount()) {
        showPictureAt(ctx, position);
        return;
    }
    widgets::DrawingPanel& canvas = *ctx.controls.sheetCanvas;
    canvas.canvas().clear();
    canvas.refresh();
    g.currentSheetImage.clear();
}

} // namespace dtk::picture
