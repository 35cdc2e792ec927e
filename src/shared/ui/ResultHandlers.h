#pragma once

namespace dtk::ui {

struct MainWindowContext;

// The scanner edition's preview of the selected result: its marking text in 编辑框2 and its
// stored picture on the canvas. Afterwards no sheet is gradable until a new one is taken in.
void showStoredResult(MainWindowContext& ctx);

// The preview's first steps, the same in both editions: with a row selected, shows its
// marking text in 编辑框2, makes its id gSelectedRecordId and reads its stored picture into
// gCurrentSheetImage. False, changing nothing, when no row is selected; false too when
// another program has replaced dtk.mdb: the list is then loaded again and the user told.
bool readSelectedResult(MainWindowContext& ctx);

// "删除": deletes the selected result; when the database refuses, the row stays and the user
// is told. When another program has replaced dtk.mdb, nothing is deleted: the list is loaded
// again from the new file and the user told.
void deleteSelectedResult(MainWindowContext& ctx);

// "全部删除": asks first; on 是 replaces dtk.mdb with a blank results database that keeps the
// stored answer key, in one step. On failure every result stays, listed and stored, and the
// user is told.
void deleteAllResults(MainWindowContext& ctx);

} // namespace dtk::ui
