/*
 * Keeps the picture list widget and the globals' path list in step, and turns an entry into the
 * sheet being graded. Loading, dropping and deleting rebuild or trim both lists together.
 * Clicking, right-clicking and showPictureAt all end in readAndShow, which reads the file anew,
 * binarises it with the current threshold and puts it on the canvas. A right-click stores its
 * entry in menuPictureIndex for the later delete.
 */
#include "picture/PictureList.h"

#include "picture/PictureControls.h"
#include "picture/PictureFileName.h"
#include "picture/PictureGlobals.h"
#include "picture/PictureMessages.h"
#include "platform/files/Files.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/FileListDialog.h"
#include "platform/widgets/ListView.h"
#include "shared/image/Binarise.h"
#include "shared/ui/MainWindowContext.h"
#include "shared/ui/SheetDisplay.h"

#include <QCursor>
#include <QMenu>
#include <QTreeWidget>

namespace dtk::picture {

namespace {

const QString kPictureDialogTitle = QStringLiteral("打开一个图片文件");
const QString kPictureFilter =
    QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png");

QTreeWidget& pictureList(ui::MainWindowContext& ctx) {
    return *findPictureControls(*ctx.window).pictureList;
}

// Steps 1, 3 and 4 of showing an entry: read, binarise, show. A file that cannot be read or
// is no picture would leave the previous sheet on the canvas, and grading would store that
// sheet again under this entry; so the user is told and nothing is gradable until another
// sheet is shown.
void readAndShow(ui::MainWindowContext& ctx, int position) {
    PictureGlobals& g = pictureGlobals(ctx);
    // at() throws std::out_of_range when the position has no path.
    const std::string& path = g.picturePaths.at(static_cast<std::size_t>(position));
    g.sourceImage = files::readFile(path);
    image::binariseSheetImageInto(g.sourceImage, g.threshold, g.currentSheetImage);
    // A binarised image no longer than its header holds no pixels, which is how an unreadable or
    // undecodable file shows up here.
    if (g.currentSheetImage.size() <= static_cast<std::size_t>(image::kBinarisedHeaderSize)) {
        g.currentSheetImage.clear();
        ctx.dialogs->message(ctx.window,
                             messages::kPictureUnreadable.arg(QString::fromStdString(path)),
                             widgets::DialogService::Icon::Error);
        return;
    }
    ui::showSheetOnCanvas(ctx, g.currentSheetImage);
}

void appendNumberedItem(QTreeWidget& list, int number) {
    widgets::appendListRow(list, {QString::number(number)}, 0);
}

} // namespace

void setUpPictureList(ui::MainWindowContext& ctx) {
    widgets::setUpReportList(pictureList(ctx), {{QStringLiteral("图片编号"), 60, false}});
}

void showPictureAt(ui::MainWindowContext& ctx, int position) {
    QTreeWidget& list = pictureList(ctx);
    // A position with no item still reads and shows its path; only the selection and scrolling are
    // skipped.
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
    // This is stored after showing, and deletePictureFromList reads it when the menu's 删除 fires;
    // exec blocks until the menu closes.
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
        // The number is the path count after the push, so the items read 1, 2, … n in the order
        // chosen.
        appendNumberedItem(list, static_cast<int>(g.picturePaths.size()));
    }
    // Automatic marking restarts from entry 0 of the new list.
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
            // Returning here skips the pictureIndex reset and the show below, so a partly accepted
            // drop shows nothing new.
            return;
        }
        // The old list is cleared only once the first name passes, so a drop whose first name is
        // no picture leaves the list untouched.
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
    // This guards against a remembered index that no longer names an item, for example after the
    // list shrank.
    if (position < 0 || position >= list.topLevelItemCount()) {
        return;
    }
    g.picturePaths.erase(g.picturePaths.begin() + position);
    delete list.takeTopLevelItem(position);
    // After the removal, position names the entry that followed the deleted one, if there is one.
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
