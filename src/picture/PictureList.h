#pragma once

#include <QStringList>

namespace dtk::ui {
struct MainWindowContext;
}

namespace dtk::widgets {
class FileListDialog;
}

namespace dtk::picture {

// The picture list 超级列表框2 and gPicturePaths always change together: item i belongs to
// path i, and after a load or a drop the items read 1..n.

// The list's one column "图片编号" (width 60).
void setUpPictureList(ui::MainWindowContext& ctx);

// showPictureAt: reads the picture at `position` (0 <= position < count), selects and
// reveals its item, binarises it with the current threshold and shows it as the sheet to
// grade. Nothing is cached: each show reads the file anew. A file that cannot be read or is
// no picture is reported and leaves no sheet gradable, which halts automatic marking there.
void showPictureAt(ui::MainWindowContext& ctx, int position);

// The list was clicked: shows the selected entry (the selection stays as the click left it
// and gPictureIndex does not move); nothing without a selected item.
void onPictureItemChosen(ui::MainWindowContext& ctx);

// The list was right-clicked: shows the selected entry, remembers it and pops up
// PictureListMenu.
void onPictureItemMenu(ui::MainWindowContext& ctx);

// "载入图片": the files chosen in the multi-select dialog replace the list and the first is
// shown. A cancelled dialog changes nothing.
void loadPictureFiles(ui::MainWindowContext& ctx, widgets::FileListDialog& dialog);

// Files dropped on the list: the names are taken in order while they end like a picture;
// the first accepted name replaces the whole list. The first name that does not end like a
// picture stops the drop there: the names before it stay listed, nothing is shown and
// gPictureIndex keeps its value. When every name was accepted the first is shown.
void onFilesDropped(ui::MainWindowContext& ctx, const QStringList& names);

// PictureListMenu "删除": removes the remembered entry (the other items keep their numbers)
// and shows the entry that moved into its place; after the last entry the canvas is cleared
// and no sheet is gradable.
void deletePictureFromList(ui::MainWindowContext& ctx);

} // namespace dtk::picture
